// The keyboard key names shared by back ends, replays and action-map control paths ("r", "space", "uparrow").
#include "platform/input/KeyNames.h"

#include <algorithm>
#include <string>

namespace vt {

namespace {

// The returned views do not own their text. The generated strings are static so that they outlive
// this call; in a local vector they would leave the views dangling.
std::vector<std::string_view> MakeNames() {
  static const std::vector<std::string> generated = [] {
    std::vector<std::string> names;
    // Counting from 'a' to 'z' relies on the letters being contiguous, as they are in ASCII.
    for (char c = 'a'; c <= 'z'; ++c) names.emplace_back(1, c);
    // Digits carry a prefix to keep the top row apart from the numpad, so a bare "5" is not a key
    // name.
    for (int d = 0; d <= 9; ++d) names.push_back("digit" + std::to_string(d));
    for (int d = 0; d <= 9; ++d) names.push_back("numpad" + std::to_string(d));
    for (int f = 1; f <= 12; ++f) names.push_back("f" + std::to_string(f));
    return names;
  }();
  // Views are taken only once the generated list is complete, since growing it could move the
  // strings they point to.
  std::vector<std::string_view> names(generated.begin(), generated.end());
  // String literals last for the whole program, so these names need no owning copy.
  for (std::string_view fixed : {"space",        "enter",       "escape",         "tab",
                                 "backspace",    "delete",      "insert",         "home",
                                 "end",          "pageup",      "pagedown",       "uparrow",
                                 "downarrow",    "leftarrow",   "rightarrow",     "leftshift",
                                 "rightshift",   "leftctrl",    "rightctrl",      "leftalt",
                                 "rightalt",     "leftmeta",    "rightmeta",      "capslock",
                                 "backquote",    "quote",       "semicolon",      "comma",
                                 "period",       "slash",       "backslash",      "leftbracket",
                                 "rightbracket", "minus",       "equals",         "numpadenter",
                                 "numpadplus",   "numpadminus", "numpadmultiply", "numpaddivide",
                                 "numpadperiod", "printscreen", "pause",          "scrolllock",
                                 "numlock"}) {
    names.push_back(fixed);
  }
  return names;
}

}  // namespace

const std::vector<std::string_view>& KeyNames() {
  // Built on the first call and kept, so the reference and the views in it stay valid for later
  // callers.
  static const std::vector<std::string_view> names = MakeNames();
  return names;
}

bool IsKeyName(std::string_view name) {
  const auto& names = KeyNames();
  // The comparison is exact, so callers fold case first, as InputControl::FromPath does: "r" is
  // found, "R" and an empty name are not.
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace vt
