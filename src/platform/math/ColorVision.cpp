// The colour conversions, the vision simulation matrices and CIEDE2000 (Sharma, Wu and Dalal's form).
#include "platform/math/ColorVision.h"

#include <algorithm>
#include <cmath>

namespace vt {
namespace {

// Simulates colour vision types, converts between sRGB, linear RGB and CIELAB, and measures how
// different two colours look. A Vec3 holds either red, green and blue in 0..1 or L, a and b, in
// that order. The simulation matrices apply to linear light, so colours are decoded before them
// and encoded after. SeenDifference runs the whole chain: simulate both colours, convert them to
// CIELAB, then take the CIEDE2000 distance.
constexpr double kPi = 3.14159265358979323846;

using Matrix3 = std::array<std::array<double, 3>, 3>;

// Machado 2009, severity 1.0, on linear RGB.
constexpr Matrix3 kProtanope = {
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
// As in the other two matrices, each row adds up to 1 within rounding, so greys stay grey.
// Negative entries can push a channel outside 0..1, which LinearToSrgb clamps.
constexpr Matrix3 kDeuteranope = {
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix3 kTritanope = {
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};

// The white's Y is 1 and needs no constant. Dividing by these brings white to about (1, 1, 1), so
// its a and b come out near 0.
constexpr double kWhiteX = 0.95047, kWhiteZ = 1.08883;  // D65

// The straight part near black avoids the cube root's unbounded slope at 0. Both branches give
// 6/29 at the threshold.
double LabF(double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; }
// Cubing f before the test applies the same threshold as LabF, so a value returns through the
// branch it came from.
double LabFInverse(double f) { return f * f * f > 216.0 / 24389 ? f * f * f : (116 * f - 16) * 27 / 24389; }
double Rad(double degrees) { return degrees * kPi / 180; }

}  // namespace

std::string_view VisionName(Vision vision) {
  switch (vision) {
    case Vision::Normal:
      return "normal";
    case Vision::Protanope:
      return "protanope";
    case Vision::Deuteranope:
      return "deuteranope";
    case Vision::Tritanope:
      return "tritanope";
    case Vision::Greyscale:
      return "greyscale";
  }
  return "normal";
}

std::optional<Vision> VisionFromName(std::string_view name) {
  // Searching through VisionName keeps the spellings in one place. The match is exact, so "Normal"
  // is not found.
  for (Vision v : kAllVisions)
    if (VisionName(v) == name) return v;
  return std::nullopt;
}

float SrgbToLinear(float c) {
  c = std::clamp(c, 0.0f, 1.0f);
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float LinearToSrgb(float c) {
  // This clamp brings out-of-range results of the matrices and of LabToLinear back to a
  // displayable channel.
  c = std::clamp(c, 0.0f, 1.0f);
  return c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}

Vec3 SimulateVision(Vec3 srgb, Vision vision) {
  double l[3] = {SrgbToLinear(srgb.x), SrgbToLinear(srgb.y), SrgbToLinear(srgb.z)};
  double out[3] = {l[0], l[1], l[2]};
  const Matrix3* m = nullptr;
  switch (vision) {
    case Vision::Normal:
      // Normal vision still makes the round trip, so channels outside 0..1 come back clamped.
      return {LinearToSrgb(float(l[0])), LinearToSrgb(float(l[1])), LinearToSrgb(float(l[2]))};
    case Vision::Protanope:
      m = &kProtanope;
      break;
    case Vision::Deuteranope:
      m = &kDeuteranope;
      break;
    case Vision::Tritanope:
      m = &kTritanope;
      break;
    case Vision::Greyscale: {
      // The weights apply to linear light and add up to 1, so white stays white.
      float y = LinearToSrgb(float(0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2]));
      return {y, y, y};
    }
  }
  for (int i = 0; i < 3; ++i) out[i] = (*m)[i][0] * l[0] + (*m)[i][1] * l[1] + (*m)[i][2] * l[2];
  return {LinearToSrgb(float(out[0])), LinearToSrgb(float(out[1])), LinearToSrgb(float(out[2]))};
}

void SimulateVisionPixels(uint8_t* rgba, size_t count, Vision vision) {
  // Returning early leaves the bytes exactly as they were.
  if (vision == Vision::Normal) return;
  for (size_t i = 0; i < count; ++i) {
    // Four bytes per pixel: rgba must hold count * 4 bytes, and the fourth byte of each is left
    // alone. The simulated channels lie in 0..1, so the rounded values fit a byte.
    uint8_t* p = rgba + i * 4;
    Vec3 seen = SimulateVision({p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f}, vision);
    p[0] = static_cast<uint8_t>(std::lround(seen.x * 255));
    p[1] = static_cast<uint8_t>(std::lround(seen.y * 255));
    p[2] = static_cast<uint8_t>(std::lround(seen.z * 255));
  }
}

Vec3 SrgbToLab(Vec3 srgb) {
  double r = SrgbToLinear(srgb.x), g = SrgbToLinear(srgb.y), b = SrgbToLinear(srgb.z);
  double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / kWhiteX;
  double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / kWhiteZ;
  double fx = LabF(x), fy = LabF(y), fz = LabF(z);
  return {float(116 * fy - 16), float(500 * (fx - fy)), float(200 * (fy - fz))};
}

namespace {

// Linear RGB of a CIELAB colour, unclamped (outside 0..1 when sRGB cannot show it).
std::array<double, 3> LabToLinear(Vec3 lab) {
  // fy comes first because a and b are stored as offsets from it; L = 100 gives fy = 1.
  double fy = (lab.x + 16) / 116.0, fx = fy + lab.y / 500.0, fz = fy - lab.z / 200.0;
  double x = LabFInverse(fx) * kWhiteX, y = LabFInverse(fy), z = LabFInverse(fz) * kWhiteZ;
  return {3.2404542 * x - 1.5371385 * y - 0.4985314 * z, -0.9692660 * x + 1.8760108 * y + 0.0415560 * z,
          0.0556434 * x - 0.2040259 * y + 1.0572252 * z};
}

bool InGamut(const std::array<double, 3>& linear) {
  // The small tolerance keeps rounding errors from putting a colour on the gamut's edge, such as
  // white, outside it.
  for (double c : linear)
    if (c < -1e-6 || c > 1 + 1e-6) return false;
  return true;
}

}  // namespace

Vec3 LabToSrgb(Vec3 lab) {
  std::array<double, 3> l = LabToLinear(lab);
  return {LinearToSrgb(float(l[0])), LinearToSrgb(float(l[1])), LinearToSrgb(float(l[2]))};
}

Vec3 ShiftLightness(Vec3 srgb, float delta) {
  Vec3 lab = SrgbToLab(srgb);
  lab.x = std::clamp(lab.x + delta, 0.0f, 100.0f);
  if (InGamut(LabToLinear(lab))) return LabToSrgb(lab);
  // Less chroma, the same hue, until sRGB can show it.
  float lo = 0, hi = 1;
  // Bisection on the chroma factor: after its start at 0, lo takes only factors that passed
  // InGamut, and hi only ones that failed. After 24 halvings the gap is about 6e-8, and the result
  // uses lo to stay on the displayable side.
  for (int i = 0; i < 24; ++i) {
    float mid = (lo + hi) / 2;
    (InGamut(LabToLinear({lab.x, lab.y * mid, lab.z * mid})) ? lo : hi) = mid;
  }
  return LabToSrgb({lab.x, lab.y * lo, lab.z * lo});
}

float DeltaE2000(Vec3 lab1, Vec3 lab2) {
  double L1 = lab1.x, a1 = lab1.y, b1 = lab1.z, L2 = lab2.x, a2 = lab2.y, b2 = lab2.z;
  double cBar = (std::hypot(a1, b1) + std::hypot(a2, b2)) / 2;
  double c7 = std::pow(cBar, 7);
  // g stretches the a axis for colours near grey: it is 0.5 at zero chroma and tends to 0 as
  // chroma grows.
  double g = 0.5 * (1 - std::sqrt(c7 / (c7 + std::pow(25.0, 7))));
  double a1p = (1 + g) * a1, a2p = (1 + g) * a2;
  double c1p = std::hypot(a1p, b1), c2p = std::hypot(a2p, b2);
  auto hue = [](double b, double a) {
    if (a == 0 && b == 0) return 0.0;
    double h = std::atan2(b, a) * 180 / kPi;
    return h < 0 ? h + 360 : h;
  };
  double h1p = hue(b1, a1p), h2p = hue(b2, a2p);
  double dLp = L2 - L1, dCp = c2p - c1p, dhp = 0;
  if (c1p * c2p != 0) {
    dhp = h2p - h1p;
    // Takes the short way round the hue circle: from 350 to 10 degrees the raw difference is -340,
    // which becomes 20.
    if (dhp > 180) dhp -= 360;
    if (dhp < -180) dhp += 360;
  }
  double dHp = 2 * std::sqrt(c1p * c2p) * std::sin(Rad(dhp / 2));
  // The hue mean starts as the plain sum because a grey has hue 0 here, so the sum is the other
  // colour's hue. With two chromatic colours it is replaced by the mean along the shorter arc: 350
  // and 10 give 0, not 180.
  double lBarP = (L1 + L2) / 2, cBarP = (c1p + c2p) / 2, hBarP = h1p + h2p;
  if (c1p * c2p != 0) {
    if (std::fabs(h1p - h2p) <= 180)
      hBarP = (h1p + h2p) / 2;
    else
      hBarP = h1p + h2p < 360 ? (h1p + h2p + 360) / 2 : (h1p + h2p - 360) / 2;
  }
  double t = 1 - 0.17 * std::cos(Rad(hBarP - 30)) + 0.24 * std::cos(Rad(2 * hBarP)) +
             0.32 * std::cos(Rad(3 * hBarP + 6)) - 0.20 * std::cos(Rad(4 * hBarP - 63));
  // A bell around hue 275, in the blues, where it reaches 30 degrees; through rt it couples the
  // chroma and hue differences there.
  double dTheta = 30 * std::exp(-std::pow((hBarP - 275) / 25, 2));
  double cBarP7 = std::pow(cBarP, 7);
  double rc = 2 * std::sqrt(cBarP7 / (cBarP7 + std::pow(25.0, 7)));
  // sl is smallest, exactly 1, at a mean lightness of 50, so a lightness step counts most there;
  // at 100 it is about 1.75.
  double sl = 1 + 0.015 * std::pow(lBarP - 50, 2) / std::sqrt(20 + std::pow(lBarP - 50, 2));
  double sc = 1 + 0.045 * cBarP, sh = 1 + 0.015 * cBarP * t;
  double rt = -std::sin(Rad(2 * dTheta)) * rc;
  double l = dLp / sl, c = dCp / sc, h = dHp / sh;
  return float(std::sqrt(l * l + c * c + h * h + rt * c * h));
}

// Both colours pass through the same simulation, so two that simulate to the same result score 0
// however far apart they were.
float SeenDifference(Vec3 srgb1, Vec3 srgb2, Vision vision) {
  return DeltaE2000(SrgbToLab(SimulateVision(srgb1, vision)), SrgbToLab(SimulateVision(srgb2, vision)));
}

}  // namespace vt
