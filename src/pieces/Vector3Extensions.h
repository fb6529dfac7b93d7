// Rounding of 3-vectors to grid coordinates (halves go to the even integer).
#pragma once

#include "platform/math/Vector.h"

namespace vt {

class Vector3Extensions {
 public:
  // Each component rounded.
  static Vec3Int RoundVector3ToInt(Vec3 v);
  // x and z leave prevTilePos only once they are more than 0.5 + minOffset away from it; y is rounded
  // plainly.
  static Vec3Int RoundVector3ToIntWithMinOffset(Vec3 v, Vec3Int prevTilePos, float minOffset);
};

}  // namespace vt
