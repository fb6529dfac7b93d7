// Critically damped smoothing: the spring's exact step, with exp(-x) replaced by its Pade-like fit.
#include "platform/math/SmoothDamp.h"

#include <algorithm>
#include <cmath>

namespace vt {
namespace {
constexpr float kMinSmoothTime = 0.0001f;

float Decay(float x) { return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x); }
}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  if (!(deltaTime > 0)) return current;
  smoothTime = std::max(kMinSmoothTime, smoothTime);
  float omega = 2.0f / smoothTime;
  float exp = Decay(omega * deltaTime);
  float originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  float change = std::clamp(current - target, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // Never overshoot: stop on the target once the step has passed it (same test as for vectors, so that
  // starting on the target with some velocity behaves alike in both directions).
  if ((originalTarget - current) * (output - originalTarget) > 0) {
    output = originalTarget;
    velocity = 0;
  }
  return output;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime) {
  if (!(deltaTime > 0)) return current;
  smoothTime = std::max(kMinSmoothTime, smoothTime);
  float omega = 2.0f / smoothTime;
  float exp = Decay(omega * deltaTime);
  Vec3 originalTarget = target;
  Vec3 change = current - target;
  // The speed limit bounds the length of the step, so the direction is kept.
  float maxChange = maxSpeed * smoothTime;
  float sqrLength = change.SqrLength();
  if (sqrLength > maxChange * maxChange) change = change * (maxChange / std::sqrt(sqrLength));
  target = current - change;
  Vec3 temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * exp;
  Vec3 output = target + (change + temp) * exp;
  // Never overshoot: stop on the target once the step has passed it.
  if (Dot(originalTarget - current, output - originalTarget) > 0) {
    output = originalTarget;
    velocity = Vec3::Zero();
  }
  return output;
}

}  // namespace vt
