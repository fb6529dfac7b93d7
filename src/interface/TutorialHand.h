// The tutorial's hand acting out the gesture it teaches: a drag from the piece to the box, or a tap.
#pragma once

#include <algorithm>
#include <nlohmann/detail/macro_scope.hpp>  // NLOHMANN_JSON_SERIALIZE_ENUM without the whole library
#include <nlohmann/json_fwd.hpp>

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace vt {

enum class TutorialGesture { Drag, Tap };
NLOHMANN_JSON_SERIALIZE_ENUM(TutorialGesture,
                             {{TutorialGesture::Drag, "Drag"}, {TutorialGesture::Tap, "Tap"}})

// Sits on the hand image of a tutorial screen (its pivot at the fingertip). Each period it presses on
// the piece of tray slot 0, then for a drag carries it to target (a world point over the box) and lifts
// off, or for a tap presses twice where it is. It fades out while the player holds a piece, so it never
// covers what the player is doing, and comes back when the piece is let go.
class TutorialHand : public Component {
  VT_COMPONENT(TutorialHand)
 public:
  TutorialGesture gesture = TutorialGesture::Drag;
  Vec3 target{0, -1, -0.75f};
  Vec3 fingerOffset{0.18f, -0.18f, 0};  // from the piece's centre, so the finger does not hide it
  float period = 2.4f;

  void OnEnable() override;
  void LateUpdate() override;
  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  float clock_ = 0;
  float shown_ = 1;  // eased towards 0 while a piece is held
};

}  // namespace vt
