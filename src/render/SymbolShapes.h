// The symbols embossed on the bricks' top faces, so that bricks are told apart without their colour:
// flat outlines raised a little towards the viewer.
#pragma once

#include <optional>
#include <string_view>

#include "render/MeshData.h"

namespace vt {

enum class SymbolKind { Circle, Ring, Star, Heart, Diamond, Triangle, Cross, Stripes };

// "circle", "ring", "star", "heart", "diamond", "triangle", "cross", "stripes".
std::optional<SymbolKind> SymbolKindFromName(std::string_view name);
inline constexpr std::string_view kSymbolNames =
    "circle, ring, star, heart, diamond, triangle, cross, stripes";

// The symbol filling a square of side size in the x-y plane, centred on the origin, raised from z = 0 (its
// base, which lies on the brick) to z = -height (towards the viewer). One slot; it casts no shadow. Coarse:
// half the points on its curves.
MeshData Symbol(SymbolKind kind, float size, float height, bool coarse = false);

}  // namespace vt
