// Makes the win's confetti burst and the box's bounce under the landing lid.
#include "board/WinFlourish.h"

#include <nlohmann/json.hpp>

#include "board/GridController.h"
#include "board/GridPlace.h"
#include "board/LidFit.h"
#include "flow/Message.h"
#include "platform/events/EventBus.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Template.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"

namespace vt {

// Reacts to the win from outside the sequence. A progress message of 1 makes the burst, while
// LateUpdate separately looks for a lid among the grid's children, watches its height and calls
// Bounce once when it lands. lid_ and landed_ carry that watch from frame to frame.
void WinFlourish::ReadFields(FieldReader& fields) {
  fields.Read("burst", burst);
  fields.Read("burstPosition", burstPosition);
  fields.Read("landingY", landingY);
  fields.Read("squash", squash);
  fields.Read("bounceTime", bounceTime);
  // Written as a negated range so that NaN, which fails every comparison, is refused too.
  if (!(squash > 0 && squash <= 1)) fields.Fail("squash", "a depth scale above 0, at most 1");
  if (!(bounceTime > 0)) fields.Fail("bounceTime", "a number of seconds above 0");
}

void WinFlourish::DumpFields(nlohmann::json&) const {}

void WinFlourish::OnEnable() {
  EventBus::Global().AddListener(Message::ProgressChange, this, &WinFlourish::OnProgress);
}

void WinFlourish::OnDisable() {
  EventBus::Global().RemoveListener(Message::ProgressChange, this, &WinFlourish::OnProgress);
}

void WinFlourish::OnProgress(float progress) {
  if (progress < 1 || !burst) return;
  Instantiate(*burst.tmpl, nullptr, burstPosition, Quat{});
}

void WinFlourish::LateUpdate() {
  GridController* grid = GridController::CachedInstance();
  if (!grid) return;
  if (!lid_) {
    for (Transform* child : grid->Owner().GetTransform().Children())
      if (auto* fit = child->Owner().GetComponent<LidFit>()) {
        lid_ = Ref<LidFit>(fit);
        // A newly found lid has not landed yet, so each lid gets its own single bounce.
        landed_ = false;
      }
    if (!lid_) return;
  }
  // The margin counts the lid as landed just before its end point: with landingY at -1.48, from y
  // = -1.45 down.
  if (!landed_ && lid_->GetTransform().Position().y <= landingY + 0.03f) {
    landed_ = true;
    Bounce();
  }
}

void WinFlourish::Bounce() {
  // Needs no null test here, because LateUpdate has just found the grid.
  GridController* grid = GridController::CachedInstance();
  for (auto& column : grid->Places)
    for (auto& place : column) {
      if (!place) continue;
      Transform& t = place->GetTransform();
      // The callback runs after this loop has ended, so it holds a Ref and tests it instead of
      // keeping the bare Transform. With bounceTime 0.35 the squash takes 0.105 s and the spring
      // back 0.245 s.
      Ref<GridPlace> keep = place;
      float time = bounceTime;
      tween::Scale(t, Vec3{1, 1, squash}, time * 0.3f).SetEase(Ease::OutQuad).OnComplete([keep, time] {
        if (GridPlace* p = keep.get())
          tween::Scale(p->GetTransform(), 1.0f, time * 0.7f).SetEase(Ease::OutBack);
      });
    }
}

}  // namespace vt
