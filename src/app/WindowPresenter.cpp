// Presenting by buffer swaps, or by copying changed rectangles of the back buffer (GLX on X11).
#include "app/WindowPresenter.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <string>

#include "render/Gl.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <GL/glx.h>
#endif

namespace vt {
namespace {

class SwapPresenter final : public WindowPresenter {
 public:
  explicit SwapPresenter(SDL_Window* window) : window_(window) {}
  bool KeepsBackBuffer() const override { return false; }
  void Resized(int, int) override {}  // the driver fits its buffers to the window at each swap
  bool Present(const std::vector<PixelRect>&) override {
    SDL_GL_SwapWindow(window_);
    return true;
  }
  bool PresentAll() override {
    SDL_GL_SwapWindow(window_);
    return true;
  }

 private:
  SDL_Window* window_;
};

#if defined(SDL_VIDEO_DRIVER_X11)
// Mesa's software back buffer takes the window's size only when the buffer is next used after a swap;
// a copy of pixels outside it is refused by the X server (MIT-SHM BadValue), which ends the program. So a
// resize swaps once, and the first frame after it checks that the buffer is as large as the frame.
class CopySubBufferPresenter final : public WindowPresenter {
 public:
  using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);
  CopySubBufferPresenter(SDL_Window* window, Display* display, GLXDrawable drawable, CopySubBuffer copy)
      : window_(window), display_(display), drawable_(drawable), copy_(copy) {
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
  }
  bool KeepsBackBuffer() const override { return true; }
  void Resized(int width, int height) override {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    SDL_GL_SwapWindow(window_);  // the buffer is made anew at the window's size when next drawn into
    checked_ = false;
  }
  bool Present(const std::vector<PixelRect>& changed) override {
    if (!Fits()) return false;
    // The rectangles are in GL's window coordinates (origin at the bottom-left), as the copy wants them.
    for (const PixelRect& r : changed)
      if (PixelRect c = r.Clipped(width_, height_); !c.Empty())
        copy_(display_, drawable_, c.x0, c.y0, c.Width(), c.Height());
    return true;
  }
  bool PresentAll() override {
    if (!Fits()) return false;
    copy_(display_, drawable_, 0, 0, width_, height_);
    return true;
  }

 private:
  // Whether the back buffer holds the frame's top-right pixel (once after each resize). The window may
  // have changed again between the size event and the buffer being made; then the frame is not copied
  // but swapped (always safe), and the next swap-free buffer is checked again.
  bool Fits() {
    if (checked_) return true;
    // Mesa leaves what it is asked to read outside the buffer untouched: one pixel read over two
    // different fillings tells whether it lies inside.
    const unsigned char lowFill[4] = {0, 0, 0, 0}, highFill[4] = {255, 255, 255, 255};
    unsigned char low[4], high[4];
    std::copy(lowFill, lowFill + 4, low);
    std::copy(highFill, highFill + 4, high);
    GLint readFramebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(width_ - 1, height_ - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, low);
    glReadPixels(width_ - 1, height_ - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, high);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
    bool inside = !std::equal(low, low + 4, lowFill) || !std::equal(high, high + 4, highFill);
    if (!inside) {
      SDL_GL_SwapWindow(window_);
      return false;
    }
    checked_ = true;
    return true;
  }

  SDL_Window* window_;
  Display* display_;
  GLXDrawable drawable_;
  CopySubBuffer copy_;
  int width_ = 1, height_ = 1;  // of the frames drawn
  bool checked_ = false;        // the back buffer is known to hold them
};

std::unique_ptr<WindowPresenter> CopySubBufferFor(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads this version to learn the struct's layout, so it must be filled in before the query
  // or the query fails.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  using QueryExtensions = const char* (*)(Display*, int);
  using CurrentDrawable = GLXDrawable (*)();
  auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
  auto current = reinterpret_cast<CurrentDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
  auto copy =
      reinterpret_cast<CopySubBufferPresenter::CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
  if (!query || !current || !copy) return nullptr;  // not GLX (EGL on X11, say)
  Display* display = info.info.x11.display;
  const char* extensions = query(display, DefaultScreen(display));
  GLXDrawable drawable = current();
  if (!extensions || !drawable) return nullptr;
  // Whole names only: the list is separated by spaces.
  std::string list = std::string(" ") + extensions + " ";
  // A non-null function address does not prove support, since GLX may return one for a function
  // the display lacks; the extension list decides.
  if (list.find(" GLX_MESA_copy_sub_buffer ") == std::string::npos) return nullptr;
  return std::make_unique<CopySubBufferPresenter>(window, display, drawable, copy);
}
#endif

}  // namespace

std::unique_ptr<WindowPresenter> WindowPresenter::For(SDL_Window* window, bool software) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (software)
    if (auto presenter = CopySubBufferFor(window)) return presenter;
#endif
  return std::make_unique<SwapPresenter>(window);
}

}  // namespace vt
