// Keyframed curves: evaluation and the JSON form checked at load.
#include "platform/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/DataError.h"

namespace vt {
namespace {
// Keeps keyframes in time order, interpolates between them and converts them to and from JSON. The
// constructor and AddKey both order keys by this comparison, because Evaluate finds its segment by
// binary search. ReadCurve checks the whole structure before it builds a curve, and from_json goes
// through it, so both entries apply the same checks.
bool Earlier(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// A member name as one JSON pointer step ("~" and "/" escaped).
std::string Step(const std::string& name) {
  std::string r = "/";
  // Each source character is replaced once, so an inserted '~' is not escaped again: "a/b" becomes
  // "/a~1b".
  for (char c : name) r += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
  return r;
}

float ReadNumber(const nlohmann::json& k, const char* name, const std::string& file, const std::string& at) {
  // The 0 serves the optional tangents; ReadCurve has already made sure that time and value are
  // present.
  if (!k.contains(name)) return 0;
  float v = k[name].get<float>();
  // A JSON number such as 1e39 is finite as a double but too large for a float.
  if (!std::isfinite(v)) throw DataError(file, at + "/" + name, "a number within float range");
  return v;
}
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // Two inner keys at one time make a jump: Evaluate uses the earlier one before that time and the
  // later one from it on.
  std::stable_sort(keys_.begin(), keys_.end(), Earlier);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  float span = timeEnd - timeStart;
  // With both tangents equal to the slope the cubic reduces to a straight line; from (0, 0) to (2,
  // 1) the slope is 0.5. A zero span gets slope 0 to avoid the division.
  float slope = span != 0 ? (valueEnd - valueStart) / span : 0;
  return AnimationCurve({{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  return AnimationCurve({{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}});
}

void AnimationCurve::AddKey(Keyframe key) {
  keys_.insert(std::upper_bound(keys_.begin(), keys_.end(), key, Earlier), key);
}

float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0;
  if (!(t > keys_.front().time)) return keys_.front().value;  // NaN lands here too
  if (t >= keys_.back().time) return keys_.back().value;
  // The segment [a, b] with a.time <= t < b.time.
  auto next =
      std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  // The two returns above leave t strictly between the first and last times, so next is neither
  // begin() nor end() and both neighbours exist.
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  float span = b.time - a.time;
  // This must come before the polynomial, where an infinite tangent times a zero weight would give
  // NaN.
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  // The span is above 0 even when keys share a time, because a.time <= t < b.time.
  float s = (t - a.time) / span;
  float s2 = s * s, s3 = s2 * s;
  // The four Hermite weights, for start value, start tangent, end value and end tangent. At s =
  // 0.5 they are 0.5, 0.125, 0.5 and -0.125, so a flat-ended curve from 0 to 1 gives 0.5 there.
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Tangents are slopes per unit of time, so they scale with the segment's length.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

AnimationCurve ReadCurve(const nlohmann::json& j, const std::string& file, const std::string& place) {
  if (!j.is_object()) throw DataError(file, place, "an easing curve: an object with a \"keys\" array");
  auto keysIt = j.find("keys");
  if (keysIt == j.end() || !keysIt->is_array())
    throw DataError(file, place + "/keys", "an array of keyframes {\"time\", \"value\", \"in\", \"out\"}");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "keys") throw DataError(file, place + Step(it.key()), "no other member than \"keys\"");

  std::vector<Keyframe> keys;
  for (size_t i = 0; i < keysIt->size(); ++i) {
    const nlohmann::json& k = (*keysIt)[i];
    std::string at = place + "/keys/" + std::to_string(i);
    if (!k.is_object()) throw DataError(file, at, "a keyframe object {\"time\", \"value\", \"in\", \"out\"}");
    for (auto it = k.begin(); it != k.end(); ++it) {
      const std::string& name = it.key();
      if (name != "time" && name != "value" && name != "in" && name != "out")
        throw DataError(file, at + Step(name), "one of \"time\", \"value\", \"in\", \"out\"");
      // Checking the type here keeps the conversion in ReadNumber from meeting a string or null.
      if (!it->is_number()) throw DataError(file, at + Step(name), "a number");
    }
    for (const char* required : {"time", "value"})
      if (!k.contains(required)) throw DataError(file, at + "/" + required, "a number (required)");
    Keyframe key;
    key.time = ReadNumber(k, "time", file, at);
    key.value = ReadNumber(k, "value", file, at);
    key.inTangent = ReadNumber(k, "in", file, at);
    key.outTangent = ReadNumber(k, "out", file, at);
    // The times are compared as floats, so two JSON times that round to the same float are refused
    // as well.
    if (!keys.empty() && !(key.time > keys.back().time))
      throw DataError(file, at + "/time",
                      "a time after the previous key's " + nlohmann::json(keys.back().time).dump());
    keys.push_back(key);
  }
  return AnimationCurve(std::move(keys));
}

void from_json(const nlohmann::json& j, AnimationCurve& curve) { curve = ReadCurve(j, "", ""); }

void to_json(nlohmann::json& j, const AnimationCurve& curve) {
  nlohmann::json keys = nlohmann::json::array();
  for (const Keyframe& k : curve.Keys())
    keys.push_back({{"time", k.time}, {"value", k.value}, {"in", k.inTangent}, {"out", k.outTangent}});
  // nlohmann reads a braced list of pairs that start with a string as an object, so this yields
  // {"keys": [...]}.
  j = {{"keys", keys}};
}

}  // namespace vt
