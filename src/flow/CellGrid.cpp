// Counting the filled cells of an authored grid.
#include "flow/CellGrid.h"

namespace vt {

int CellGrid::FilledCount() const {
  int n = 0;
  for (const Cell& c : cells_)
    if (c.brick) ++n;
  return n;
}

}  // namespace vt
