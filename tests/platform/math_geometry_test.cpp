// Ray against box colliders: distances, orientation, scale, inside starts and misses.
#include <gtest/gtest.h>

#include "platform/math/Geometry.h"
#include "platform/math_near.h"

namespace vt {
namespace {

using test::Near;

// Passes IntersectRayBox a ray in world space, a world-from-local matrix and a box centre and size
// in local units, then checks the optional distance it returns. Empty means a miss and zero means
// the ray starts inside the box. Expected distances are worked out by hand, except for the skewed
// box, whose hit point is mapped back into local space and tested against the faces there.
TEST(RayBox, HitsAnAxisAlignedUnitBoxAtItsNearFace) {
  Ray ray{{0, 0, -10}, {0, 0, 1}};
  auto hit = IntersectRayBox(ray, Mat4::Identity(), {}, {1, 1, 1});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(*hit, 9.5f, 1e-5f);
  EXPECT_TRUE(Near(ray.GetPoint(*hit), {0, 0, -0.5f}));
}

TEST(RayBox, DistanceIsAlongTheNormalizedDirection) {
  // The directions differ in length by a factor of 10000. Were the result a multiple of the raw
  // direction, it would be 950 for slow and 0.095 for fast.
  Ray slow{{0, 0, -10}, {0, 0, 0.01f}};
  Ray fast{{0, 0, -10}, {0, 0, 100}};
  EXPECT_NEAR(*IntersectRayBox(slow, Mat4::Identity(), {}, {1, 1, 1}), 9.5f, 1e-4f);
  EXPECT_NEAR(*IntersectRayBox(fast, Mat4::Identity(), {}, {1, 1, 1}), 9.5f, 1e-4f);
}

TEST(RayBox, HonoursTheObjectsPoseAndTheColliderCentreAndSize) {
  struct Case {
    const char* what;
    Mat4 worldFromLocal;
    // In local units, so the matrix scales both: centre 1 and size 1 under a z scale of 2 put the
    // near face at 2 - 1 = 1, which is 11 from a ray starting at -10. Under -2 the faces land at
    // -3 and -1, giving 7.
    Vec3 center, size;
    Ray ray;
    std::optional<float> distance;
  } cases[] = {
      {"moved", Mat4::Translate({3, 0, 0}), {}, {1, 1, 1}, {{3, 0, -10}, {0, 0, 1}}, 9.5f},
      {"moved away", Mat4::Translate({3, 0, 0}), {}, {1, 1, 1}, {{0, 0, -10}, {0, 0, 1}}, std::nullopt},
      {"scaled", Mat4::Scale({1, 1, 4}), {}, {1, 1, 1}, {{0, 0, -10}, {0, 0, 1}}, 8.0f},
      {"collider centre", Mat4::Identity(), {0, 0, 2}, {1, 1, 1}, {{0, 0, -10}, {0, 0, 1}}, 11.5f},
      {"collider centre is scaled",
       Mat4::Scale({1, 1, 2}),
       {0, 0, 1},
       {1, 1, 1},
       {{0, 0, -10}, {0, 0, 1}},
       11.0f},
      // Turned 45 about y the unit box shows an edge to the ray: it enters at sqrt(0.5) before the centre.
      {"rotated",
       Mat4::FromQuat(Quat::Euler(0, 45, 0)),
       {},
       {1, 1, 1},
       {{0, 0, -10}, {0, 0, 1}},
       10.0f - std::sqrt(0.5f)},
      // A long thin box turned 90 about z lies along y.
      {"rotated thin box, hit",
       Mat4::TRS({}, Quat::Euler(0, 0, 90), {4, 0.2f, 1}),
       {},
       {1, 1, 1},
       {{0, 1.9f, -10}, {0, 0, 1}},
       9.5f},
      {"rotated thin box, miss",
       Mat4::TRS({}, Quat::Euler(0, 0, 90), {4, 0.2f, 1}),
       {},
       {1, 1, 1},
       {{1.9f, 0, -10}, {0, 0, 1}},
       std::nullopt},
      {"behind the origin", Mat4::Identity(), {}, {1, 1, 1}, {{0, 0, 10}, {0, 0, 1}}, std::nullopt},
      {"origin inside", Mat4::Identity(), {}, {2, 2, 2}, {{0.5f, 0.5f, 0.5f}, {1, 0, 0}}, 0.0f},
      {"parallel inside a slab", Mat4::Identity(), {}, {1, 1, 1}, {{0.2f, -5, 0.4f}, {0, 1, 0}}, 4.5f},
      {"parallel outside a slab", Mat4::Identity(), {}, {1, 1, 1}, {{0.6f, -5, 0}, {0, 1, 0}}, std::nullopt},
      {"diagonal", Mat4::Identity(), {}, {2, 2, 2}, {{-5, -5, 0}, {1, 1, 0}}, std::sqrt(32.0f)},
      {"zero direction", Mat4::Identity(), {}, {1, 1, 1}, {{0, 0, -10}, {0, 0, 0}}, std::nullopt},
      {"squashed to nothing", Mat4::Scale({1, 0, 1}), {}, {1, 1, 1}, {{0, 0, -10}, {0, 0, 1}}, std::nullopt},
      {"negative scale mirrors",
       Mat4::Scale({-1, 1, -2}),
       {0, 0, 1},
       {1, 1, 1},
       {{0, 0, -10}, {0, 0, 1}},
       7.0f},
  };
  for (const Case& c : cases) {
    auto hit = IntersectRayBox(c.ray, c.worldFromLocal, c.center, c.size);
    // ASSERT leaves the test on a mismatch, so below this line a hit implies that c.distance holds
    // a value.
    ASSERT_EQ(hit.has_value(), c.distance.has_value()) << c.what;
    if (hit) {
      EXPECT_NEAR(*hit, *c.distance, 1e-4f) << c.what;
    }
  }
}

TEST(RayBox, HitPointLiesOnTheSurfaceOfASkewedBox) {
  // A rotated child under a non-uniformly scaled parent is sheared; the entry point must lie on a face.
  Mat4 parent = Mat4::TRS({1, 2, 3}, Quat::Identity(), {3, 1, 1});
  Mat4 child = Mat4::TRS({0, 0, 0}, Quat::Euler(0, 0, 30), {1, 1, 1});
  // The child's turn applies first and the parent's x scale of 3 after it, which is what skews the
  // box.
  Mat4 world = parent * child;
  Vec3 center{0.1f, 0, 0}, size{1, 1, 1};
  Ray ray{{1, 2, -20}, Vec3{0.05f, 0.02f, 1}.Normalized()};
  auto hit = IntersectRayBox(ray, world, center, size);
  ASSERT_TRUE(hit);
  // In local space the box reaches 0.5 from its centre on each axis whatever the shear, so the
  // largest coordinate is 0.5 on the surface and more outside.
  Vec3 local = world.Inverse().TransformPoint(ray.GetPoint(*hit)) - center;
  float maxAbs = std::max({std::fabs(local.x), std::fabs(local.y), std::fabs(local.z)});
  EXPECT_NEAR(maxAbs, 0.5f, 1e-4f);
  // A little before the hit the ray is still outside.
  Vec3 before = world.Inverse().TransformPoint(ray.GetPoint(*hit - 0.01f)) - center;
  // The exit face would also pass the 0.5 check, but a step back from it lands inside, so this
  // tells entry from exit.
  EXPECT_GT(std::max({std::fabs(before.x), std::fabs(before.y), std::fabs(before.z)}), 0.5f);
}

}  // namespace
}  // namespace vt
