// Loads sprites: a PNG through stb_image, else a drawn shape; textures are kept for the renderer's life.
#include "render/SpriteCache.h"

#include <stb_image.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/DataError.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "render/SpriteShapes.h"

namespace vt {

std::vector<unsigned char> HalveRgba(const unsigned char* rgba, int width, int height, int& outW, int& outH) {
  outW = std::max(width / 2, 1);
  outH = std::max(height / 2, 1);
  std::vector<unsigned char> out(static_cast<size_t>(outW) * outH * 4);
  for (int y = 0; y < outH; ++y)
    for (int x = 0; x < outW; ++x) {
      unsigned weighted[3] = {0, 0, 0}, plain[3] = {0, 0, 0}, alpha = 0;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          int sx = std::min(2 * x + dx, width - 1), sy = std::min(2 * y + dy, height - 1);
          const unsigned char* p = rgba + (static_cast<size_t>(sy) * width + sx) * 4;
          for (int c = 0; c < 3; ++c) {
            weighted[c] += p[c] * p[3];
            plain[c] += p[c];
          }
          alpha += p[3];
        }
      unsigned char* q = &out[(static_cast<size_t>(y) * outW + x) * 4];
      // Where all four are transparent the plain mean keeps the hue for filtering towards the edge.
      for (int c = 0; c < 3; ++c)
        q[c] = static_cast<unsigned char>(alpha ? (weighted[c] + alpha / 2) / alpha : (plain[c] + 2) / 4);
      q[3] = static_cast<unsigned char>((alpha + 2) / 4);
    }
  return out;
}

GLuint SpriteCache::UploadRgba(const unsigned char* rgba, int width, int height) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // The mip levels are made here rather than by glGenerateMipmap: a software rasteriser builds a
  // shader for that on first use, which stalls the first frame that shows a sprite.
  std::vector<unsigned char> level;
  for (int lod = 1, w = width, h = height; w > 1 || h > 1; ++lod) {
    int nw = 0, nh = 0;
    level = HalveRgba(lod == 1 ? rgba : level.data(), w, h, nw, nh);
    glTexImage2D(GL_TEXTURE_2D, lod, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    w = nw;
    h = nh;
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  return texture;
}

GLuint SpriteCache::White() {
  if (!white_) {
    const unsigned char px[4] = {255, 255, 255, 255};
    white_ = UploadRgba(px, 1, 1);
  }
  return white_;
}

const Sprite* SpriteCache::Get(const std::string& name) {
  if (auto it = sprites_.find(name); it != sprites_.end()) return it->second.get();
  std::unique_ptr<Sprite> sprite;
  std::string png = "sprites/" + name + ".png", shape = "sprites/" + name + ".json";
  if (resources_.HasDocument(png)) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(resources_.Path(png).c_str(), &w, &h, &channels, 4);
    if (pixels) {
      // Straight alpha in the file; the interface shader premultiplies. PNG rows run top first,
      // texture rows bottom first (the quads put v = 0 at the bottom).
      for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels + top * w * 4, pixels + (top + 1) * w * 4, pixels + bottom * w * 4);
      sprite = std::make_unique<Sprite>();
      sprite->texture = UploadRgba(pixels, w, h);
      sprite->width = w;
      sprite->height = h;
      stbi_image_free(pixels);
    } else {
      Log::Error(resources_.Path(png) + ": not a readable PNG (" + stbi_failure_reason() + ")");
    }
  } else if (resources_.HasDocument(shape)) {
    try {
      SpritePicture pic = DrawSpriteShape(resources_.LoadJson(shape), resources_.Path(shape));
      sprite = std::make_unique<Sprite>();
      sprite->texture = UploadRgba(pic.rgba.data(), pic.width, pic.height);
      sprite->width = pic.width;
      sprite->height = pic.height;
      sprite->border = pic.border;
    } catch (const DataError& e) {
      Log::Error(e.what());
    }
  } else {
    Log::Warning("no sprite \"" + name +
                 "\" in sprites/ (neither .png nor .json); drawn as a plain rectangle");
  }
  return (sprites_[name] = std::move(sprite)).get();
}

SpriteCache::~SpriteCache() {
  for (auto& [name, sprite] : sprites_)
    if (sprite) glDeleteTextures(1, &sprite->texture);
  if (white_) glDeleteTextures(1, &white_);
}

}  // namespace vt
