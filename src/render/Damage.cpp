// Damage between frames: keyed looks compared, rectangles merged until few remain.
#include "render/Damage.h"

#include <algorithm>
#include <cmath>

namespace vt {
namespace {

constexpr int kMargin = 2;  // pixels around a projected box: edge pixels, smoothing, rounding
// Two rectangles are drawn as one when that covers at most this many pixels more: a pass over the
// scene costs about as much as redrawing a small gap.
constexpr long long kCheapGap = 64 * 64;
// Past this share of the screen a frame is redrawn whole.
constexpr double kWholeShare = 0.6;

}  // namespace

PixelRect ProjectBox(const Mat4& viewProj, Vec3 lo, Vec3 hi, int width, int height) {
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (int i = 0; i < 8; ++i) {
    Vec3 p{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
    float x = viewProj(0, 0) * p.x + viewProj(0, 1) * p.y + viewProj(0, 2) * p.z + viewProj(0, 3);
    float y = viewProj(1, 0) * p.x + viewProj(1, 1) * p.y + viewProj(1, 2) * p.z + viewProj(1, 3);
    float w = viewProj(3, 0) * p.x + viewProj(3, 1) * p.y + viewProj(3, 2) * p.z + viewProj(3, 3);
    if (!(w > 1e-4f)) return {0, 0, width, height};  // behind the camera (or not a number)
    float sx = (x / w * 0.5f + 0.5f) * width, sy = (y / w * 0.5f + 0.5f) * height;
    minX = std::min(minX, sx);
    minY = std::min(minY, sy);
    maxX = std::max(maxX, sx);
    maxY = std::max(maxY, sy);
  }
  return PixelRect::Covering(minX, minY, maxX, maxY, kMargin).Clipped(width, height);
}

void Damage::Begin(int width, int height, uint64_t sceneLook) {
  if (width != width_ || height != height_ || sceneLook != sceneLook_) valid_ = false;
  width_ = width;
  height_ = height;
  sceneLook_ = sceneLook;
  current_.clear();
  rects_.clear();
}

void Damage::Note(const void* key, uint64_t look, const PixelRect& pixels) {
  auto [it, added] = current_.try_emplace(key, Seen{look, pixels});
  if (!added) {  // one drawer, several pieces: one look and the pixels of all
    it->second.look = it->second.look * 1099511628211ull ^ look;
    it->second.pixels = it->second.pixels.Union(pixels);
  }
}

void Damage::Add(const PixelRect& r) {
  PixelRect c = r.Clipped(width_, height_);
  if (!c.Empty()) rects_.push_back(c);
}

const std::vector<PixelRect>& Damage::Finish() {
  whole_ = !valid_;
  if (valid_) {
    for (const auto& [key, now] : current_) {
      auto before = last_.find(key);
      if (before == last_.end()) {
        Add(now.pixels);
      } else if (before->second.look != now.look || !(before->second.pixels == now.pixels)) {
        Add(before->second.pixels);
        Add(now.pixels);
      }
    }
    for (const auto& [key, before] : last_)
      if (!current_.count(key)) Add(before.pixels);

    // Merge what overlaps, then the pair whose union adds the fewest pixels while that is cheap or
    // while there are too many.
    auto extra = [this](size_t i, size_t j) {
      return rects_[i].Union(rects_[j]).Area() - rects_[i].Area() - rects_[j].Area();
    };
    while (rects_.size() > 1) {
      size_t bi = 0, bj = 1;
      long long best = extra(0, 1);
      bool overlap = false;
      for (size_t i = 0; i < rects_.size() && !overlap; ++i)
        for (size_t j = i + 1; j < rects_.size() && !overlap; ++j) {
          overlap = rects_[i].Overlaps(rects_[j]);
          if (long long e = extra(i, j); overlap || e < best) best = e, bi = i, bj = j;
        }
      if (!overlap && best > kCheapGap && rects_.size() <= kMaxRects) break;
      rects_[bi] = rects_[bi].Union(rects_[bj]);
      rects_.erase(rects_.begin() + static_cast<long>(bj));
    }
    long long area = 0;
    for (const PixelRect& r : rects_) area += r.Area();
    if (area > kWholeShare * width_ * height_) whole_ = true;
  }
  if (whole_) rects_.assign(1, PixelRect{0, 0, width_, height_});
  std::swap(last_, current_);
  valid_ = true;
  return rects_;
}

}  // namespace vt
