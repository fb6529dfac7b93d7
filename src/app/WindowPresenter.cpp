// Presenting by buffer swaps, or by copying changed rectangles of the back buffer (GLX on X11).
#include "app/WindowPresenter.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <string>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <GL/glx.h>
#endif

namespace vt {
namespace {

// Picks how frames reach the window and carries it out, either by swapping or by copying parts of
// the back buffer to the screen. WindowPresenter::For tries copying only for a software renderer
// on X11; each check in CopySubBufferFor that fails returns null, and control then falls through
// to swapping. KeepsBackBuffer tells the caller which contract holds: after a swap the old content
// cannot be relied on, so whole frames must be drawn, while a copy leaves it in place. Both
// presenters borrow the window and never destroy it.
class SwapPresenter final : public WindowPresenter {
 public:
  explicit SwapPresenter(SDL_Window* window) : window_(window) {}
  bool KeepsBackBuffer() const override { return false; }
  void Present(const std::vector<PixelRect>&) override { SDL_GL_SwapWindow(window_); }
  void PresentAll() override { SDL_GL_SwapWindow(window_); }

 private:
  SDL_Window* window_;
};

#if defined(SDL_VIDEO_DRIVER_X11)
class CopySubBufferPresenter final : public WindowPresenter {
 public:
  using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);
  // The drawable is captured once, so this presenter stays tied to the surface that was current
  // when it was made.
  CopySubBufferPresenter(SDL_Window* window, Display* display, GLXDrawable drawable, CopySubBuffer copy)
      : window_(window), display_(display), drawable_(drawable), copy_(copy) {}
  bool KeepsBackBuffer() const override { return true; }
  void Present(const std::vector<PixelRect>& changed) override {
    // The rectangles are in GL's window coordinates (origin at the bottom-left), as the copy wants them.
    for (const PixelRect& r : changed)
      if (!r.Empty()) copy_(display_, drawable_, r.x0, r.y0, r.Width(), r.Height());
  }
  void PresentAll() override {
    int w = 0, h = 0;
    // The copy counts in pixels, which can differ from the window's size in screen units on a
    // high-density display.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    copy_(display_, drawable_, 0, 0, w, h);
  }

 private:
  SDL_Window* window_;
  Display* display_;
  GLXDrawable drawable_;
  CopySubBuffer copy_;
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
