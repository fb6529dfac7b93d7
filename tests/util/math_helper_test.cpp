// The math helpers' formulas at the values where they are easy to get wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"
#include "util/MathHelper.h"

namespace vt {
namespace {

// Compares the helpers' results with values worked out by hand, mostly at boundaries: half turns,
// equal points, ties and empty lists. Angles are in degrees for the direction, clamping and
// rounding helpers, but in radians for the circle ones, where std::acos(0.f) is a quarter turn and
// std::acos(-1.f) a half. MoveInCircle depends on the frame time and the object search on a scene,
// so those tests create a Runtime first.
constexpr float kTol = 1e-4f;

TEST(MathHelper, AngleBetween) {
  // The angle is that of the direction from a to b, anticlockwise from +x. Straight left is 180,
  // not -180, and equal points give 0.
  struct Case {
    Vec2 a, b;
    float angle;
  } cases[] = {{{0, 0}, {1, 1}, 45}, {{0, 0}, {1, -1}, -45}, {{0, 0}, {-1, 0}, 180},  {{2, 3}, {2, 3}, 0},
               {{0, 0}, {0, 2}, 90}, {{1, 1}, {1, 0}, -90},  {{0, 0}, {-1, -1}, -135}};
  for (const Case& c : cases)
    EXPECT_NEAR(MathHelper::AngleBetween(c.a, c.b), c.angle, kTol) << c.b.x << "," << c.b.y;
  // Magnitude from x-y, sign from z.
  EXPECT_NEAR(MathHelper::AngleBetween3D({0, 0, 0}, {0, 1, -1}), -90, kTol);
  // In x-y the target is straight down, which alone would be -90; the positive z makes it 90.
  EXPECT_NEAR(MathHelper::AngleBetween3D({0, 0, 0}, {0, -1, 1}), 90, kTol);
}

TEST(MathHelper, AnglesNormalizedAndClamped) {
  for (auto [in, out] :
       {std::pair{-30.f, 330.f}, {720.f, 0.f}, {370.f, 10.f}, {0.f, 0.f}, {-360.f, 0.f}, {359.5f, 359.5f}})
    EXPECT_NEAR(MathHelper::NormalizeAngle(in), out, kTol) << in;
  EXPECT_FLOAT_EQ(MathHelper::ClampAngle(350, -10, 10), 350);  // the window moves one turn up
  // 170 is less than half a turn from the window's middle at 0, so the window stays and its upper
  // end is the answer.
  EXPECT_FLOAT_EQ(MathHelper::ClampAngle(170, -10, 10), 10);
  EXPECT_FLOAT_EQ(MathHelper::ClampAngle(180, -10, 10), 350);  // exactly half a turn: the window moves
  // The window moves one turn down to -370..-350, and -200 is clamped to its upper end.
  EXPECT_FLOAT_EQ(MathHelper::ClampAngle(-200, -10, 10), -350);
  EXPECT_FLOAT_EQ(MathHelper::ClampAngle(5, -10, 10), 5);
}

TEST(MathHelper, RoundRotation2D) {
  for (auto [z, expected] :
       {std::pair{44.f, 0.f}, {46.f, 90.f}, {300.f, 270.f}, {45.f, 90.f}, {350.f, 0.f}}) {
    // Rounds z to the nearest multiple of 90, with the halfway 45 going up. 350 rounds to 360,
    // which reads as 0.
    Quat r = MathHelper::RoundRotation2D(Quat::Euler(0, 0, z), 90);
    float got = MathHelper::NormalizeAngle(r.EulerAngles().z);
    // A zero angle may come back as 359.9999. The small shift carries it past 360, so fmod gives
    // about 0.0009 instead of a full turn.
    EXPECT_NEAR(std::fmod(got + 0.001f, 360.f), expected, 0.01f) << z;
  }
}

TEST(MathHelper, DirectionsAndCircles) {
  EXPECT_NEAR(MathHelper::Remap(5, 0, 10, 100, 200), 150, kTol);
  EXPECT_NEAR(MathHelper::Remap(-5, 0, 10, 0, 1), -0.5f, kTol);  // no clamping
  Vec3 d = MathHelper::DirectionTo({1, 1, 1}, {4, 5, 1});
  // The offset is (3, 4, 0) with length 5, hence 0.6 and 0.8.
  EXPECT_NEAR(d.x, 0.6f, kTol);
  EXPECT_NEAR(d.y, 0.8f, kTol);
  Vec3 left = MathHelper::PerpendicularVector2D({1, 2, 3}, true),
       right = MathHelper::PerpendicularVector2D({1, 2, 3}, false);
  // Left is (y, -x, 0) and right its opposite; z is dropped and the length is not normalized.
  EXPECT_EQ(left, (Vec3{2, -1, 0}));
  EXPECT_EQ(right, (Vec3{-2, 1, 0}));
  Vec3 turned = MathHelper::RotateDirectionByAngle({1, 0, 0}, 90);  // +x towards +y
  EXPECT_NEAR(turned.x, 0, kTol);
  EXPECT_NEAR(turned.y, 1, kTol);
  Quat look = MathHelper::LookAt2D({0, 1, 0}, {0, 0, 0});
  EXPECT_NEAR(std::fmod(look.EulerAngles().z + 0.01f, 360.f), 0.01f, 0.01f);
  EXPECT_NEAR(MathHelper::AngleOnCircle({1, 1}, {1, 2}), std::acos(0.f), kTol);
  // The 3D version works in the x-z plane, so the different heights 5 and 9 play no part.
  EXPECT_NEAR(MathHelper::AngleOnCircle3D({0, 5, 0}, {0, 9, 1}), std::acos(0.f), kTol);
  Vec3 p = MathHelper::PointOnCircle({1, 2, 3}, 0);
  // Unit radius: 1 + cos 0 = 2. The flat version clears z, the 3D one below clears y.
  EXPECT_EQ(p, (Vec3{2, 2, 0}));
  Vec3 q = MathHelper::PointOnCircle3D({1, 2, 3}, 0);
  EXPECT_EQ(q, (Vec3{2, 0, 3}));
  Vec3 m = MathHelper::MoveInCircleByAngle3D({0, 7, 0}, 0, std::acos(-1.f));
  EXPECT_NEAR(m.x, -1, kTol);
  EXPECT_EQ(m.y, 0);
  Vec3 r = MathHelper::RotateByAngle({0, 9, 5}, 0);  // length and y dropped
  EXPECT_NEAR(r.z, 1, kTol);
  EXPECT_EQ(r.y, 0);
}

TEST(MathHelper, MoveInCircleUsesTheFrameTime) {
  Runtime rt;
  // Half a second at pi radians per second is a quarter turn. From angle 0 on a radius of 2 around
  // (1, 1), that ends at (1, 3), or at (1, -1) clockwise.
  rt.Step(0.5);
  Vec3 ccw = MathHelper::MoveInCircle({1, 1, 9}, 2, 0, std::acos(-1.f), false);  // half a turn a second
  EXPECT_NEAR(ccw.x, 1, kTol);
  EXPECT_NEAR(ccw.y, 3, kTol);
  EXPECT_EQ(ccw.z, 0);
  Vec3 cw = MathHelper::MoveInCircle({1, 1, 9}, 2, 0, std::acos(-1.f), true);
  EXPECT_NEAR(cw.y, -1, kTol);
}

TEST(MathHelper, Closest) {
  Runtime rt;
  Scene& scene = rt.GetScene();
  GameObject* a = scene.CreateObject("a");
  GameObject* b = scene.CreateObject("b");
  GameObject* c = scene.CreateObject("c");
  a->GetTransform().SetPosition({3, 0, 0});
  b->GetTransform().SetPosition({1, 0, 0});
  c->GetTransform().SetPosition({-1, 0, 0});  // as near as b: the first in order wins
  EXPECT_EQ(MathHelper::GetClosest({0, 0, 0}, {a, b, c}, 10), b);
  EXPECT_EQ(MathHelper::GetClosest({0, 0, 0}, {a, c, b}, 10), c);
  EXPECT_EQ(MathHelper::GetClosest({0, 0, 0}, {a, b}, 1), nullptr);  // strictly nearer than the limit
  EXPECT_EQ(MathHelper::GetClosest({0, 0, 0}, std::vector<GameObject*>{}, 10), nullptr);
  // This form takes no limit; the two points at distance 1 tie, and the earlier one wins.
  EXPECT_EQ(MathHelper::GetClosest({0, 0, 0}, std::vector<Vec3>{{2, 0, 0}, {0, 1, 0}, {0, -1, 0}}),
            (Vec3{0, 1, 0}));
  Vec3 none = MathHelper::GetClosest({0, 0, 0}, std::vector<Vec3>{});
  // A point has no null value, so negative infinity in x marks an empty list.
  EXPECT_EQ(none.x, -std::numeric_limits<float>::infinity());
}

}  // namespace
}  // namespace vt
