// What an X11 window shows, read back from the X server (for tests of how frames reach the screen).
// Kept apart from the tests: the X headers define names (None, Bool, Status) that clash with others.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

namespace vt::test {

// True when the window is an X11 window.
bool IsX11Window(SDL_Window* window);
// Its pixels, top row first (RGBA), once the server has done all that was asked; empty if unreadable.
std::vector<uint8_t> WindowPixels(SDL_Window* window, int width, int height);
// From now on X errors are noted (the last one's text is kept) instead of ending the program.
void NoteXErrors();
// How many X errors were noted, once the server has done all the window's connection asked; the last.
int XErrorsNoted(SDL_Window* window, std::string* last = nullptr);
// Resizes the window at the X server without SDL hearing of it yet, as a window manager may between
// two frames; true once the server did it.
bool ResizeBehindSdl(SDL_Window* window, int width, int height);

}  // namespace vt::test
