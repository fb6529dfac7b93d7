// Draws the interface over the scene: every graphic of the active canvases in draw order (images with
// their sprites and fills, text labels), with the fade groups' opacity, in screen pixels. Laid out again
// only when something shown changed (SceneVersion::Interface) or the screen did, drawn into each rectangle
// the frame redraws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Vector.h"
#include "render/Damage.h"
#include "render/FontAtlas.h"
#include "render/Shader.h"
#include "render/SpriteCache.h"

namespace vt {

class Image;
class Resources;
class Text;

class UiRenderer {
 public:
  explicit UiRenderer(Resources& resources) : sprites_(resources) {}
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool Init(std::string* error);
  // Lays the interface out for a framebuffer of that size (the runtime's screen scaled to it) and notes
  // each graphic it shows in the frame's damage; with nothing changed since, the last layout is kept.
  void Layout(int framebufferWidth, int framebufferHeight, Damage& damage);
  // How many times the interface was laid out (kept layouts not counted).
  long long LayoutCount() const { return layouts_; }
  // Draws what was laid out last into the current framebuffer (uploads it the first time): the graphics
  // that reach into clip (the rest would only be clipped away, at a software rasteriser's cost).
  void Draw(const PixelRect& clip);

 private:
  struct Vertex {
    Vec2 position;
    Vec2 uv;
    Vec4 color;
  };
  // A rectangle's frame in framebuffer pixels: origin (its bottom-left corner) and its two edges.
  struct Frame {
    Vec2 origin, right, up;
    Vec2 At(float u, float v) const { return origin + right * u + up * v; }
  };

  // What a layout was made from: when none of it changed, the layout still holds.
  struct LaidOutFrom {
    bool runtime = false;
    const void* scene = nullptr;
    uint64_t version = 0;
    int framebufferWidth = 0, framebufferHeight = 0, screenWidth = 0, screenHeight = 0;
    bool operator==(const LaidOutFrom&) const = default;
  };
  // A graphic's note in the damage, kept to be noted again, and its vertices.
  struct Noted {
    const void* key;
    uint64_t look;
    PixelRect pixels;
    size_t first, count;
  };

  void Remember(LaidOutFrom from);
  void DrawImage(const Image& image, const Frame& frame, Vec2 size, Vec4 color);
  void DrawText(const Text& text, const Frame& frame, Vec2 size, Vec4 color);
  void NineSlice(const Sprite& sprite, const Frame& f, Vec2 size, Vec4 color);
  void Use(GLuint texture, bool coverage);
  // A quad by its corners in the frame (0..1) and its texture coordinates.
  void Quad(const Frame& f, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Vec4 color);
  void EndBatch();

  SpriteCache sprites_;
  FontAtlas& Regular();  // the regular face, loaded when first asked for; the bold one when there is none

  FontAtlas bold_, regular_;
  bool triedRegular_ = false, haveRegular_ = false;
  Shader shader_;
  GLint coverageUniform_ = -1;
  GLuint vao_ = 0, vbo_ = 0;
  size_t capacity_ = 0;
  struct Batch {
    GLuint texture;
    bool coverage;
    size_t first, count;
  };
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  GLuint texture_ = 0;
  bool coverage_ = false;
  size_t batchStart_ = 0;
  int framebufferWidth_ = 1, framebufferHeight_ = 1;
  bool uploaded_ = false;
  bool laidOut_ = false;
  LaidOutFrom laidOutFrom_;
  std::vector<Noted> noted_;
  long long layouts_ = 0;
};

}  // namespace vt
