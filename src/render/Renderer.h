// The OpenGL renderer: draws the scene (3D meshes, particles, background, then the interface over it).
// One code base for GL 3.3 core and GLES 3.0 / WebGL2. It reads the scene through the engine layer
// and knows no game class. A GL context must be current for every call.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/PixelRect.h"

namespace vt {

class Scene;
class Resources;

class Renderer {
 public:
  virtual ~Renderer() = default;

  // Compiles the shaders and builds the shared resources; nullptr (and a message in error) on failure.
  static std::unique_ptr<Renderer> Create(Resources& resources, std::string* error);
  // A folder where the compiled shaders are kept between runs, for a faster start (none by default).
  static void KeepCompiledShadersIn(const std::string& folder);

  // Draws one frame of the scene into the current framebuffer of the given size in pixels, through
  // the scene's main camera, with the interface laid out for the runtime's screen size and safe area.
  virtual void Draw(const Scene& scene, int framebufferWidth, int framebufferHeight) = 0;

  // Like Draw, but only when the picture would differ from the one drawn last (or when forced, after
  // the window's content was lost); true when it drew. An idle game then costs next to nothing, and only
  // what changed is redrawn into a picture the renderer keeps, then put whole into the framebuffer.
  virtual bool DrawIfChanged(const Scene& scene, int framebufferWidth, int framebufferHeight,
                             [[maybe_unused]] bool force = false) {
    Draw(scene, framebufferWidth, framebufferHeight);
    return true;
  }

  // Whether the current framebuffer keeps what is drawn into it from frame to frame (a back buffer that
  // is never swapped but shown rectangle by rectangle). DrawIfChanged then redraws only what changed
  // right there, and ChangedRects tells what to show. Off by default.
  virtual void SetTargetKeepsContent(bool keeps) = 0;
  // The target that keeps its content lost it (a window's back buffer made anew): the next frame drawn by
  // DrawIfChanged is drawn whole.
  virtual void TargetLost() = 0;
  // The rectangles the last frame drawn by DrawIfChanged changed in the framebuffer.
  virtual std::vector<PixelRect> ChangedRects() const = 0;
  // How many frames DrawIfChanged drew by putting back a still scene it kept and drawing only what moves
  // over it (for tests and benchmarks).
  virtual int FramesOverKeptScene() const { return 0; }
  // True on a software rasteriser, where every pixel drawn or copied costs.
  virtual bool Software() const = 0;

  // The pixels of the current framebuffer as RGBA rows, top row first.
  virtual std::vector<uint8_t> ReadPixels(int width, int height) = 0;
};

// Writes RGBA pixels (top row first) as a PNG file; false when the file cannot be written.
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);

}  // namespace vt
