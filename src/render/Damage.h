// What changed on screen since the frame drawn last: every drawn thing is noted each frame with a key
// (who draws it), a hash of its look and the pixels it covers; what is new, gone or changed damages its
// old and its new pixels. The renderer then redraws only those rectangles into a picture it keeps.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/math/Matrix4.h"
#include "platform/math/Vector.h"
#include "render/PixelRect.h"

namespace vt {

// The pixels a world-space box covers through viewProj on a framebuffer of that size, with a margin for
// edge pixels and smoothing; the whole framebuffer when a corner lies behind the camera.
PixelRect ProjectBox(const Mat4& viewProj, Vec3 lo, Vec3 hi, int width, int height);

class Damage {
 public:
  // Starts noting a frame of that size. A size or scene-wide look (camera, lights, backdrop) other than
  // the last frame's damages everything.
  void Begin(int width, int height, uint64_t sceneLook);
  // One drawn thing: the same key must name the same drawer from frame to frame (keys are only
  // compared, never followed, so a key of a drawer since destroyed is harmless).
  void Note(const void* key, uint64_t look, const PixelRect& pixels);
  // Ends the frame: the rectangles to redraw (none when nothing changed), few and not overlapping.
  const std::vector<PixelRect>& Finish();
  // Forgets the last frame, so the next one is redrawn whole.
  void Invalidate() { valid_ = false; }

  bool Whole() const { return whole_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<PixelRect>& Rects() const { return rects_; }

  // At most this many rectangles a frame; more are merged.
  static constexpr size_t kMaxRects = 4;

 private:
  struct Seen {
    uint64_t look;
    PixelRect pixels;
  };
  void Add(const PixelRect& r);

  std::unordered_map<const void*, Seen> last_, current_;
  std::vector<PixelRect> rects_;
  int width_ = 0, height_ = 0;
  uint64_t sceneLook_ = 0;
  bool valid_ = false, whole_ = true;
};

}  // namespace vt
