// Generated shapes: beveled boxes with smooth normals, the paper box's wall pieces, lids and flat quads.
// Each returns a mesh with one sub-mesh per material slot, as data/meshes/README.md lists them, and the
// boxes that cast its shadows (a flat quad and a box's walls, whose shade lies in the floor, cast none).
#pragma once

#include <vector>

#include "render/MeshData.h"

namespace vt {

// Rounded-edge segments per bevel (a quarter circle is 2 * kBevelSegments strips across the edge).
constexpr int kBevelSegments = 2;

// A box centred on the origin with edges rounded to radius bevel; with inset > 0 a panel of that depth
// is pressed into the front face (towards -z), its border bevel + 0.06 wide. One slot. Fewer segments
// give the same box with coarser rounding (for what a software rasteriser draws see-through).
MeshData BeveledBox(Vec3 size, float bevel, float inset = 0, int segments = kBevelSegments);

enum class WallSide { Left, Right, Bottom, Top };

// One place of the box: a floor (front face at z = 0, reaching floor behind it) and walls of the given
// thickness on the closed sides, rising to z = -height. Slot 0 the floor, slot 1 the walls. The floor's
// face is a grid whose vertices carry the walls' shade from a light in direction keyDir (towards it), for
// each quarter turn the piece may be placed in.
MeshData BoxWall(Vec2 size, const std::vector<WallSide>& closed, float height, float wall, float floor,
                 Vec3 keyDir);

// A lid lying flat: footprint size (x, z), thickness height along y, top face towards +y.
// Slot 0 the top face, slot 1 the sides and the underside.
MeshData Lid(Vec2 size, float height, float bevel);

// A rectangle facing the viewer (-z), centred on the origin. One slot.
MeshData Quad(Vec2 size);

}  // namespace vt
