// The formulas of the math helpers.
#include "util/MathHelper.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"

namespace vt {

// Stateless geometry helpers, each computing its result from its arguments; only the per-frame
// circle step also reads the running game's frame time. Units differ between them: the circle
// functions and the x-z vector rotation work in radians, while the functions that build,
// normalize, clamp or snap rotations take degrees. The 2D forms work in the x-y plane, and the
// circle functions marked 3D in the x-z plane.
float MathHelper::AngleBetween(Vec2 vec1, Vec2 vec2) {
  Vec2 d{vec2.x - vec1.x, vec2.y - vec1.y};
  float lengths = d.Length();  // times the length of (1, 0)
  float angle = 0;
  // Rounding can push the ratio just past 1, where acos would return NaN, hence the clamp. acos
  // alone gives 0 to 180, so the sign comes from y below: (0, 0) to (0, -2) gives 90, then -90.
  if (lengths >= 1e-15f) angle = std::acos(std::clamp(d.x / lengths, -1.0f, 1.0f)) * kRadToDeg;
  return vec2.y < vec1.y ? -angle : angle;
}

float MathHelper::AngleBetween3D(Vec3 vec1, Vec3 vec2) {
  float angle = AngleBetween(Vec2{vec1.x, vec1.y}, Vec2{vec2.x, vec2.y});
  angle = std::fabs(angle);
  return vec2.z < vec1.z ? -angle : angle;
}

// Linear and unclamped: 5 from 0..10 to 100..200 gives 150, and 15 gives 250. from1 and to1 must
// differ, as their difference divides.
float MathHelper::Remap(float value, float from1, float to1, float from2, float to2) {
  return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

Vec3 MathHelper::DirectionTo(Vec3 from, Vec3 target) {
  Vec3 d = target - from;
  return d / d.Length();
}

Vec3 MathHelper::PerpendicularVector2D(Vec3 vector, bool left) {
  return left ? Vec3{vector.y, -vector.x, 0} : Vec3{-vector.y, vector.x, 0};
}

Vec3 MathHelper::RotateDirectionByAngle(Vec3 direction, float angle) {
  return Quat::AngleAxis(angle, Vec3::Forward()) * direction;
}

// The angle runs from target to from, and the 90 degrees taken off make the object's down axis
// face the target: a target straight below gives 90 - 90 = 0, no rotation.
Quat MathHelper::LookAt2D(Vec3 from, Vec3 target) {
  float a = std::atan2(from.y - target.y, from.x - target.x);
  return Quat::AngleAxis(a * kRadToDeg - 90, Vec3::Forward());
}

float MathHelper::AngleOnCircle(Vec2 circleCenter, Vec2 pointOnCircle) {
  return std::atan2(pointOnCircle.y - circleCenter.y, pointOnCircle.x - circleCenter.x);
}

float MathHelper::AngleOnCircle3D(Vec3 circleCenter, Vec3 point) {
  return std::atan2(point.z - circleCenter.z, point.x - circleCenter.x);
}

Vec3 MathHelper::MoveInCircle(Vec3 circleCenter, float radius, float angleOnCircle, float angularVelocity,
                              bool clockWise) {
  // With no runtime the step is zero, and the result is the point at angleOnCircle itself.
  float frameTime = Runtime::Exists() ? Runtime::Current().Time().DeltaTime() : 0.0f;
  float a = angleOnCircle + (clockWise ? -1.0f : 1.0f) * angularVelocity * frameTime;
  return {circleCenter.x + std::cos(a) * radius, circleCenter.y + std::sin(a) * radius, 0};
}

Vec3 MathHelper::MoveInCircleByAngle3D(Vec3 circleCenter, float startAngle, float angle) {
  float a = startAngle + angle;
  return {circleCenter.x + std::cos(a), 0, circleCenter.z + std::sin(a)};
}

Vec3 MathHelper::PointOnCircle(Vec3 circleCenter, float angle) {
  return {circleCenter.x + std::cos(angle), circleCenter.y + std::sin(angle), 0};
}

Vec3 MathHelper::PointOnCircle3D(Vec3 circleCenter, float angle) {
  return {circleCenter.x + std::cos(angle), 0, circleCenter.z + std::sin(angle)};
}

// Only the direction in the x-z plane counts; the result has length 1 whatever the input's length.
Vec3 MathHelper::RotateByAngle(Vec3 vector, float angle) {
  float b = std::atan2(vector.z, vector.x) + angle;
  return {std::cos(b), 0, std::sin(b)};
}

GameObject* MathHelper::GetClosest(Vec3 referencePoint, const std::vector<GameObject*>& objects,
                                   float maxDistance) {
  GameObject* best = nullptr;
  float bestDistance = maxDistance;
  for (GameObject* object : objects) {
    if (!object) continue;
    float d = Distance(object->GetTransform().Position(), referencePoint);
    if (d < bestDistance) {
      bestDistance = d;
      best = object;
    }
  }
  return best;
}

Vec3 MathHelper::GetClosest(Vec3 referencePoint, const std::vector<Vec3>& objects) {
  const float inf = std::numeric_limits<float>::infinity();
  Vec3 best{-inf, -inf, -inf};
  float bestDistance = inf;
  for (Vec3 p : objects) {
    float d = Distance(p, referencePoint);
    if (d < bestDistance) {
      bestDistance = d;
      best = p;
    }
  }
  return best;
}

// fmod keeps the sign of its input, so negative remainders get a turn added: -30 becomes 330, and
// 750 becomes 30.
float MathHelper::NormalizeAngle(float eulerAngle) {
  float r = std::fmod(eulerAngle, 360.0f);
  return r < 0 ? r + 360.0f : r;
}

// Shifts the range by whole turns to the copy centred nearest the angle, then clamps there, so the
// result may lie outside min..max itself. For -45..45 and 300, start is -180 and n is 360, giving
// 315. min must not exceed max.
float MathHelper::ClampAngle(float angle, float min, float max) {
  float start = (min + max) * 0.5f - 180.0f;
  float n = 360.0f * static_cast<float>(static_cast<long long>(std::floor((angle - start) / 360.0f)));
  return std::clamp(angle, n + min, n + max);
}

// Snaps z to the nearest multiple of anglePrecision, which must not be zero, and drops x and y.
// With 45, 50 goes to 45; a tie such as 22.5 goes up to 45.
Quat MathHelper::RoundRotation2D(Quat rotation, float anglePrecision) {
  float z = NormalizeAngle(rotation.EulerAngles().z);
  float lo = std::floor(z / anglePrecision) * anglePrecision;
  float hi = std::ceil(z / anglePrecision) * anglePrecision;
  float c = std::fabs(lo - z) < std::fabs(hi - z) ? lo : hi;
  return Quat::Euler(0, 0, c);
}

}  // namespace vt
