// The global random generator: the same numbers for a seed, and distributions that keep their bounds.
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <random>

namespace vt {
namespace {

// Twenty rounds of six numbers, 120 in all, go into one list of doubles. All the calls draw from
// the same global generator, so their order is part of the result. A float converts to double
// exactly, which lets whole lists be compared with ==.
std::vector<double> DrawMix() {
  std::vector<double> out;
  for (int i = 0; i < 20; ++i) {
    out.push_back(Random::Range(0, 10));
    out.push_back(Random::Range(-2.5f, 2.5f));
    out.push_back(Random::Value());
    Vec3 p = Random::InsideUnitSphere();
    out.insert(out.end(), {p.x, p.y, p.z});
  }
  return out;
}

TEST(Random, SameSeedGivesTheSameSequenceAndAnotherSeedAnother) {
  Random::Seed(42);
  std::vector<double> first = DrawMix();
  Random::Seed(42);
  // Reseeding has to reset everything the first mix left behind, because any leftover state would
  // shift these 120 numbers.
  EXPECT_EQ(DrawMix(), first);
  Random::Seed(43);
  EXPECT_NE(DrawMix(), first);
}

TEST(Random, DrawsComeFromTheStandardMersenneTwister) {
  // mt19937's output is fixed by the C++ standard, so this pins the raw stream on every platform.
  Random::Seed(7);
  std::mt19937 reference(7);
  // A thousand draws run past mt19937's state of 624 words, so the refill of that state is
  // compared too. NextBits must use up exactly one output per call to stay in step.
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(Random::NextBits(), reference());
}

TEST(Random, KnownValuesForASeed) {
  // Recorded once; a change here changes every seeded replay.
  Random::Seed(2024);
  std::vector<int> ints;
  for (int i = 0; i < 8; ++i) ints.push_back(Random::Range(0, 100));
  // Seeding again rewinds the stream, so the floats also begin at the first draw and do not depend
  // on how many draws the integers took.
  Random::Seed(2024);
  std::vector<float> floats;
  for (int i = 0; i < 3; ++i) floats.push_back(Random::Value());
  EXPECT_EQ(ints, (std::vector<int>{12, 50, 84, 60, 23, 80, 50, 71}));
  EXPECT_EQ(floats, (std::vector<float>{0.588014543f, 0.757153392f, 0.699108779f}));
}

TEST(Random, IntegerRangeCoversExactlyItsValues) {
  Random::Seed(1);
  struct Case {
    int min, max, lowest, highest;
  };
  // The upper bound is left out: 0..6 gives 0 to 5. With the bounds reversed the first is still
  // included and the second not, so 4..1 gives 4, 3 and 2.
  for (Case c : {Case{0, 6, 0, 5}, Case{-3, 2, -3, 1}, Case{5, 6, 5, 5}, Case{4, 1, 2, 4}}) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
    std::map<int, int> counts;
    const int draws = 6000;
    for (int i = 0; i < draws; ++i) counts[Random::Range(c.min, c.max)]++;
    EXPECT_EQ(counts.begin()->first, c.lowest);
    EXPECT_EQ(counts.rbegin()->first, c.highest);
    // For 0..6 there are 6 values, so about 1000 of the 6000 draws should fall on each, give or
    // take 150. The map is sorted by key, which makes its two ends the lowest and highest value
    // drawn.
    const int values = c.highest - c.lowest + 1;
    EXPECT_EQ(static_cast<int>(counts.size()), values);
    for (auto [value, count] : counts) EXPECT_NEAR(count, draws / values, draws / values * 0.15) << value;
  }
  EXPECT_EQ(Random::Range(3, 3), 3);
  for (int i = 0; i < 100; ++i) {
    // The distance from INT_MIN to INT_MAX does not fit in an int, so this covers a width that
    // must be worked out in a wider or unsigned type.
    int wide = Random::Range(INT_MIN, INT_MAX);
    EXPECT_LT(wide, INT_MAX);
  }
}

TEST(Random, FloatsStayWithinTheirInclusiveBounds) {
  Random::Seed(9);
  double sum = 0;
  for (int i = 0; i < 10000; ++i) {
    float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
    float r = Random::Range(2.0f, -1.0f);  // bounds in either order
    ASSERT_GE(r, -1.0f);
    ASSERT_LE(r, 2.0f);
  }
  EXPECT_NEAR(sum / 10000, 0.5, 0.02);
  EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
}

TEST(Random, InsideUnitSphereFillsTheBallUniformly) {
  Random::Seed(3);
  const int draws = 20000;
  int inner = 0;  // inside radius 0.5, an eighth of the volume
  Vec3 mean;
  for (int i = 0; i < draws; ++i) {
    Vec3 p = Random::InsideUnitSphere();
    ASSERT_LE(p.SqrLength(), 1.0f);
    if (p.SqrLength() < 0.25f) ++inner;
    mean += p / draws;
  }
  // Volume grows with the cube of the radius, and 0.5 cubed is 0.125. Picking the radius evenly
  // instead would put half the points in the inner ball. The mean near zero then rules out a lean
  // to one side.
  EXPECT_NEAR(inner / double(draws), 0.125, 0.01);
  EXPECT_LT(mean.Length(), 0.02f);
}

}  // namespace
}  // namespace vt
