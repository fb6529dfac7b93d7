// The ray cast: tests the registry of enabled colliders and keeps the nearest hit.
#include "platform/physics/Physics.h"

#include "platform/physics/Collider.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"

namespace vt {

// Scans the enabled colliders one by one, asks those that pass the scene and layer filter for
// their entry distance, and keeps the smallest. The direction is normalized first, so the
// distances are world units that compare with each other and with maxDistance.
bool Physics::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask) {
  Vec3 direction = ray.direction.Normalized();
  // The negated comparison also turns away a NaN distance.
  if (direction.SqrLength() == 0 || !(maxDistance >= 0) || !Runtime::Exists()) return false;
  const Ray cast{ray.origin, direction};
  const Scene* scene = &Runtime::Current().GetScene();
  Collider* best = nullptr;
  float bestDistance = 0;
  for (Collider* c : Collider::AllEnabled()) {
    GameObject& go = c->Owner();
    // Masking with 31 keeps the shift within the width of an int. Under the default mask, layer 2
    // yields bit 0 and is skipped.
    if (&go.GetScene() != scene || !((layerMask >> (go.Layer() & 31)) & 1)) continue;
    std::optional<float> d = c->IntersectRay(cast);
    // Strictly less, so an equal distance does not displace the collider found earlier.
    if (d && *d <= maxDistance && (!best || *d < bestDistance)) {
      best = c;
      bestDistance = *d;
    }
  }
  if (!best) return false;
  hit.collider = best;
  hit.object = &best->Owner();
  hit.distance = bestDistance;
  hit.point = cast.GetPoint(bestDistance);
  return true;
}

}  // namespace vt
