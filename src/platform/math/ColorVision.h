// Colour science for telling colours apart: sRGB and CIELAB, the CIEDE2000 difference, and what a
// protanope, a deuteranope, a tritanope or a greyscale viewer sees (Machado, Oliveira and Fernandes 2009,
// severity 1.0, applied in linear light; greyscale is the relative luminance).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/math/Vector.h"

namespace vt {

enum class Vision { Normal, Protanope, Deuteranope, Tritanope, Greyscale };

inline constexpr std::array<Vision, 5> kAllVisions = {Vision::Normal, Vision::Protanope, Vision::Deuteranope,
                                                      Vision::Tritanope, Vision::Greyscale};

// "normal", "protanope", "deuteranope", "tritanope", "greyscale".
std::string_view VisionName(Vision vision);
std::optional<Vision> VisionFromName(std::string_view name);

float SrgbToLinear(float c);
float LinearToSrgb(float c);

// An sRGB colour (0..1) as the viewer sees it, again in sRGB.
Vec3 SimulateVision(Vec3 srgb, Vision vision);

// A picture of count RGBA pixels (8 bits each, sRGB) turned into what the viewer sees; alpha is kept.
void SimulateVisionPixels(uint8_t* rgba, size_t count, Vision vision);

// CIELAB (D65) of an sRGB colour: L* in 0..100.
Vec3 SrgbToLab(Vec3 srgb);
Vec3 LabToSrgb(Vec3 lab);  // clamped to 0..1
// The colour with its L* moved by delta (and kept in 0..100), its hue kept and its chroma lowered only as
// much as sRGB needs to show it.
Vec3 ShiftLightness(Vec3 srgb, float delta);

// The CIEDE2000 colour difference of two CIELAB colours (about 1: just noticeable; 10: clearly apart).
float DeltaE2000(Vec3 lab1, Vec3 lab2);

// The CIEDE2000 difference of two sRGB colours as the viewer sees them.
float SeenDifference(Vec3 srgb1, Vec3 srgb2, Vision vision);

}  // namespace vt
