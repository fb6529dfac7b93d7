// One place of the board: holds at most one brick, shows its highlight, plays the brick exchange.
#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace vt {

class Brick;
class GameObject;

class GridPlace : public Component {
  VT_COMPONENT(GridPlace)
 public:
  // Child object shown while the place is lit; may be absent (set on the template).
  Ref<GameObject> highlight;

  // The brick lying on the place, or none.
  vt::Brick* Brick() const { return brick.get(); }
  // Puts b on the place with animation; a brick already there is exchanged (hovers in, old one sinks).
  void Brick(vt::Brick* b);
  // Puts b on the (empty) place at once, at rest, as the place's child.
  void SetStartBrick(vt::Brick* b);
  // Shows or hides the highlight object; nothing without one.
  void HighLightOn(bool on);

  // Board index [i, j] (column, row from the bottom), written by the grid when it stores the place.
  int BoardColumn = -1, BoardRow = -1;

  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;

  // Seconds and offsets of the exchange (z towards the viewer is negative).
  static constexpr float kRestDepth = -0.25f;
  static constexpr float kSettleTime = 0.3f;
  static constexpr float kHoverDepth = -1.5f;
  static constexpr float kHoverTime = 0.3f;
  static constexpr float kSinkDepth = 1.0f;
  static constexpr float kSinkTime = 0.5f;
  static constexpr float kOldBrickLinger = 3.0f;

 private:
  Routine DestroyOldBrick(Ref<GameObject> oldBrick, Ref<GameObject> newBrick);

  Ref<vt::Brick> brick;
};

}  // namespace vt
