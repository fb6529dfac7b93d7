// Authored easing curves: Hermite evaluation, clamping, factories and the checked JSON form.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/DataError.h"
#include "platform/math/AnimationCurve.h"

namespace vt {
namespace {

using nlohmann::json;

// Takes AnimationCurve from construction through evaluation to its JSON form. A Keyframe lists
// time, value, in tangent and out tangent. Between two keys the curve leaves the left one by its
// out tangent and meets the right one by its in tangent; outside the range it holds the nearer end
// key's value, and with no keys it gives 0. ReadCurve checks parsed JSON and throws a DataError
// that names the file and place.
TEST(AnimationCurve, EmptyAndSingleKeyCurves) {
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
  AnimationCurve one({{2, 7, 5, 5}});
  for (float t : {-10.0f, 2.0f, 3.0f, 100.0f}) EXPECT_EQ(one.Evaluate(t), 7.0f);
}

TEST(AnimationCurve, HitsEveryKeyAndClampsOutsideTheRange) {
  AnimationCurve c({{0, 1, 0, 3}, {0.5f, 4, -1, 2}, {2, -2, 0.5f, 0}});
  EXPECT_FLOAT_EQ(c.Evaluate(0), 1);
  EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 4);
  EXPECT_FLOAT_EQ(c.Evaluate(2), -2);
  EXPECT_FLOAT_EQ(c.Evaluate(-5), 1);
  EXPECT_FLOAT_EQ(c.Evaluate(9), -2);
  // A NaN time gives the first key's value instead of passing NaN on to the caller.
  EXPECT_FLOAT_EQ(c.Evaluate(std::nanf("")), 1);
}

TEST(AnimationCurve, TangentsAreSlopesPerUnitOfTime) {
  // A cubic is reproduced exactly when the keys carry its values and derivatives, whatever the spacing.
  auto f = [](float t) { return 0.5f * t * t * t - t * t + 2 * t + 1; };
  auto df = [](float t) { return 1.5f * t * t - 2 * t + 2; };
  std::vector<Keyframe> keys;
  // The segments are 1.5 and 2.5 long, so a tangent not scaled by its segment's length would miss
  // the cubic.
  for (float t : {-1.0f, 0.5f, 3.0f}) keys.push_back({t, f(t), df(t), df(t)});
  AnimationCurve c(keys);
  for (float t = -1; t <= 3; t += 0.125f) EXPECT_NEAR(c.Evaluate(t), f(t), 1e-4f) << t;
}

TEST(AnimationCurve, SlopeJustAfterAKeyIsItsOutTangentAndJustBeforeItsInTangent) {
  AnimationCurve c({{0, 0, 0, 4}, {2, 1, -3, 0}});
  // These keys work out to 4t - 1.75t^2, so a step of 0.001 misses the true slope by only 0.00175,
  // well within the 0.02 allowed.
  float h = 1e-3f;
  EXPECT_NEAR((c.Evaluate(h) - c.Evaluate(0)) / h, 4, 0.02f);
  EXPECT_NEAR((c.Evaluate(2) - c.Evaluate(2 - h)) / h, -3, 0.02f);
}

TEST(AnimationCurve, FactoriesAndInfiniteTangents) {
  AnimationCurve lin = AnimationCurve::Linear(1, 10, 3, 20);
  for (float t : {1.0f, 1.5f, 2.0f, 2.9f}) EXPECT_NEAR(lin.Evaluate(t), 10 + 5 * (t - 1), 1e-4f);
  AnimationCurve ease = AnimationCurve::EaseInOut();
  EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
  EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);  // 3s^2 - 2s^3
  EXPECT_LT(ease.Evaluate(0.01f), 0.01f) << "starts flat";
  float inf = std::numeric_limits<float>::infinity();
  // An infinite out tangent makes the segment a step: it holds 1 right up to time 1, where the
  // next key's 5 takes over.
  AnimationCurve step({{0, 1, 0, inf}, {1, 5, 0, 0}});
  EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
  EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurve, KeysAreKeptInTimeOrder) {
  // The constructor sorts keys given out of order, whereas ReadCurve refuses them in a file.
  AnimationCurve c({{1, 10, 0, 0}, {0, 0, 0, 0}});
  EXPECT_EQ(c.Keys().front().time, 0);
  c.AddKey({0.5f, 3, 0, 0});
  ASSERT_EQ(c.Keys().size(), 3u);
  EXPECT_EQ(c.Keys()[1].value, 3);
  EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 3);
}

