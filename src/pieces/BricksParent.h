// The record on the root of every piece: its shape, bricks, slot, turn and home position.
#pragma once

#include <vector>

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace vt {

class Brick;
struct BrickSO;

class BricksParent : public Component {
  VT_COMPONENT(BricksParent)
 public:
  const BrickSO* SO = nullptr;     // the shape the piece was built from
  std::vector<Ref<Brick>> Bricks;  // column by column, top row first within a column
  Vec3 StartPosition{};            // world position of its tray slot
  Vec3 RotationEuler{};            // target turn; z is 0, 90, 180 or 270
  Vec3 Centroid{};                 // offset the bricks were shifted by when built
  int NumberOnSpawnBoard = 0;      // tray slot index = index of the shape in the level
  bool Rotary = false;             // turns a quarter on a tap

  void DumpFields(nlohmann::json& out) const override;
};

}  // namespace vt
