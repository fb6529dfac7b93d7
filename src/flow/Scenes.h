// The name of the game's only scene.
#pragma once

#include <string_view>

namespace vt {

struct Scenes {
  static constexpr std::string_view MAIN = "Main";
};

}  // namespace vt
