// Loads sprites: a PNG through stb_image, else a drawn shape; textures are kept for the renderer's life.
#include "render/SpriteCache.h"

#include <algorithm>

#include <stb_image.h>

#include <nlohmann/json.hpp>

#include "platform/core/DataError.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "render/SpriteShapes.h"

namespace vt {

GLuint SpriteCache::UploadRgba(const unsigned char* rgba, int width, int height) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glGenerateMipmap(GL_TEXTURE_2D);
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
