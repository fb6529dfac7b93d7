// Authored easing curves: keyframes with in and out tangents, cubic Hermite between keys.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace vt {

struct Keyframe {
  float time = 0, value = 0;
  float inTangent = 0, outTangent = 0;  // slopes dValue/dTime arriving at and leaving the key
  bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);  // sorted by time; equal times keep their order

  static AnimationCurve Linear(float timeStart = 0, float valueStart = 0, float timeEnd = 1,
                               float valueEnd = 1);
  static AnimationCurve EaseInOut(float timeStart = 0, float valueStart = 0, float timeEnd = 1,
                                  float valueEnd = 1);  // flat at both ends

  // The value at time t: no key gives 0, one key its value; before the first key and after the last
  // the end values hold. An infinite tangent makes its segment a step that holds the earlier value.
  float Evaluate(float t) const;

  void AddKey(Keyframe key);  // inserted in time order, after any key with the same time
  const std::vector<Keyframe>& Keys() const { return keys_; }
  bool Empty() const { return keys_.empty(); }
  bool operator==(const AnimationCurve&) const = default;

 private:
  std::vector<Keyframe> keys_;
};

// Reads {"keys": [{"time": 0, "value": 0, "in": 0, "out": 2}, ...]}: time and value are required, the
// tangents default to 0, and times must increase. Throws DataError naming file and the JSON pointer of
// the fault below place (e.g. "/WinCurve/keys/2/time").
AnimationCurve ReadCurve(const nlohmann::json& j, const std::string& file, const std::string& place);

// nlohmann hook; throws DataError like ReadCurve, with an empty file name and places from the curve root.
void from_json(const nlohmann::json& j, AnimationCurve& curve);
void to_json(nlohmann::json& j, const AnimationCurve& curve);

}  // namespace vt
