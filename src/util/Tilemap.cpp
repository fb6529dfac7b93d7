// Tile storage of the small tile map; bounds grow to cover every tile set.
#include "util/Tilemap.h"

#include <algorithm>

namespace vt {

void Tilemap::SetTile(Vec3Int cell, std::shared_ptr<TileBase> tile) {
  if (!tile) {
    tiles_.erase(Key(cell));
    return;
  }
  tiles_[Key(cell)] = std::move(tile);
  Vec3Int& o = bounds_.origin;
  Vec3Int& s = bounds_.size;
  if (s.x == 0 || s.y == 0) {
    o = {cell.x, cell.y, 0};
    s = {1, 1, 1};
    return;
  }
  int x0 = std::min(o.x, cell.x), y0 = std::min(o.y, cell.y);
  int x1 = std::max(o.x + s.x, cell.x + 1), y1 = std::max(o.y + s.y, cell.y + 1);
  o = {x0, y0, o.z};
  s = {x1 - x0, y1 - y0, s.z};
}

TileBase* Tilemap::GetTile(Vec3Int cell) const {
  auto it = tiles_.find(Key(cell));
  return it == tiles_.end() ? nullptr : it->second.get();
}

}  // namespace vt
