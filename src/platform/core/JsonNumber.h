// Numbers as the trace writes them: whole values as integers, floats by their shortest text.
#pragma once

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/CharConv.h"

namespace vt {

// 3.0 becomes 3; other finite values stay as they are; NaN and infinities become null (JSON has no
// text for them).
inline nlohmann::json JsonNumber(double value) {
  if (!std::isfinite(value)) return nullptr;
  if (value == std::floor(value) && std::fabs(value) < 9.0e15) return static_cast<long long>(value);
  return value;
}

// A float widened to double would print as 0.10000000149011612; this keeps the float's own shortest
// text (0.1) instead.
inline nlohmann::json JsonNumber(float value) {
  if (!std::isfinite(value)) return nullptr;
  char text[32];
  auto written = FloatToChars(text, text + sizeof text, value);
  double widened = value;
  DoubleFromChars(text, written.ptr, widened);  // both locale-independent
  return JsonNumber(widened);
}

}  // namespace vt
