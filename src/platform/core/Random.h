// The game's one global random generator: seedable, and the same sequence for a seed on every platform.
#pragma once

#include <cstdint>

#include "platform/math/Vector.h"

namespace vt {

// A Mersenne Twister (std::mt19937) with distributions written here, because the standard library's
// distributions differ between implementations. Until seeded it starts from mt19937's default seed.
class Random {
 public:
  static void Seed(uint32_t seed);

  // An integer in [minInclusive, maxExclusive); minInclusive when the two are equal. When
  // minInclusive > maxExclusive the result lies in (maxExclusive, minInclusive].
  static int Range(int minInclusive, int maxExclusive);
  // A float in [min, max], both ends included (the order of the bounds does not matter).
  static float Range(float min, float max);
  // A float in [0, 1], both ends included.
  static float Value();
  // A point uniformly distributed in the ball of radius 1.
  static Vec3 InsideUnitSphere();

  // The raw 32-bit draw the distributions are built on.
  static uint32_t NextBits();
};

}  // namespace vt
