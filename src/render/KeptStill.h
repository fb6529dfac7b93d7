// The still part of the scene kept while a few things move (a piece dragged, say): the backdrop, the
// meshes that do not move and their shadows, drawn once into a colour and a depth texture. Each frame
// then puts back the rectangles that changed from them and draws only what moves over them, which on a
// software rasteriser costs a fraction of drawing every mesh there again.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "render/Gl.h"
#include "render/Shader.h"

namespace vt {

class KeptStill {
 public:
  KeptStill() = default;
  ~KeptStill();
  KeptStill(const KeptStill&) = delete;
  KeptStill& operator=(const KeptStill&) = delete;

  // Textures of that size bound as the framebuffer, ready to take the still scene (its depth too when
  // withDepth: only needed to put it back under solid meshes that move); false (a message in error the
  // first time) when the driver has none to give: then nothing is ever kept.
  bool Begin(int width, int height, uint64_t sceneLook, bool withDepth, std::string* error);
  // What the kept picture was drawn from: the look of each still mesh drawn into it, and the keys of
  // those left out, which move.
  void Keep(const void* key, uint64_t look) { still_[key] = look; }
  void Moves(const void* key) { moving_.insert(key); }
  // Drops the picture (its textures too: they take a screen's worth of memory).
  void Drop();

  bool Valid() const { return valid_; }
  bool Fits(int width, int height, uint64_t sceneLook) const {
    return valid_ && width == width_ && height == height_ && sceneLook == sceneLook_;
  }
  bool HasDepth() const { return valid_ && depthKept_; }
  bool Moving(const void* key) const { return moving_.count(key) != 0; }
  // The look the still mesh of that key had when kept; nullptr when it was not drawn into the picture.
  const uint64_t* StillLook(const void* key) const {
    auto it = still_.find(key);
    return it == still_.end() ? nullptr : &it->second;
  }
  size_t StillCount() const { return still_.size(); }
  size_t MovingCount() const { return moving_.size(); }

  GLuint Framebuffer() const { return fbo_; }
  // Whether Restore can put back colour and depth: the depth is kept and the pass that writes both is
  // built (when first asked).
  bool CanRestore();
  bool RestoreFailed() const { return built_ && !restorable_; }
  // Writes the kept colour and depth into the bound framebuffer wherever the scissor lets it.
  void Restore() const;

 private:
  Shader shader_;
  bool built_ = false, restorable_ = false, failed_ = false;
  GLuint fbo_ = 0, color_ = 0, depth_ = 0, vao_ = 0;
  int width_ = 0, height_ = 0;
  uint64_t sceneLook_ = 0;
  bool valid_ = false, depthKept_ = false;
  std::unordered_map<const void*, uint64_t> still_;
  std::unordered_set<const void*> moving_;
};

}  // namespace vt
