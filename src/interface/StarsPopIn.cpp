// Staggers the pop of each star of a win-panel display.
#include "interface/StarsPopIn.h"

#include <nlohmann/json.hpp>

#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"

namespace vt {

// Hides the child objects when the display is enabled, then schedules a growing tween for each in
// child order, so the order of the children is the order of arrival.
void StarsPopIn::ReadFields(FieldReader& fields) {
  fields.Read("delay", delay);
  fields.Read("interval", interval);
  fields.Read("time", time);
  if (!(delay >= 0 && interval >= 0 && time > 0))
    fields.Fail("time", "seconds: delay and interval 0 or more, time above 0");
}

void StarsPopIn::DumpFields(nlohmann::json&) const {}

void StarsPopIn::OnEnable() {
  // With the default delay and interval the pops start at 0.25, 0.47 and 0.69 seconds; the third
  // ends at 1.04.
  float at = delay;
  for (Transform* child : GetTransform().Children()) {
    GameObject& star = child->Owner();
    tween::Kill(star);
    child->SetLocalScale({0, 0, 0});
    Ref<GameObject> keep(&star);
    float popTime = time;
    // The call runs later, so it goes through a ref and does nothing if the star is gone by then.
    tween::DelayedCall(at, [keep, popTime] {
      if (GameObject* s = keep.get()) tween::Scale(s->GetTransform(), 1.0f, popTime).SetEase(Ease::OutBack);
    });
    at += interval;
  }
}

}  // namespace vt
