// Intersection tests used by picking.
#pragma once

#include <optional>

#include "platform/math/Matrix4.h"
#include "platform/math/Ray.h"

namespace vt {

// Hit of a ray with a box collider: the box spans center +- size / 2 in the local space of
// worldFromLocal (which may rotate, scale and shear). Returns the world distance along the normalized
// ray direction to where the ray enters the box, 0 when the origin is inside, none on a miss, for a
// zero direction, or for a box flattened to no volume.
std::optional<float> IntersectRayBox(const Ray& ray, const Mat4& worldFromLocal, Vec3 center, Vec3 size);

}  // namespace vt
