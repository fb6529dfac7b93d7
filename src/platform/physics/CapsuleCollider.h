// A capsule collider: a cylinder of radius with hemispherical caps, height long end to end along an axis.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/math/Vector.h"
#include "platform/physics/Collider.h"

namespace vt {

class CapsuleCollider : public Collider {
  VT_COMPONENT(CapsuleCollider)
 public:
  float radius = 0.5f;
  float height = 2;
  int direction = 1;  // the long axis: 0 = x, 1 = y, 2 = z (local)
  Vec3 center{0, 0, 0};

  // The capsule's bounding box in local space: 2 * radius across, max(height, 2 * radius) along direction.
  Vec3 BoundingSize() const;
  // Ray casts hit the bounding box, not the rounded caps: the game only needs pieces to be pickable,
  // and the box is a slightly generous approximation of the capsule.
  std::optional<float> IntersectRay(const Ray& ray) const override;

  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;
};

}  // namespace vt
