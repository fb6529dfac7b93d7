// Keeps its fade group hidden while the screen it waits for is open, then fades it in.
#include "interface/ShowAfterScreen.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "interface/GUIScreen.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/resources/FieldReaderTemplates.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/CanvasGroup.h"

namespace vt {

void ShowAfterScreen::ReadFields(FieldReader& fields) {
  fields.Read("after", after);
  fields.Read("fadeTime", fadeTime);
  if (!(fadeTime > 0)) fields.Fail("fadeTime", "a number of seconds above 0");
}

void ShowAfterScreen::DumpFields(nlohmann::json& out) const { out["shown"] = shown_; }

bool ShowAfterScreen::Waiting() const {
  // Also a screen already taken off the open list while it fades out: it is still in the scene.
  for (GameObject* go : Runtime::Current().GetScene().AllObjects(false))
    if (auto* s = go->GetComponent<GUIScreen>(); s && s->GUIScreenType == after) return true;
  return false;
}

void ShowAfterScreen::OnEnable() {
  shown_ = Waiting() ? 0.0f : 1.0f;
  if (auto* group = Owner().GetComponent<CanvasGroup>()) group->SetAlpha(shown_);
}

void ShowAfterScreen::LateUpdate() {
  float dt = Runtime::Current().Time().DeltaTime();
  shown_ = Waiting() ? 0.0f : std::min(1.0f, shown_ + dt / fadeTime);
  if (auto* group = Owner().GetComponent<CanvasGroup>()) group->SetAlpha(shown_);
}

}  // namespace vt
