// The box collider's ray test (an oriented box through the object's local-to-world matrix).
#include "platform/physics/BoxCollider.h"

#include <nlohmann/json.hpp>

#include "platform/math/Geometry.h"
#include "platform/math/Matrix4.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/scene/Transform.h"

namespace vt {

// Places the box with the object's current matrix on each ray test, so no world-space copy of it
// has to be kept up to date.
std::optional<float> BoxCollider::IntersectRay(const Ray& ray) const {
  return IntersectRayBox(ray, GetTransform().LocalToWorldMatrix(), center, size);
}

void BoxCollider::ReadFields(FieldReader& fields) {
  fields.Read("center", center);
  fields.Read("size", size);
  // Zero sides pass. The ray test takes the absolute value of each side, so a negative one would
  // otherwise behave like its positive counterpart.
  if (size.x < 0 || size.y < 0 || size.z < 0) fields.Fail("size", "a size with no negative side");
}

void BoxCollider::DumpFields(nlohmann::json& out) const {
  out["center"] = {center.x, center.y, center.z};
  out["size"] = {size.x, size.y, size.z};
}

}  // namespace vt
