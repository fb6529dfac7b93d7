// Colour science: CIEDE2000 against Sharma, Wu and Dalal's published pairs, Lab round trips, and the
// vision simulations' known behaviour (red and green fall together for a deuteranope, grey stays grey).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/math/ColorVision.h"

namespace vt {
namespace {

// Checks the colour maths against reference numbers and against properties that hold across
// colours. Colours enter as sRGB channels from 0 to 1, and SrgbToLab turns them into Lab, where
// lightness runs from 0 to 100 and DeltaE2000 measures distance. ShiftLightness and SimulateVision
// give sRGB back, and SeenDifference compares two sRGB colours as a given vision sees them.
TEST(ColorVision, DeltaE2000MatchesPublishedPairs) {
  struct Case {
    Vec3 a, b;
    float expected;
  };
  const Case cases[] = {
      {{50, 2.6772f, -79.7751f}, {50, 0, -82.7485f}, 2.0425f},
      {{50, 0, 0}, {50, -1, 2}, 2.3669f},
      {{50, 2.49f, -0.001f}, {50, -2.49f, 0.0009f}, 7.1792f},
      {{50, 2.5f, 0}, {73, 25, -18}, 27.1492f},
      {{60.2574f, -34.0099f, 36.2677f}, {60.4626f, -34.1751f, 39.4387f}, 1.2644f},
      {{2.0776f, 0.0795f, -1.135f}, {0.9033f, -0.0636f, -0.5514f}, 0.9082f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(DeltaE2000(c.a, c.b), c.expected, 1e-3f);
    // Swapping the colours flips the signs of the lightness, chroma and hue differences, which
    // must not change the distance.
    EXPECT_NEAR(DeltaE2000(c.b, c.a), c.expected, 1e-3f);
  }
  EXPECT_EQ(DeltaE2000({40, 10, 10}, {40, 10, 10}), 0.0f);
}

TEST(ColorVision, LabRoundTripsAndKnownPoints) {
  Vec3 white = SrgbToLab({1, 1, 1});
  EXPECT_NEAR(white.x, 100, 0.05f);
  EXPECT_NEAR(white.y, 0, 0.05f);
  EXPECT_NEAR(white.z, 0, 0.05f);
  Vec3 red = SrgbToLab({1, 0, 0});
  EXPECT_NEAR(red.x, 53.24f, 0.1f);
  EXPECT_NEAR(red.y, 80.09f, 0.2f);
  for (Vec3 c : {Vec3{0.86f, 0.1f, 0.14f}, Vec3{0.22f, 0.7f, 0.24f}, Vec3{0.07f, 0.07f, 0.09f}}) {
    Vec3 back = LabToSrgb(SrgbToLab(c));
    EXPECT_NEAR(back.x, c.x, 1e-3f);
    EXPECT_NEAR(back.y, c.y, 1e-3f);
    EXPECT_NEAR(back.z, c.z, 1e-3f);
  }
}

TEST(ColorVision, ShiftingLightnessKeepsTheHueWithinWhatSrgbShows) {
  for (Vec3 c : {Vec3{0.86f, 0.1f, 0.14f}, Vec3{0.1f, 0.2f, 0.95f}, Vec3{0.98f, 0.97f, 0.94f},
                 Vec3{0.07f, 0.07f, 0.09f}}) {
    for (float delta : {-30.0f, -10.0f, 10.0f, 30.0f}) {
      Vec3 from = SrgbToLab(c), to = SrgbToLab(ShiftLightness(c, delta));
      // The clamp matters at both ends: the near-white starts at about 97, so +30 stops at 100,
      // and the near-black at about 5, so -30 stops at 0.
      EXPECT_NEAR(to.x, std::clamp(from.x + delta, 0.0f, 100.0f), 0.3f);
      // Hue is the angle of (y, z), which tiny rounding errors can swing widely near grey, so it
      // is compared only where enough chroma is left on both sides.
      if (std::hypot(from.y, from.z) > 5 && std::hypot(to.y, to.z) > 2) {
        EXPECT_NEAR(std::atan2(to.z, to.y), std::atan2(from.z, from.y), 0.03f);
      }
    }
  }
}

TEST(ColorVision, SimulationsKeepGreyAndMergeTheRightPairs) {
  for (Vision v : kAllVisions) {
    Vec3 grey = SimulateVision({0.5f, 0.5f, 0.5f}, v);
    EXPECT_NEAR(grey.x, 0.5f, 0.01f) << VisionName(v);
    EXPECT_NEAR(grey.y, 0.5f, 0.01f) << VisionName(v);
    EXPECT_NEAR(grey.z, 0.5f, 0.01f) << VisionName(v);
    // Every vision's name has to parse back to the same vision; an unknown name gives an empty
    // optional.
    EXPECT_EQ(VisionFromName(VisionName(v)), v);
  }
  EXPECT_FALSE(VisionFromName("purple").has_value());
  // A red and a green of like lightness: far apart for most, close for red-green blindness.
  Vec3 red{0.7f, 0.35f, 0.1f}, green{0.45f, 0.45f, 0.1f};
  EXPECT_GT(SeenDifference(red, green, Vision::Normal), 15);
  EXPECT_LT(SeenDifference(red, green, Vision::Deuteranope), 10);
  EXPECT_LT(SeenDifference(red, green, Vision::Protanope), SeenDifference(red, green, Vision::Normal));
  // Blue against green is what a tritanope loses, not a deuteranope.
  Vec3 blue{0.2f, 0.55f, 0.75f}, teal{0.3f, 0.58f, 0.5f};
  EXPECT_LT(SeenDifference(blue, teal, Vision::Tritanope), SeenDifference(blue, teal, Vision::Deuteranope));
  Vec3 seen = SimulateVision({0.9f, 0.2f, 0.1f}, Vision::Greyscale);
  // Compared without a tolerance: the three channels must hold the very same value.
  EXPECT_EQ(seen.x, seen.y);
  EXPECT_EQ(seen.y, seen.z);
}

}  // namespace
}  // namespace vt
