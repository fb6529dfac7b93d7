// Quaternions: the z-x-y Euler convention, reading Euler angles back, rotating vectors and Slerp.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Quaternion.h"
#include "platform/math_near.h"

namespace vt {
namespace {

using test::Near;
using test::SameRotation;

TEST(Quaternion, RotatesAboutEachAxisByTheRightHandRule) {
  struct Case {
    Vec3 axis, in, out;
  } cases[] = {
      {Vec3::Forward(), Vec3::Right(), Vec3::Up()},  // +90 about z carries +x onto +y
      {Vec3::Right(), Vec3::Up(), Vec3::Forward()},  // +90 about x carries +y onto +z
      {Vec3::Up(), Vec3::Forward(), Vec3::Right()},  // +90 about y carries +z onto +x
      {Vec3::Up(), Vec3::Right(), {0, 0, -1}},       // and +x onto -z
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Near(Quat::AngleAxis(90, c.axis) * c.in, c.out));
    EXPECT_TRUE(Near(Quat::AngleAxis(90, c.axis * 5.0f) * c.in, c.out)) << "axis length must not matter";
  }
  EXPECT_TRUE(Near(Quat::Euler(0, 0, 90) * Vec3::Right(), Vec3::Up()));
}

TEST(Quaternion, EulerAppliesZThenXThenYAboutWorldAxes) {
  Vec3 samples[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.3f, -1.2f, 2.5f}};
  Vec3 angles[] = {{30, 45, 60}, {-20, 170, 300}, {80, 10, 200}, {90, 30, 40}, {270, 0, 15}};
  for (Vec3 e : angles) {
    Quat q = Quat::Euler(e);
    for (Vec3 v : samples) {
      Vec3 stepwise = Quat::AngleAxis(e.z, Vec3::Forward()) * v;
      stepwise = Quat::AngleAxis(e.x, Vec3::Right()) * stepwise;
      stepwise = Quat::AngleAxis(e.y, Vec3::Up()) * stepwise;
      EXPECT_TRUE(Near(q * v, stepwise)) << e.x << ", " << e.y << ", " << e.z;
    }
  }
}

TEST(Quaternion, TallRotationTurnsTheLidOntoATallBoard) {
  // 270 about z, then 0 about x, then 90 about y.
  Quat tall = Quat::Euler(0, 90, 270);
  EXPECT_TRUE(Near(tall * Vec3{1, 0, 0}, {0, -1, 0}));
  EXPECT_TRUE(Near(tall * Vec3{0, 1, 0}, {0, 0, -1}));
  EXPECT_TRUE(Near(tall * Vec3{0, 0, 1}, {1, 0, 0}));
  EXPECT_TRUE(Near(tall.EulerAngles(), {0, 90, 270}));
}

TEST(Quaternion, EulerAnglesRoundTripInTheRange0To360) {
  // Away from the gimbal poles, with x in [0, 90) or (270, 360), the angles come back as given.
  Vec3 cases[] = {{0, 0, 0},      {0, 0, 90},     {0, 0, 180},    {0, 0, 270},  {0, 90, 270},
                  {10, 20, 30},   {45, 135, 225}, {300, 10, 350}, {89, 1, 2},   {271, 359, 1},
                  {85, 200, 100}, {5, 0, 359.5f}, {0, 180, 0},    {30, 270, 90}};
  for (Vec3 e : cases) {
    Vec3 back = Quat::Euler(e).EulerAngles();
    EXPECT_TRUE(Near(back, e, 2e-3f)) << "from " << e.x << ", " << e.y << ", " << e.z;
  }
}

