// A level definition: the target pattern, the bricks already in the box, the pieces and the star limits.
#pragma once

#include <string>
#include <vector>

#include "flow/BrickSO.h"
#include "flow/CellGrid.h"

namespace vt {

struct LevelSO {
  static constexpr int SIZE = 3;  // the most pieces a level may have

  int ThreeStars = 0;                  // the largest move count that still earns three stars
  int TwoStars = 0;                    // the largest move count that still earns two stars
  std::vector<const BrickSO*> Shapes;  // in tray-slot order; shared, never owned
  CellGrid WinningPattern;
  CellGrid PlacedBricks;
  std::string name;  // the document's name ("levels/L001")

  // The check the level authors' tool runs whenever a level is edited: more than SIZE pieces logs
  // "Max array length is 3!" and keeps the first SIZE. The game itself never runs it.
  void OnValidate();
};

}  // namespace vt
