// Ray casts against the enabled colliders of the running scene.
#pragma once

#include <limits>

#include "platform/math/Ray.h"
#include "platform/math/Vector.h"

namespace vt {

class Collider;
class GameObject;

// What a ray cast hit; the pointers are valid within the frame of the cast only.
struct RaycastHit {
  Collider* collider = nullptr;
  GameObject* object = nullptr;  // the collider's object
  Vec3 point;                    // where the ray enters the collider (the origin when it starts inside)
  float distance = 0;            // from the ray's origin, in world units
};

class Physics {
 public:
  static constexpr int kIgnoreRaycastLayer = 2;
  // Every layer but "Ignore Raycast", like an ordinary cast.
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // The nearest collider hit within maxDistance among the enabled colliders on active objects of the
  // running scene whose object's layer is in layerMask; ties go to the collider enabled first. The ray's
  // direction need not be normalized (a zero direction hits nothing). False, with hit untouched, on a miss.
  static bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit,
                      int layerMask = kDefaultRaycastLayers);
  static bool Raycast(const Ray& ray, RaycastHit& hit) { return Raycast(ray, kInfinity, hit); }
};

}  // namespace vt
