// A rectangle of framebuffer pixels, [x0, x1) x [y0, y1) with the origin at the bottom-left.
#pragma once

#include <algorithm>
#include <cmath>

namespace vt {

struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int Width() const { return x1 - x0; }
  int Height() const { return y1 - y0; }
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  long long Area() const { return Empty() ? 0 : static_cast<long long>(Width()) * Height(); }
  bool Overlaps(const PixelRect& o) const {
    return !Empty() && !o.Empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
  PixelRect Union(const PixelRect& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
  }
  PixelRect Clipped(int width, int height) const {
    PixelRect r{std::max(x0, 0), std::max(y0, 0), std::min(x1, width), std::min(y1, height)};
    return r.Empty() ? PixelRect{} : r;
  }
  bool operator==(const PixelRect&) const = default;

  // The whole pixels that cover [minX, maxX] x [minY, maxY], and margin more on each side.
  static PixelRect Covering(float minX, float minY, float maxX, float maxY, int margin) {
    auto whole = [](float v) { return static_cast<int>(std::clamp(v, -1e6f, 1e6f)); };
    return {whole(std::floor(minX)) - margin, whole(std::floor(minY)) - margin,
            whole(std::ceil(maxX)) + margin, whole(std::ceil(maxY)) + margin};
  }
};

}  // namespace vt
