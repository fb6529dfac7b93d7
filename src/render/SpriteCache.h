// Interface sprites by name: PNG images (data/sprites/<name>.png) or shapes drawn from a descriptor
// (data/sprites/<name>.json, see SpriteShapes.h), uploaded once as textures.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector.h"
#include "render/Gl.h"

namespace vt {

class Resources;

struct Sprite {
  GLuint texture = 0;
  int width = 0, height = 0;  // pixels
  // Nine-slice borders in pixels (left, bottom, right, top): corners keep their size when stretched.
  Vec4 border{0, 0, 0, 0};
  bool Sliced() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

// The next smaller mip level of straight-alpha RGBA pixels: each pixel the mean of up to 2 x 2, the
// colours weighted by their alpha so transparent pixels lend no colour to a sprite's edge.
std::vector<unsigned char> HalveRgba(const unsigned char* rgba, int width, int height, int& outW, int& outH);

class SpriteCache {
 public:
  explicit SpriteCache(Resources& resources) : resources_(resources) {}
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // The sprite, or null when it cannot be had (logged once; the image then draws as a plain rectangle).
  const Sprite* Get(const std::string& name);
  // A 1 x 1 white texture, for plain rectangles.
  GLuint White();

  static GLuint UploadRgba(const unsigned char* rgba, int width, int height);

 private:
  Resources& resources_;
  std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites_;
  GLuint white_ = 0;
};

}  // namespace vt
