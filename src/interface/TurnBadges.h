// Turn badges: a small turning-arrow over each tray piece that turns when tapped.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace vt {

class BricksInputController;
class RectTransform;

// Sits on a full-screen rectangle of the HUD; badge k follows the piece of tray slot k (at offset from
// it in the world, through the main camera) while that piece turns and is not held, and hides otherwise.
class TurnBadges : public Component {
  VT_COMPONENT(TurnBadges)
 public:
  std::vector<Ref<RectTransform>> badges;  // by tray slot
  Vec3 offset{0.62f, 0.5f, -0.3f};         // from the piece's centre, world units

  void LateUpdate() override;
  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  // The scene's piece input, found once and kept while it lives and stays active (not searched for in
  // every frame).
  BricksInputController* Input();
  Ref<BricksInputController> input_;
};

}  // namespace vt
