// The demo hand overlay: a hand graphic that follows the pointer, tilts while the button is held, and is
// shown, hidden or frozen with two keys.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace vt {

class CanvasGroup;
class RectTransform;

class UA_Hand : public Component {
  VT_COMPONENT(UA_Hand)
 public:
  Ref<RectTransform> handPositionHolder;  // moved to follow the pointer
  Vec2 posOffset{0, 0};                   // added to the pointer-derived position
  bool Rotate = true;                     // tilt on press and release
  float normalZRotation = -5;             // degrees at rest
  float downZRotation = 15;               // degrees while the button is held
  float rotationAnimTime = 0.4f;
  Ref<CanvasGroup> handHolderCanvasGroup;  // the whole overlay's opacity
  bool startVisible = false;
  std::string showHideKey;  // key name ("h"); empty: no key
  float showHideAnimTime = 0.2f;
  std::string stopStartMouseFollowKey;  // key name; empty: no key
  int currentHandIndex = 0;             // which entry of HandsTR is shown
  std::vector<Ref<RectTransform>> HandsTR;

  // Shows the entry currentHandIndex of HandsTR (it becomes the one that tilts) and hides the others.
  void SetActiveHand();

  bool IsHandVisible() const { return isHandVisible; }
  bool IsFollowing() const { return follow; }

  void OnStart() override;
  void Update() override;
  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  Ref<RectTransform> handRotationHolder;
  bool follow = true;
  Vec3 currentMousePos{};
  Vec2 currentHandPos{};
  float halfWidth = 0;
  float halfHeight = 0;
  bool isHandVisible = false;
};

}  // namespace vt
