// The published easing-function family, by enum and by name ("OutExpo", "InOutQuad", "Linear").
#pragma once

#include <optional>
#include <string_view>

namespace vt {

// One family per line.
// clang-format off
enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
// clang-format on

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Eased progress for t in [0, 1]; t is clamped, and every ease gives exactly 0 at 0 and 1 at 1.
// Back and elastic eases leave [0, 1] in between.
float Evaluate(Ease ease, float t);

std::optional<Ease> EaseFromName(std::string_view name);  // exact, case-sensitive name; none if unknown
const char* EaseName(Ease ease);                          // static string; "Unknown" outside the enum

}  // namespace vt
