// A half-line from an origin along a direction (normalized by whoever casts it).
#pragma once

#include "platform/math/Vector.h"

namespace vt {

struct Ray {
  Vec3 origin;
  Vec3 direction;

  constexpr Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace vt
