// One unit brick: its piece, its colour model, whether it may still be picked, and the place it lights.
#pragma once

#include "flow/BrickModel.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace vt {

class BricksParent;
class GridPlace;

class Brick : public Component {
  VT_COMPONENT(Brick)
 public:
  // The piece this brick belongs to; none for bricks the level lays on the board in advance.
  Ref<BricksParent> Parent;
  // What the board is compared on against the winning pattern (set on the template).
  vt::BrickModel BrickModel = vt::BrickModel::Red;

  bool CanGetBrick() const { return canGetBrick; }
  // The brick now lies on the board and can never be picked up again.
  void PlaceBrickOnBoard() { canGetBrick = false; }

  // The place this brick currently lights, or none.
  GridPlace* TileToHighlight() const { return tileToHighlight.get(); }
  // Darkens the recorded place, records p and lights it (none: only darkens and forgets).
  void TileToHighlight(GridPlace* p);

  void OnCreate() override;
  void OnDestroy() override;
  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  bool canGetBrick = true;
  Ref<GridPlace> tileToHighlight;
};

}  // namespace vt
