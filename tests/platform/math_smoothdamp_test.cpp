// SmoothDamp: convergence, the critically damped step, the speed limit and the overshoot clamp.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/SmoothDamp.h"
#include "platform/math_near.h"

namespace vt {
namespace {

using test::Near;

TEST(SmoothDamp, FirstStepFollowsThePublishedFormula) {
  // smoothTime 0.3, dt 0.1 from 0 towards 10 at rest: omega = 6.667, x = 0.6667.
  float v = 0;
  float out = SmoothDamp(0.0f, 10.0f, v, 0.3f, kUnlimitedSpeed, 0.1f);
  double omega = 2 / 0.3, x = omega * 0.1;
  double e = 1 / (1 + x + 0.48 * x * x + 0.235 * x * x * x);
  double change = -10, temp = omega * change * 0.1;
  EXPECT_NEAR(out, 10 + (change + temp) * e, 1e-4);
  EXPECT_NEAR(v, -omega * temp * e, 1e-3);
  EXPECT_GT(v, 0);
}

TEST(SmoothDamp, ReachesTheTargetWithoutOvershootingAndAtAFrameRateIndependentPace) {
  for (float dt : {1.0f / 30, 1.0f / 60, 1.0f / 144}) {
    float x = 0, v = 0;
    float atSmoothTime = 0;
    int steps = static_cast<int>(std::lround(2.0 / dt));
    for (int i = 1; i <= steps; ++i) {
      x = SmoothDamp(x, 1.0f, v, 0.2f, kUnlimitedSpeed, dt);
      EXPECT_LE(x, 1.0f);
      if (i == static_cast<int>(std::lround(0.2 / dt))) atSmoothTime = x;
    }
    EXPECT_NEAR(x, 1.0f, 1e-4f);
    // Critically damped with omega = 2 / smoothTime: after smoothTime, 1 - 3 e^-2 = 0.594 of the way.
    EXPECT_NEAR(atSmoothTime, 1 - 3 * std::exp(-2.0f), 0.02f) << "dt " << dt;
  }
}

TEST(SmoothDamp, MaxSpeedLimitsTheStep) {
  float x = 0, v = 0;
  for (int i = 0; i < 10; ++i) {
    float before = x;
    x = SmoothDamp(x, 100.0f, v, 0.1f, 5.0f, 0.1f);
    EXPECT_LE(x - before, 5.0f * 0.1f + 1e-4f);
  }
  Vec3 p{}, pv{};
  Vec3 next = SmoothDamp(p, Vec3{100, 100, 0}, pv, 0.1f, 5.0f, 0.1f);
  EXPECT_LE(next.Length(), 0.5f + 1e-4f);
  EXPECT_NEAR(next.x, next.y, 1e-5f) << "the limit keeps the direction";
}

TEST(SmoothDamp, LargeStepsStopOnTheTargetInsteadOfPassingIt) {
  float v = 50;  // already rushing towards the target
  float x = SmoothDamp(0.0f, 1.0f, v, 0.1f, kUnlimitedSpeed, 1.0f);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(v, 0.0f);
  Vec3 pv{0, -50, 0};
  Vec3 p = SmoothDamp(Vec3{0, 1, 0}, Vec3{}, pv, 0.1f, kUnlimitedSpeed, 1.0f);
  EXPECT_EQ(p, Vec3{});
  EXPECT_EQ(pv, Vec3{});
}

TEST(SmoothDamp, VectorMatchesTheFloatVersionOnAnAxis) {
  float x = 2, v = 0;
  Vec3 p{0, 2, 0}, pv{};
  for (int i = 0; i < 20; ++i) {
    x = SmoothDamp(x, -3.0f, v, 0.25f, kUnlimitedSpeed, 0.02f);
    p = SmoothDamp(p, Vec3{0, -3, 0}, pv, 0.25f, kUnlimitedSpeed, 0.02f);
    EXPECT_NEAR(p.y, x, 1e-5f);
    EXPECT_EQ(p.x, 0);
  }
}

TEST(SmoothDamp, DegenerateTimesAreSafe) {
  float v = 3;
  EXPECT_EQ(SmoothDamp(1.0f, 5.0f, v, 0.2f, kUnlimitedSpeed, 0.0f), 1.0f) << "a paused frame";
  EXPECT_EQ(v, 3.0f);
  Vec3 pv{};
  EXPECT_EQ(SmoothDamp(Vec3{1, 1, 1}, Vec3{1, 1, 1}, pv, 0.2f, kUnlimitedSpeed, 0.0f), (Vec3{1, 1, 1}));
  // A zero smooth time is treated as a tiny one: essentially a jump, still finite.
  float w = 0;
  float x = SmoothDamp(0.0f, 1.0f, w, 0.0f, kUnlimitedSpeed, 0.016f);
  EXPECT_TRUE(std::isfinite(x) && std::isfinite(w));
  EXPECT_NEAR(x, 1.0f, 1e-3f);
  // Sitting on the target stays there.
  Vec3 still = SmoothDamp(Vec3{2, 3, 4}, Vec3{2, 3, 4}, pv, 0.2f, kUnlimitedSpeed, 0.016f);
  EXPECT_TRUE(Near(still, {2, 3, 4}, 1e-6f));
}

}  // namespace
}  // namespace vt
