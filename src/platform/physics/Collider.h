// Base of the colliders that ray casts can hit: keeps the registry of enabled colliders.
#pragma once

#include <optional>
#include <vector>

#include "platform/math/Ray.h"
#include "platform/scene/Component.h"

namespace vt {

class Collider : public Component {
 public:
  ~Collider() override;

  // World distance along ray (its direction normalized) to where the ray enters this collider; 0 when
  // the origin is inside; none on a miss.
  virtual std::optional<float> IntersectRay(const Ray& ray) const = 0;

  // Enabled colliders on active objects, in the order they were enabled (any scene). Valid within the call.
  static const std::vector<Collider*>& AllEnabled();

  void OnEnable() final;
  void OnDisable() final;
};

}  // namespace vt