TEST(AnimationCurve, ReadsTheAuthoredForm) {
  json j = json::parse(R"({"keys": [{"time": 0, "value": 0, "in": 0, "out": 2},
                                     {"time": 1, "value": 1, "in": 0.5}]})");
  AnimationCurve c = ReadCurve(j, "gameplay.json", "/WinCurve");
  ASSERT_EQ(c.Keys().size(), 2u);
  EXPECT_EQ(c.Keys()[0], (Keyframe{0, 0, 0, 2}));
  EXPECT_EQ(c.Keys()[1], (Keyframe{1, 1, 0.5f, 0})) << "a missing tangent is flat";
  EXPECT_EQ(j.get<AnimationCurve>(), c);
  json back = c;
  EXPECT_EQ(back.get<AnimationCurve>(), c);
  // An empty key list is valid, but leaving "keys" out is an error.
  EXPECT_EQ(ReadCurve(json::parse(R"({"keys": []})"), "f", "").Evaluate(3), 0.0f);
}

TEST(AnimationCurve, MalformedCurvesNameTheFileAndThePlace) {
  // The place is a JSON pointer that begins with the prefix given to ReadCurve and counts keys
  // from 0. A slash inside a member name is written ~1, so "a/b" in the first key ends in
  // keys/0/a~1b. Unknown members are refused, 1e300 fails because it does not fit a float, and
  // times must strictly increase, so a repeated time is blamed on the second key.
  struct Case {
    const char* text;
    const char* place;
  } cases[] = {
      {R"([1, 2])", "/BoxEnters"},
      {R"({})", "/BoxEnters/keys"},
      {R"({"keys": {"time": 0}})", "/BoxEnters/keys"},
      {R"({"keys": [], "wrap": "loop"})", "/BoxEnters/wrap"},
      {R"({"keys": [{"time": 0, "value": 0}, 3]})", "/BoxEnters/keys/1"},
      {R"({"keys": [{"value": 0}]})", "/BoxEnters/keys/0/time"},
      {R"({"keys": [{"time": 0}]})", "/BoxEnters/keys/0/value"},
      {R"({"keys": [{"time": "0", "value": 0}]})", "/BoxEnters/keys/0/time"},
      {R"({"keys": [{"time": 0, "value": true}]})", "/BoxEnters/keys/0/value"},
      {R"({"keys": [{"time": 0, "value": 0, "out": null}]})", "/BoxEnters/keys/0/out"},
      {R"({"keys": [{"time": 0, "value": 0, "inTangent": 1}]})", "/BoxEnters/keys/0/inTangent"},
      {R"({"keys": [{"time": 0, "value": 0, "a/b": 1}]})", "/BoxEnters/keys/0/a~1b"},
      {R"({"keys": [{"time": 0, "value": 1e300}]})", "/BoxEnters/keys/0/value"},
      {R"({"keys": [{"time": 1, "value": 0}, {"time": 0.5, "value": 1}]})", "/BoxEnters/keys/1/time"},
      {R"({"keys": [{"time": 1, "value": 0}, {"time": 1, "value": 1}]})", "/BoxEnters/keys/1/time"},
  };
  for (const Case& c : cases) {
    try {
      ReadCurve(json::parse(c.text), "gameplay.json", "/BoxEnters");
      // Reached only if ReadCurve did not throw; it records the failure and lets the remaining
      // cases run.
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const DataError& e) {
      EXPECT_EQ(e.File(), "gameplay.json") << c.text;
      EXPECT_EQ(e.Place(), c.place) << c.text;
      EXPECT_FALSE(e.Expected().empty());
    }
  }
  // The plain JSON conversion is given no file or place, yet it must fail with the same exception
  // type.
  EXPECT_THROW(json::parse(R"({"keys": 5})").get<AnimationCurve>(), DataError);
}

}  // namespace
}  // namespace vt
