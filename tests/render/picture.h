// Reading a screenshot back and comparing its colours, for the render test.
#pragma once

#include <stb_image.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/math/Vector.h"

namespace vt::test {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;  // top row first

  static Picture Load(const std::string& path) {
    Picture p;
    int channels = 0;
    if (unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 4)) {
      p.rgba.assign(data, data + static_cast<size_t>(p.width) * p.height * 4);
      stbi_image_free(data);
    }
    return p;
  }
  bool Empty() const { return rgba.empty(); }
  // Colour in 0..1 at a pixel given from the bottom-left (as screen points are).
  Vec3 At(int x, int yFromBottom) const {
    int y = height - 1 - yFromBottom;
    const unsigned char* px = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f};
  }
  // Mean colour of the (2r+1)^2 pixels around a screen point.
  Vec3 Around(Vec2 screen, int r = 2) const {
    Vec3 sum;
    int n = 0;
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        int x = static_cast<int>(screen.x) + dx, y = static_cast<int>(screen.y) + dy;
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        sum += At(x, y);
        ++n;
      }
    return n ? sum / static_cast<float>(n) : sum;
  }
};

inline float ColorDistance(Vec3 a, Vec3 b) { return (a - b).Length(); }

}  // namespace vt::test
