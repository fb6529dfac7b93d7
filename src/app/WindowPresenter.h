// How drawn frames reach the window. Normally by swapping buffers: the whole picture each time. With a
// software rasteriser on X11 (GLX_MESA_copy_sub_buffer), where every pixel copied costs, the back buffer
// is never swapped and so keeps its content: only the rectangles a frame changed are copied to the
// screen, and the renderer redraws only those.
#pragma once

#include <memory>
#include <vector>

#include "render/PixelRect.h"

struct SDL_Window;

namespace vt {

class WindowPresenter {
 public:
  virtual ~WindowPresenter() = default;
  // The best way for this window and its current GL context; software is the renderer's own word.
  static std::unique_ptr<WindowPresenter> For(SDL_Window* window, bool software);

  // Whether the back buffer keeps its content between frames (the renderer may redraw only what changed).
  virtual bool KeepsBackBuffer() const = 0;
  // The window's drawable is now width x height pixels: called before the first frame of that size is
  // drawn, which must be drawn whole (the back buffer is made anew at the window's size).
  virtual void Resized(int width, int height) = 0;
  // Shows the frame just drawn: the rectangles it changed, or the whole of it. False when it could not
  // be shown as drawn (the window changed its size again before the frame was drawn): the back buffer's
  // content is then lost and the next frame must be drawn whole.
  virtual bool Present(const std::vector<PixelRect>& changed) = 0;
  virtual bool PresentAll() = 0;
};

}  // namespace vt
