// Easing functions in their standard published forms, evaluated in double precision.
#include "platform/math/Easing.h"

#include <cmath>
#include <numbers>

namespace vt {
namespace {

// Maps progress to eased progress and converts eases to and from their names. Evaluate settles the
// end points and passes the open interval between them to Eval, which picks the formula and works
// in double. EaseFromName and EaseName share one table indexed by the enum's value.
constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;  // overshoot of the back eases (about 10%)
// Each half of the in-out form is drawn at half height, which would halve the overshoot; the
// larger constant brings it back to about 10%.
constexpr double kBackInOut = kBack * 1.525;

// The order must match Ease exactly, since the enum value is the index. An entry left out would
// leave a null pointer at the end, which EaseFromName would then compare against.
constexpr const char* kNames[kEaseCount] = {
    "Linear",    "InSine",     "OutSine",     "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",
};

double OutBounce(double t) {
  constexpr double n = 7.5625, d = 2.75;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}

// In, out and in-out of t^p.
double InPow(double t, int p) { return std::pow(t, p); }
// The in form turned about the centre: 1 - InPow(1 - t, p).
double OutPow(double t, int p) { return 1 - std::pow(1 - t, p); }
double InOutPow(double t, int p) {
  // The factor 2^(p - 1) makes the first half end at exactly 0.5, where the mirrored second half
  // starts. For p = 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
  return t < 0.5 ? std::pow(2, p - 1) * std::pow(t, p) : 1 - std::pow(-2 * t + 2, p) / 2;
}

// Expects t inside (0, 1), as Evaluate ensures; beyond that range the circular eases can take the
// root of a negative number.
double Eval(Ease ease, double t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return InPow(t, 2);
    case Ease::OutQuad:
      return OutPow(t, 2);
    case Ease::InOutQuad:
      return InOutPow(t, 2);
    case Ease::InCubic:
      return InPow(t, 3);
    case Ease::OutCubic:
      return OutPow(t, 3);
    case Ease::InOutCubic:
      return InOutPow(t, 3);
    case Ease::InQuart:
      return InPow(t, 4);
    case Ease::OutQuart:
      return OutPow(t, 4);
    case Ease::InOutQuart:
      return InOutPow(t, 4);
    case Ease::InQuint:
      return InPow(t, 5);
    case Ease::OutQuint:
      return OutPow(t, 5);
    case Ease::InOutQuint:
      return InOutPow(t, 5);
    case Ease::InExpo:
      // Just above t = 0 this is already about 2^-10, or 0.001, a small step up from the 0 that
      // Evaluate fixes there.
      return std::pow(2, 10 * t - 10);
    case Ease::OutExpo:
      return 1 - std::pow(2, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2)) + 1) / 2;
    case Ease::InBack:
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack:
      return 1 + (kBack + 1) * std::pow(t - 1, 3) + kBack * std::pow(t - 1, 2);
    case Ease::InOutBack:
      return t < 0.5 ? (std::pow(2 * t, 2) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                     : (std::pow(2 * t - 2, 2) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
    case Ease::InElastic:
      return -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * (2 * kPi / 3));
    case Ease::OutElastic:
      return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * (2 * kPi / 3)) + 1;
    case Ease::InOutElastic: {
      // Both halves share this sine. At t = 0.5 it is -1, so both formulas give 0.5 and the curve
      // has no jump.
      double s = std::sin((20 * t - 11.125) * (2 * kPi / 4.5));
      return t < 0.5 ? -(std::pow(2, 20 * t - 10) * s) / 2 : (std::pow(2, -20 * t + 10) * s) / 2 + 1;
    }
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      // Each half replays the whole bounce at double speed and half height, the first one
      // reversed; they meet at 0.5 because OutBounce(0) is 0.
      return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached for a value outside the enum, which then behaves like Linear.
  return t;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  // The end points are fixed here rather than left to each formula: expo never quite reaches its
  // ends, and a tween must land exactly on its target.
  if (!(t > 0)) return 0;  // also catches NaN
  if (t >= 1) return 1;
  return static_cast<float>(Eval(ease, t));
}

std::optional<Ease> EaseFromName(std::string_view name) {
  for (int i = 0; i < kEaseCount; ++i)
    if (name == kNames[i]) return static_cast<Ease>(i);
  return std::nullopt;
}

const char* EaseName(Ease ease) {
  int i = static_cast<int>(ease);
  // The range check guards the table against an Ease cast from an arbitrary integer.
  return i >= 0 && i < kEaseCount ? kNames[i] : "Unknown";
}

}  // namespace vt
