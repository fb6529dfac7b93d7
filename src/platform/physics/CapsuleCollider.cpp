// The capsule collider's fields and its bounding-box ray test.
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/math/Geometry.h"
#include "platform/math/Matrix4.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/scene/Transform.h"

namespace vt {

// Reduces the capsule to a local axis-aligned box and hands that to the shared ray-box test,
// computing it anew from the fields on each call. Reading the fields reports values outside their
// ranges.
Vec3 CapsuleCollider::BoundingSize() const {
  float across = 2 * radius;
  Vec3 s{across, across, across};
  // The clamp maps an out-of-range direction to the nearest axis, so -1 selects x. With radius 0.5
  // and direction 1, height 2 gives (1, 2, 1), while height 0.5 gives the cube (1, 1, 1).
  s[std::clamp(direction, 0, 2)] = std::max(height, across);
  return s;
}

std::optional<float> CapsuleCollider::IntersectRay(const Ray& ray) const {
  return IntersectRayBox(ray, GetTransform().LocalToWorldMatrix(), center, BoundingSize());
}

void CapsuleCollider::ReadFields(FieldReader& fields) {
  fields.Read("radius", radius);
  fields.Read("height", height);
  fields.Read("direction", direction);
  fields.Read("center", center);
  if (radius < 0) fields.Fail("radius", "a radius of 0 or more");
  if (height < 0) fields.Fail("height", "a height of 0 or more");
  if (direction < 0 || direction > 2) fields.Fail("direction", "an axis: 0 (x), 1 (y) or 2 (z)");
}

void CapsuleCollider::DumpFields(nlohmann::json& out) const {
  out["radius"] = radius;
  out["height"] = height;
  out["direction"] = direction;
  out["center"] = {center.x, center.y, center.z};
}

}  // namespace vt