TEST(Quaternion, EulerAnglesWrapNegativeAndLargeAngles) {
  struct Case {
    Vec3 in, out;
  } cases[] = {
      {{0, 0, -90}, {0, 0, 270}}, {{0, 0, 360}, {0, 0, 0}},  {{0, 0, 450}, {0, 0, 90}},
      {{-30, 0, 0}, {330, 0, 0}}, {{0, -720, 0}, {0, 0, 0}}, {{0, 0, -1e-4f}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    Vec3 back = Quat::Euler(c.in).EulerAngles();
    EXPECT_TRUE(Near(back, c.out, 2e-3f)) << c.in.x << ", " << c.in.y << ", " << c.in.z;
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
  }
}

TEST(Quaternion, WholeAnglesReadBackWhole) {
  // The quarter turns of a piece must read back exactly, so that "z - 90" and comparisons stay exact.
  for (float z : {0.0f, 90.0f, 180.0f, 270.0f}) {
    Quat q = Quat::Euler(0, 0, z) * Quat::Euler(0, 0, 90) * Quat::Euler(0, 0, -90);
    EXPECT_EQ(q.EulerAngles().z, z);
    EXPECT_EQ(q.EulerAngles().x, 0.0f);
    EXPECT_EQ(q.EulerAngles().y, 0.0f);
  }
}

TEST(Quaternion, EulerAnglesOutsideTheXRangeGiveTheSameRotation) {
  // x in (90, 270) has another spelling with x in [0, 90] or [270, 360): any spelling is fine, the
  // rotation is what counts.
  Vec3 cases[] = {{180, 0, 0}, {120, 30, 40}, {200, 300, 10}, {135, 90, 270}};
  for (Vec3 e : cases) {
    Quat q = Quat::Euler(e);
    Vec3 back = q.EulerAngles();
    EXPECT_TRUE(back.x <= 90.001f || back.x >= 269.999f) << back.x;
    EXPECT_TRUE(SameRotation(Quat::Euler(back), q)) << e.x << ", " << e.y << ", " << e.z;
  }
}

TEST(Quaternion, GimbalLockAtXOf90And270PutsTheTurnOnY) {
  // With x at +-90 a turn about z and one about y are the same turn; it reads back on y with z = 0.
  struct Case {
    Vec3 in;
    Vec3 out;
  } cases[] = {
      {{90, 0, 0}, {90, 0, 0}},      {{90, 30, 0}, {90, 30, 0}},    {{90, 0, 30}, {90, 330, 0}},
      {{90, 50, 20}, {90, 30, 0}},   {{270, 0, 0}, {270, 0, 0}},    {{270, 0, 30}, {270, 30, 0}},
      {{270, 50, 20}, {270, 70, 0}}, {{-90, 10, 10}, {270, 20, 0}},
  };
  for (const Case& c : cases) {
    Quat q = Quat::Euler(c.in);
    Vec3 back = q.EulerAngles();
    EXPECT_TRUE(Near(back, c.out, 2e-2f)) << c.in.x << ", " << c.in.y << ", " << c.in.z;
    EXPECT_TRUE(SameRotation(Quat::Euler(back), q));
  }
}

TEST(Quaternion, NearTheGimbalPoleTheRotationStillRoundTrips) {
  for (float x : {89.5f, 89.9f, 89.99f, 90.01f, 269.9f, 270.1f})
    for (Vec3 yz : {Vec3{0, 40, 25}, Vec3{0, 300, 190}}) {
      Quat q = Quat::Euler(x, yz.y, yz.z);
      EXPECT_TRUE(SameRotation(Quat::Euler(q.EulerAngles()), q, 0.05f)) << x;
    }
}

TEST(Quaternion, InverseUndoesAndProductComposes) {
  Quat a = Quat::Euler(10, 70, 200), b = Quat::Euler(300, 20, 45);
  Vec3 v{0.5f, -2, 3};
  EXPECT_TRUE(Near(a.Inverse() * (a * v), v));
  EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
  EXPECT_TRUE(SameRotation(a * a.Inverse(), Quat::Identity()));
  EXPECT_TRUE(SameRotation(Quat{0, 0, 0, 0}.Normalized(), Quat::Identity())) << "zero quaternion";
}

TEST(Quaternion, SlerpTakesTheShortestWay) {
  Quat a = Quat::Euler(0, 0, 350), b = Quat::Euler(0, 0, 10);
  // Halfway between 350 and 10 is 0, not 180.
  EXPECT_TRUE(SameRotation(Slerp(a, b, 0.5f), Quat::Identity()));
  EXPECT_TRUE(SameRotation(Slerp(a, b, 0.25f), Quat::Euler(0, 0, 355)));
  // b spelled with the other sign is the same rotation and must give the same path.
  Quat negB{-b.x, -b.y, -b.z, -b.w};
  EXPECT_TRUE(SameRotation(Slerp(a, negB, 0.5f), Quat::Identity()));
  // End points, and constant angular speed on a 120 degree turn.
  Quat c = Quat::Euler(0, 0, 0), d = Quat::Euler(0, 120, 0);
  EXPECT_TRUE(SameRotation(Slerp(c, d, 0), c));
  EXPECT_TRUE(SameRotation(Slerp(c, d, 1), d));
  for (float t : {0.1f, 0.3f, 0.5f, 0.9f}) EXPECT_NEAR(AngleBetween(c, Slerp(c, d, t)), 120 * t, 0.01f);
  // Nearly equal rotations take the blended path without dividing by a vanishing sine.
  Quat e = Quat::Euler(0, 0, 0.01f);
  EXPECT_TRUE(SameRotation(Slerp(c, e, 0.5f), Quat::Euler(0, 0, 0.005f), 1e-3f));
}

TEST(Quaternion, AngleBetweenIgnoresSign) {
  Quat a = Quat::Euler(0, 0, 30), b = Quat::Euler(0, 0, 100);
  EXPECT_NEAR(AngleBetween(a, b), 70, 1e-3f);
  EXPECT_NEAR(AngleBetween(a, Quat{-a.x, -a.y, -a.z, -a.w}), 0, 1e-2f);
  EXPECT_NEAR(AngleBetween(Quat::Identity(), Quat::Euler(0, 0, 270)), 90, 1e-3f);
}

}  // namespace
}  // namespace vt
