// Reading an X11 window's pixels through Xlib.
#include "render/window_pixels.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

namespace vt::test {
namespace {

// Gets the X11 display and window behind an SDL window and uses them to read pixels, count X
// errors and resize. Every function that takes a window goes through Info first and does nothing
// at the X server when it fails. Xlib queues requests, so XSync comes before each result that
// depends on earlier ones.
bool Info(SDL_Window* window, SDL_SysWMinfo& info) {
  // SDL reads the version to know the layout of the struct, so it must be set before the call.
  SDL_VERSION(&info.version);
  return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

// Shared by the whole process and never reset, so callers compare counts from before and after.
int errorsNoted = 0;
std::string lastError;

// Called by Xlib, which ignores the value returned; coming back at all is what keeps the program
// running.
int NoteError(Display* display, XErrorEvent* event) {
  char text[256] = {};
  XGetErrorText(display, event->error_code, text, sizeof text);
  ++errorsNoted;
  lastError = std::string(text) + " (request " + std::to_string(event->request_code) + "." +
              std::to_string(event->minor_code) + ")";
  return 0;
}

uint8_t Channel(unsigned long pixel, unsigned long mask) {
  // A zero mask is caught first because __builtin_ctzl(0) is undefined. With mask 0xff00, pixel
  // 0x336699 gives 0x6600 >> 8 = 0x66. Values are shifted, not scaled, so the full range to 255
  // needs a mask of eight bits.
  return mask ? static_cast<uint8_t>((pixel & mask) >> __builtin_ctzl(mask)) : 0;
}

}  // namespace

bool IsX11Window(SDL_Window* window) {
  SDL_SysWMinfo info;
  return Info(window, info);
}

std::vector<uint8_t> WindowPixels(SDL_Window* window, int width, int height) {
  std::vector<uint8_t> out;
  SDL_SysWMinfo info;
  if (!Info(window, info)) return out;
  Display* display = info.info.x11.display;
  XSync(display, False);
  XImage* image = XGetImage(display, info.info.x11.window, 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image) return out;
  out.resize(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      unsigned long p = XGetPixel(image, x, y);
      uint8_t* q = &out[(static_cast<size_t>(y) * width + x) * 4];
      q[0] = Channel(p, image->red_mask);
      q[1] = Channel(p, image->green_mask);
      q[2] = Channel(p, image->blue_mask);
      // The alpha is set here, as the image has masks for the three colours only.
      q[3] = 255;
    }
  XDestroyImage(image);
  return out;
}

void NoteXErrors() { XSetErrorHandler(NoteError); }

int XErrorsNoted(SDL_Window* window, std::string* last) {
  SDL_SysWMinfo info;
  // Errors arrive late; the sync hands any that wait to NoteError before the count is read.
  if (Info(window, info)) XSync(info.info.x11.display, False);
  if (last) *last = lastError;
  return errorsNoted;
}

bool ResizeBehindSdl(SDL_Window* window, int width, int height) {
  SDL_SysWMinfo info;
  if (!Info(window, info)) return false;
  XResizeWindow(info.info.x11.display, info.info.x11.window, static_cast<unsigned>(width),
                static_cast<unsigned>(height));
  XSync(info.info.x11.display, False);
  XWindowAttributes attributes;
  // The size is asked of the server, not of SDL, so true means that the window really has it.
  return XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) &&
         attributes.width == width && attributes.height == height;
}

}  // namespace vt::test
