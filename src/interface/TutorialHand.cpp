// Moves, presses and fades the tutorial hand through its gesture.
#include "interface/TutorialHand.h"

#include <algorithm>
#include <cmath>

#include "pieces/BricksInputController.h"
#include "pieces/BricksParent.h"
#include "pieces/BricksSpawner.h"
#include "platform/camera/Camera.h"
#include "platform/math/Easing.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/resources/FieldReaderTemplates.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace vt {

// Computes the hand's pose each frame from a clock that loops over the period. LateUpdate finds
// the piece of slot 0, turns the clock into press, travel and fade amounts for the chosen gesture,
// and projects the resulting world point into the parent rectangle. A second value, shown_, fades
// the hand while a piece is held, and the two fades are multiplied.
void TutorialHand::ReadFields(FieldReader& fields) {
  fields.Read("gesture", gesture);
  fields.Read("target", target);
  fields.Read("fingerOffset", fingerOffset);
  fields.Read("period", period);
  // Written as a negated comparison so that a NaN is refused too; the period is also a divisor in
  // LateUpdate.
  if (!(period > 0.5f)) fields.Fail("period", "more than half a second");
}

void TutorialHand::DumpFields(nlohmann::json& out) const { out["shown"] = shown_; }

void TutorialHand::OnEnable() {
  clock_ = 0;
  shown_ = 1;
  if (auto* rect = Owner().GetComponent<RectTransform>()) {
    // With both anchors at the parent's middle, the anchored position set each frame is an offset
    // from that point.
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
  }
}

void TutorialHand::LateUpdate() {
  float dt = Runtime::Current().Time().DeltaTime();
  // The remainder is kept at the wrap: with a period of 2.4, a clock of 2.39 plus 0.02 becomes
  // 0.01.
  clock_ = std::fmod(clock_ + dt, period);
  auto* rect = Owner().GetComponent<RectTransform>();
  auto* image = Owner().GetComponent<Image>();
  Transform* parentT = GetTransform().Parent();
  RectTransform* parent = parentT ? parentT->Owner().GetComponent<RectTransform>() : nullptr;
  Camera* camera = Camera::Main();
  BricksSpawner* spawner = BricksSpawner::CachedInstance();
  if (!rect || !image || !parent || !camera || !spawner) return;

  BricksParent* piece = nullptr;
  for (Transform* child : spawner->Owner().GetTransform().Children())
    if (auto* p = child->Owner().GetComponent<BricksParent>(); p && p->NumberOnSpawnBoard == 0) piece = p;
  BricksInputController* input = Runtime::Current().GetScene().FindObjectOfType<BricksInputController>();
  bool holding = input && input->SelectedObject();
  // A full fade takes 0.2 seconds either way; a frame of 0.05 seconds moves shown_ by 0.25.
  shown_ = std::clamp(shown_ + (holding ? -dt : dt) / 0.2f, 0.0f, 1.0f);
  if (holding) clock_ = 0;  // starts over from the piece once it is let go
  // With slot 0 empty there is nothing to point at, so the hand turns transparent but its object
  // stays active and this method keeps running.
  if (!piece) {
    image->SetColor({image->Color().x, image->Color().y, image->Color().z, 0});
    return;
  }

  // The gesture, in shares of the period.
  float t = clock_ / period, travel = 0, press = 0, fade = 1;
  if (gesture == TutorialGesture::Drag) {
    // The press is complete at 0.15 of the period, before travel starts at 0.2, and is released
    // from 0.7 to 0.8, after travel ends at 0.65. With a period of 2.4 seconds the drag runs from
    // 0.48 to 1.56 seconds.
    press = t < 0.15f ? t / 0.15f : (t < 0.7f ? 1 : std::max(0.0f, 1 - (t - 0.7f) / 0.1f));
    travel = Evaluate(Ease::InOutCubic, std::clamp((t - 0.2f) / 0.45f, 0.0f, 1.0f));
    // Alpha reaches 0 at 0.95 of the period, so the jump back to the piece at the wrap is not
    // seen.
    fade = t < 0.8f ? 1 : std::max(0.0f, 1 - (t - 0.8f) / 0.15f);
  } else {
    float beat = std::fmod(t * 2, 1.0f);  // two taps a period
    // Half a sine wave over the first quarter of the beat: at beat 0.125 the press is 1, and from
    // 0.25 on the hand rests.
    press = beat < 0.25f ? std::sin(beat / 0.25f * 3.14159265f) : 0;
  }
  Vec3 from = piece->Owner().GetTransform().Position() + fingerOffset;
  Vec3 world = from + (target + fingerOffset - from) * travel;
  Vec3 screen = camera->WorldToScreenPoint(world);
  Vec2 local;
  // If the point cannot be projected, the hand keeps its last position.
  if (screen.z > 0 && RectTransformUtility::ScreenPointToLocalPointInRectangle(*parent, screen.xy(), local))
    rect->SetAnchoredPosition(local);
  float scale = 1 - 0.12f * press;
  GetTransform().SetLocalScale({scale, scale, 1});
  image->SetColor({image->Color().x, image->Color().y, image->Color().z, fade * shown_});
}

}  // namespace vt
