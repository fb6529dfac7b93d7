// Ray against oriented box: the slab test in the box's own space.
#include "platform/math/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vt {

std::optional<float> IntersectRayBox(const Ray& ray, const Mat4& worldFromLocal, Vec3 center, Vec3 size) {
  float length = ray.direction.Length();
  if (!(length > 0) || !std::isfinite(length)) return std::nullopt;
  // A box squashed to no volume (a scale of 0 on some axis) cannot be hit. Compare the volume of the
  // column parallelepiped with the product of the column lengths, so the test does not depend on scale.
  Vec3 c0 = worldFromLocal.Column(0).xyz(), c1 = worldFromLocal.Column(1).xyz(),
       c2 = worldFromLocal.Column(2).xyz();
  float volume = std::fabs(Dot(c0, Cross(c1, c2)));
  if (!(volume > 1e-6f * c0.Length() * c1.Length() * c2.Length())) return std::nullopt;
  auto localFromWorld = worldFromLocal.TryInverse();
  if (!localFromWorld) return std::nullopt;

  // The local ray keeps the world parameter: local point at t = the world point at distance t.
  Vec3 o = localFromWorld->TransformPoint(ray.origin);
  Vec3 d = localFromWorld->TransformVector(ray.direction / length);
  float tEnter = -std::numeric_limits<float>::infinity();
  float tExit = std::numeric_limits<float>::infinity();
  for (int axis = 0; axis < 3; ++axis) {
    float half = std::fabs(size[axis]) * 0.5f;
    float lo = center[axis] - half, hi = center[axis] + half;
    if (d[axis] == 0) {
      if (o[axis] < lo || o[axis] > hi) return std::nullopt;  // parallel to this slab and outside it
      continue;
    }
    float t0 = (lo - o[axis]) / d[axis], t1 = (hi - o[axis]) / d[axis];
    if (t0 > t1) std::swap(t0, t1);
    tEnter = std::max(tEnter, t0);
    tExit = std::min(tExit, t1);
    if (tEnter > tExit) return std::nullopt;
  }
  if (tExit < 0) return std::nullopt;  // the box is behind the origin
  return std::max(tEnter, 0.0f);
}

}  // namespace vt
