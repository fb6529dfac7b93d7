// A small 2D tile map: cells within bounds (origin and size) each holding a tile or nothing.
#pragma once

#include <map>
#include <memory>
#include <tuple>

#include "platform/math/Vector.h"

namespace vt {

// Base of every kind of tile; kinds are told apart by their class.
class TileBase {
 public:
  virtual ~TileBase() = default;
};

class Tilemap {
 public:
  struct Bounds {
    Vec3Int origin;
    Vec3Int size;
  };

  // The cells the map covers; grows to take in every cell given a tile.
  const Bounds& CellBounds() const { return bounds_; }
  void SetBounds(Vec3Int origin, Vec3Int size) { bounds_ = {origin, size}; }

  // Null clears the cell.
  void SetTile(Vec3Int cell, std::shared_ptr<TileBase> tile);
  TileBase* GetTile(Vec3Int cell) const;
  bool HasTile(Vec3Int cell) const { return GetTile(cell) != nullptr; }

 private:
  static std::tuple<int, int, int> Key(Vec3Int c) { return {c.x, c.y, c.z}; }
  std::map<std::tuple<int, int, int>, std::shared_ptr<TileBase>> tiles_;
  Bounds bounds_{{0, 0, 0}, {0, 0, 1}};
};

}  // namespace vt
