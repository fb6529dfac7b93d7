// A piece definition: its bricks as a small authored grid, and whether the player may turn it.
#pragma once

#include <string>

#include "flow/CellGrid.h"

namespace vt {

struct BrickSO {
  bool Rotary = false;
  CellGrid Shape;
  std::string name;  // the document's name ("pieces/Bar2"), for messages
};

}  // namespace vt
