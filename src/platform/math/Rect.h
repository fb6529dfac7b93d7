// Axis-aligned 2D rectangles (interface rectangles, screen areas): position of the minimum corner and size.
#pragma once

#include "platform/math/Vector.h"

namespace vt {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_)
      : x(x_), y(y_), width(width_), height(height_) {}
  constexpr Rect(Vec2 position, Vec2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}
  static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
    return {xMin, yMin, xMax - xMin, yMax - yMin};
  }

  // With a negative width or height the minimum and maximum swap over.
  constexpr float XMin() const { return width < 0 ? x + width : x; }
  constexpr float XMax() const { return width < 0 ? x : x + width; }
  constexpr float YMin() const { return height < 0 ? y + height : y; }
  constexpr float YMax() const { return height < 0 ? y : y + height; }
  constexpr Vec2 Position() const { return {x, y}; }
  constexpr Vec2 size() const { return {width, height}; }
  constexpr Vec2 Center() const { return {x + width / 2, y + height / 2}; }

  // The minimum edges are inside, the maximum edges outside, so rectangles that share an edge never
  // both contain a point on it.
  constexpr bool Contains(Vec2 p) const {
    return p.x >= XMin() && p.x < XMax() && p.y >= YMin() && p.y < YMax();
  }
  constexpr bool Contains(Vec3 p) const { return Contains(p.xy()); }
  constexpr bool Overlaps(const Rect& o) const {
    return o.XMax() > XMin() && o.XMin() < XMax() && o.YMax() > YMin() && o.YMin() < YMax();
  }

  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace vt
