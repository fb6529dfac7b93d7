// A box collider: a box of size around center, in its object's local space.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/math/Vector.h"
#include "platform/physics/Collider.h"

namespace vt {

class BoxCollider : public Collider {
  VT_COMPONENT(BoxCollider)
 public:
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};

  std::optional<float> IntersectRay(const Ray& ray) const override;

  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;
};

}  // namespace vt
