// Reading the tiles of a tile map: the tiles of one kind in row order, and the number of filled cells.
#pragma once

#include <vector>

#include "util/Tilemap.h"

namespace vt {

class TilemapExtensions {
 public:
  // Rows y from origin.y upwards (outer), columns x from origin.x (inner), at z = 0: every tile of kind
  // T. The bounds are read again on every pass, so a loop sees bounds changed meanwhile.
  template <class T>
  static std::vector<T*> GetTiles(const Tilemap& tilemap) {
    std::vector<T*> out;
    for (int y = tilemap.CellBounds().origin.y;
         y < tilemap.CellBounds().origin.y + tilemap.CellBounds().size.y; ++y)
      for (int x = tilemap.CellBounds().origin.x;
           x < tilemap.CellBounds().origin.x + tilemap.CellBounds().size.x; ++x)
        if (auto* tile = dynamic_cast<T*>(tilemap.GetTile({x, y, 0}))) out.push_back(tile);
    return out;
  }
  static int GetNumberOfTiles(const Tilemap& tilemap) {
    int count = 0;
    for (int y = tilemap.CellBounds().origin.y;
         y < tilemap.CellBounds().origin.y + tilemap.CellBounds().size.y; ++y)
      for (int x = tilemap.CellBounds().origin.x;
           x < tilemap.CellBounds().origin.x + tilemap.CellBounds().size.x; ++x)
        if (tilemap.HasTile({x, y, 0})) ++count;
    return count;
  }
};

}  // namespace vt
