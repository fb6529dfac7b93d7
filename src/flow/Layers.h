// Names and numbers of the rendering layers.
#pragma once

#include <string_view>

namespace vt {

// Pairs the text name of each rendering layer with its number, 0 to 5, as compile-time constants.
// Nothing links the two halves of a pair, so a renamed or renumbered layer needs both edited
// together.
struct Layers {
  static constexpr std::string_view DEFAULT = "Default";
  static constexpr int DEFAULT_INT = 0;
  static constexpr std::string_view TRANSPARENT_FX = "TransparentFX";
  static constexpr int TRANSPARENT_FX_INT = 1;
  static constexpr std::string_view IGNORE_RAYCAST = "Ignore Raycast";
  static constexpr int IGNORE_RAYCAST_INT = 2;
  static constexpr std::string_view MY_RAYCAST = "MyRaycast";
  static constexpr int MY_RAYCAST_INT = 3;
  static constexpr std::string_view WATER = "Water";
  static constexpr int WATER_INT = 4;
  static constexpr std::string_view UI = "UI";
  static constexpr int UI_INT = 5;
};

}  // namespace vt
