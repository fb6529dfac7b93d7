// What an X11 window shows, read back from the X server (for tests of how frames reach the screen).
// Kept apart from the tests: the X headers define names (None, Bool, Status) that clash with others.
#pragma once

#include <cstdint>
#include <vector>

struct SDL_Window;

namespace vt::test {

// True when the window is an X11 window.
bool IsX11Window(SDL_Window* window);
// Its pixels, top row first (RGBA), once the server has done all that was asked; empty if unreadable.
std::vector<uint8_t> WindowPixels(SDL_Window* window, int width, int height);

}  // namespace vt::test
