// Rounding of 3-vectors to grid coordinates.
#include "pieces/Vector3Extensions.h"

#include <cmath>

namespace vt {

namespace {

// To the nearest integer, halves to the even one (the default floating-point rounding mode).
int RoundToInt(float f) { return static_cast<int>(std::nearbyint(f)); }

int RoundWithOffset(float value, int previous, float minOffset) {
  float d = value - static_cast<float>(previous);
  if (d > 0.5f) return RoundToInt(value - minOffset);
  if (d < -0.5f) return RoundToInt(value + minOffset);
  return RoundToInt(value);
}

}  // namespace

Vec3Int Vector3Extensions::RoundVector3ToInt(Vec3 v) {
  return {RoundToInt(v.x), RoundToInt(v.y), RoundToInt(v.z)};
}

Vec3Int Vector3Extensions::RoundVector3ToIntWithMinOffset(Vec3 v, Vec3Int prevTilePos, float minOffset) {
  return {RoundWithOffset(v.x, prevTilePos.x, minOffset), RoundToInt(v.y),
          RoundWithOffset(v.z, prevTilePos.z, minOffset)};
}

}  // namespace vt
