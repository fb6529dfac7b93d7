// Rounding of 3-vectors to grid coordinates, with and without the minimum offset.
#include <gtest/gtest.h>

#include "pieces/Vector3Extensions.h"

namespace vt {
namespace {

TEST(Vector3Extensions, RoundsEachComponentHalvesToEven) {
  struct Case {
    Vec3 v;
    Vec3Int want;
  };
  const Case cases[] = {{{0.5f, 1.5f, 2.5f}, {0, 2, 2}},
                        {{-0.5f, -1.5f, 0.49f}, {0, -2, 0}},
                        {{3.51f, -2.6f, 7.0f}, {4, -3, 7}}};
  for (const Case& c : cases) EXPECT_EQ(Vector3Extensions::RoundVector3ToInt(c.v), c.want);
}

TEST(Vector3Extensions, MinOffsetKeepsXAndZOnTheirTileLonger) {
  struct Case {
    Vec3 v;
    Vec3Int prev;
    float minOffset;
    Vec3Int want;
  };
  const Case cases[] = {
      {{0.6f, 0.5f, 0}, {0, 0, 0}, 0.2f, {0, 0, 0}},   // x 0.6 - 0.2 rounds to 0; y halves to even
      {{0.75f, 1.5f, 0}, {0, 0, 0}, 0.2f, {1, 2, 0}},  // x 0.55 rounds to 1
      {{-0.6f, 0, 0}, {0, 0, 0}, 0.2f, {0, 0, 0}},     // the other way: -0.6 + 0.2
      {{-0.75f, 0, 0}, {0, 0, 0}, 0.2f, {-1, 0, 0}},
      {{0.4f, 0.6f, 0.65f}, {0, 0, 0}, 0.2f, {0, 1, 0}},  // y has no offset; z follows the x rule
      {{-0.7f, 0, 0}, {-1, 0, 0}, 0.2f, {-1, 0, 0}},      // within 0.5 of the previous tile: plain rounding
  };
  for (const Case& c : cases)
    EXPECT_EQ(Vector3Extensions::RoundVector3ToIntWithMinOffset(c.v, c.prev, c.minOffset), c.want)
        << c.v.x << "," << c.v.y << "," << c.v.z;
}

}  // namespace
}  // namespace vt
