// The keyboard key names shared by back ends, replays and action-map control paths ("r", "space", "uparrow").
#pragma once

#include <string_view>
#include <vector>

namespace vt {

// Lower-case key names: letters "a".."z", "digit0".."digit9", "f1".."f12", "space", "enter", "escape", "tab",
// "backspace", arrows ("uparrow"...), modifiers ("leftshift"...) and the usual punctuation keys.
const std::vector<std::string_view>& KeyNames();

// Whether a lower-case name is one of KeyNames().
bool IsKeyName(std::string_view name);

}  // namespace vt
