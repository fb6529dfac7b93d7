// The hand overlay's start, its per-frame follow and tilt, and the two key toggles.
#include "interface/UA_Hand.h"

#include <nlohmann/json.hpp>

#include "platform/input/InputState.h"
#include "platform/input/KeyNames.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/resources/FieldReaderTemplates.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

namespace vt {

namespace {

// Moves a hand graphic with the pointer and tilts it on press and release, with two optional keys
// that fade it or freeze it. ReadFields checks the key names through ReadKey, which turns "none"
// into an empty string, the mark for no key that Update tests. OnStart must run before Update is
// of use, since it picks the hand that tilts and measures the half screen that Update subtracts.
// Visibility and following are separate states, each with its own key.
void ReadKey(FieldReader& fields, std::string_view name, std::string& key) {
  fields.Read(name, key);
  if (key == "none") key.clear();
  if (!key.empty() && !IsKeyName(key))
    fields.Fail(name, "a key name such as \"h\" or \"space\", or \"none\"");
}

}  // namespace

void UA_Hand::ReadFields(FieldReader& fields) {
  fields.Read("handPositionHolder", handPositionHolder);
  fields.Read("posOffset", posOffset);
  fields.Read("Rotate", Rotate);
  fields.Read("normalZRotation", normalZRotation);
  fields.Read("downZRotation", downZRotation);
  fields.Read("rotationAnimTime", rotationAnimTime);
  fields.Read("handHolderCanvasGroup", handHolderCanvasGroup);
  fields.Read("startVisible", startVisible);
  ReadKey(fields, "showHideKey", showHideKey);
  fields.Read("showHideAnimTime", showHideAnimTime);
  ReadKey(fields, "stopStartMouseFollowKey", stopStartMouseFollowKey);
  fields.Read("currentHandIndex", currentHandIndex);
  fields.Read("HandsTR", HandsTR);
}

void UA_Hand::DumpFields(nlohmann::json& out) const {
  out["visible"] = isHandVisible;
  out["follow"] = follow;
  // This is the group's alpha at the moment, so during a fade it lies between 0 and 1 while
  // visible already holds the new state. Without a group it reads 1.
  out["opacity"] = handHolderCanvasGroup ? handHolderCanvasGroup->Alpha() : 1.0f;
  out["currentHandIndex"] = currentHandIndex;
}

void UA_Hand::SetActiveHand() {
  // Cleared first so that an index matching no entry, such as 3 in a list of three, hides every
  // hand and leaves none to tilt.
  handRotationHolder = nullptr;
  for (size_t i = 0; i < HandsTR.size(); ++i) {
    RectTransform* hand = HandsTR[i].get();
    if (!hand) continue;
    bool chosen = static_cast<int>(i) == currentHandIndex;
    hand->Owner().SetActive(chosen);
    if (chosen) handRotationHolder = HandsTR[i];
  }
}

void UA_Hand::OnStart() {
  SetActiveHand();
  const ScreenInfo& screen = Runtime::Current().Screen();
  halfHeight = screen.height * 0.5f;
  halfWidth = screen.width * 0.5f;
  if (RectTransform* hand = handRotationHolder.get())
    hand->GetTransform().SetLocalEulerAngles({0, 0, normalZRotation});
  isHandVisible = startVisible;
  // Set directly, without a tween, so the overlay starts in its final state.
  if (CanvasGroup* group = handHolderCanvasGroup.get()) group->SetAlpha(startVisible ? 1.0f : 0.0f);
}

void UA_Hand::Update() {
  const InputState& input = Runtime::Current().Input();
  if (!showHideKey.empty() && input.KeyDown(showHideKey)) {
    // The fade's goal is chosen from the old state, so the flip has to come after it. The flip
    // happens even when there is no group to fade.
    if (CanvasGroup* group = handHolderCanvasGroup.get())
      tween::Fade(*group, isHandVisible ? 0.0f : 1.0f, showHideAnimTime);
    isHandVisible = !isHandVisible;
  }
  if (!stopStartMouseFollowKey.empty() && input.KeyDown(stopStartMouseFollowKey)) follow = !follow;
  // Freezing stops the tilt as well as the movement, but the two keys above are still read.
  if (!follow) return;

  Vec2 pointer = input.PointerPosition();
  currentMousePos = {pointer.x, pointer.y, 0};
  // Moves the origin from the screen's corner to its middle: on a screen 1080 wide and 1920 high,
  // pointer (800, 960) becomes (260, 0).
  currentHandPos = {pointer.x - halfWidth, pointer.y - halfHeight};
  if (RectTransform* holder = handPositionHolder.get())
    holder->SetAnchoredPosition(currentHandPos + posOffset);

  RectTransform* hand = handRotationHolder.get();
  // Rotate switches off just the tilt; the position has already been updated.
  if (!Rotate || !hand) return;
  if (input.PointerDown()) tween::LocalRotate(hand->GetTransform(), {0, 0, downZRotation}, rotationAnimTime);
  if (input.PointerUp()) tween::LocalRotate(hand->GetTransform(), {0, 0, normalZRotation}, rotationAnimTime);
}

}  // namespace vt
