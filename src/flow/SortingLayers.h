// Names and ids of the interface sorting layers.
#pragma once

#include <string_view>

namespace vt {

struct SortingLayers {
  static constexpr std::string_view DEFAULT = "Default";
  static constexpr int DEFAULT_ID = 0;
};

}  // namespace vt
