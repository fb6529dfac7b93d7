// Whether an interface screen is a full screen or a popup (kept beside the screen kinds; nothing reads it).
#pragma once

#include <algorithm>
#include <cstdint>
#include <nlohmann/detail/macro_scope.hpp>  // NLOHMANN_JSON_SERIALIZE_ENUM without the whole library
#include <nlohmann/json_fwd.hpp>

namespace vt {

enum class PanelType : int32_t {
  Screen = 0,
  Popup = 1,
};

NLOHMANN_JSON_SERIALIZE_ENUM(PanelType, {
                                            {PanelType::Screen, "Screen"},
                                            {PanelType::Popup, "Popup"},
                                        })

}  // namespace vt
