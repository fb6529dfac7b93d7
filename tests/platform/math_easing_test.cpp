// Easing functions: exact end points, reference values, symmetry, names.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/math/Easing.h"

namespace vt {
namespace {

// Runs Evaluate over the whole Ease enumeration by casting 0 to kEaseCount - 1, so an ease added
// inside that range is picked up by the loops. The loops pin the end points and the approach to
// them, a table pins values inside the curves, and the symmetry test derives the Out and InOut
// curves from their In curve. The numbering of the enumerators is relied on: it must have no gaps,
// and from InSine on it must run in groups of three, In, Out, InOut.
Ease All(int i) { return static_cast<Ease>(i); }

TEST(Easing, EveryEaseStartsAtExactlyZeroAndEndsAtExactlyOne) {
  for (int i = 0; i < kEaseCount; ++i) {
    EXPECT_EQ(Evaluate(All(i), 0.0f), 0.0f) << EaseName(All(i));
    EXPECT_EQ(Evaluate(All(i), 1.0f), 1.0f) << EaseName(All(i));
    // Outside [0, 1] the ends hold; NaN is treated as the start.
    EXPECT_EQ(Evaluate(All(i), -0.5f), 0.0f) << EaseName(All(i));
    EXPECT_EQ(Evaluate(All(i), 7.0f), 1.0f) << EaseName(All(i));
    // NaN fails every ordered comparison, so a guard written as t <= 0 would let it through to the
    // formulas.
    EXPECT_EQ(Evaluate(All(i), std::nanf("")), 0.0f) << EaseName(All(i));
  }
  EXPECT_EQ(Evaluate(Ease::OutExpo, 1.0f), 1.0f);
}

TEST(Easing, EveryEaseIsContinuousNearItsEnds) {
  // A formula with a wrong constant jumps at the end points that Evaluate fixes. The expo eases jump
  // by 2^-10 by design; the circular ones are steep, hence the tiny step.
  for (int i = 0; i < kEaseCount; ++i) {
    // 2^-10 is about 0.00098, so 1e-3 would leave the expo eases almost no room.
    float tol =
        All(i) == Ease::OutExpo || All(i) == Ease::InOutExpo || All(i) == Ease::InExpo ? 2e-3f : 1e-3f;
    // OutCirc rises like sqrt(2t): about 0.00045 at t = 1e-7, but already 0.0045 at t = 1e-5.
    EXPECT_NEAR(Evaluate(All(i), 1e-7f), 0.0f, tol) << EaseName(All(i));
    // Floats just below 1 are about 6e-8 apart, so this argument stays below 1 and does not become
    // the fixed end point.
    EXPECT_NEAR(Evaluate(All(i), 1 - 1e-7f), 1.0f, tol) << EaseName(All(i));
  }
}

TEST(Easing, ReferenceValues) {
  // The circular points use the 0.6, 0.8, 1 triangle: InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2,
  // and InOutCirc at 0.3 is half of that. InBack below 0 and OutElastic at 1.25 show that results
  // must not be clamped to [0, 1].
  struct Case {
    Ease ease;
    float t, value;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.25f, 0.03125f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.25f, 0.015625f},
      {Ease::InSine, 0.5f, 0.29289322f},
      {Ease::OutSine, 0.5f, 0.70710678f},
      {Ease::InOutSine, 0.25f, 0.14644661f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::OutExpo, 0.1f, 0.5f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.6f, 0.2f},
      {Ease::OutCirc, 0.4f, 0.8f},
      {Ease::InOutCirc, 0.3f, 0.1f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.25f, -0.0996818f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutBounce, 0.2f, 0.3025f},
      {Ease::InOutBounce, 0.25f, 0.1171875f},
      {Ease::OutElastic, 0.1f, 1.25f},
      {Ease::InElastic, 0.9f, -0.25f},
      {Ease::InOutElastic, 0.5f, 0.5f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.value, 1e-5f) << EaseName(c.ease) << " at " << c.t;
}

TEST(Easing, OutIsInMirroredAndInOutIsPointSymmetric) {
  for (int first = static_cast<int>(Ease::InSine); first < kEaseCount; first += 3) {
    Ease in = All(first), out = All(first + 1), inOut = All(first + 2);
    for (float t : {0.1f, 0.25f, 0.4f, 0.5f, 0.7f, 0.95f}) {
      // For the quadratic pair this reads OutQuad(0.25) = 1 - InQuad(0.75) = 1 - 0.5625 = 0.4375.
      EXPECT_NEAR(Evaluate(out, t), 1 - Evaluate(in, 1 - t), 1e-5f) << EaseName(out) << " at " << t;
      EXPECT_NEAR(Evaluate(inOut, t), 1 - Evaluate(inOut, 1 - t), 1e-5f) << EaseName(inOut) << " at " << t;
    }
    EXPECT_NEAR(Evaluate(inOut, 0.5f), 0.5f, 1e-5f) << EaseName(inOut);
  }
}

TEST(Easing, MonotoneEasesNeverGoBack) {
  // Back, elastic and bounce eases do not belong in this list, because they turn back along the
  // way.
  for (Ease e : {Ease::Linear, Ease::InSine, Ease::OutQuad, Ease::InOutCubic, Ease::OutQuart, Ease::InQuint,
                 Ease::OutExpo, Ease::InOutExpo, Ease::InOutCirc}) {
    float last = 0;
    for (int i = 1; i <= 1000; ++i) {
      float v = Evaluate(e, i / 1000.0f);
      EXPECT_GE(v, last) << EaseName(e) << " at " << i / 1000.0f;
      last = v;
    }
  }
}

TEST(Easing, NamesRoundTripAndUnknownNamesAreRefused) {
  for (int i = 0; i < kEaseCount; ++i) {
    std::string name = EaseName(All(i));
    ASSERT_EQ(EaseFromName(name), All(i)) << name;
  }
  EXPECT_EQ(EaseFromName("OutExpo"), Ease::OutExpo);
  EXPECT_EQ(EaseFromName("InOutQuad"), Ease::InOutQuad);
  EXPECT_EQ(EaseFromName("Linear"), Ease::Linear);
  // "Unknown" must be refused although EaseName returns it, or an invalid ease would survive a
  // round trip.
  for (const char* bad : {"", "outexpo", "OutExpo ", "Expo", "InOut", "Unknown", "InOutBounceX"})
    EXPECT_FALSE(EaseFromName(bad).has_value()) << "'" << bad << "'";
  EXPECT_STREQ(EaseName(static_cast<Ease>(999)), "Unknown");
}

}  // namespace
}  // namespace vt
