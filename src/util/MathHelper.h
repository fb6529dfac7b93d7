// Angles, directions, points on circles, nearest objects and rotation snapping for 2D and 3D play.
#pragma once

#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace vt {

class GameObject;

class MathHelper {
 public:
  static constexpr float kRadToDeg = 57.29578f;

  // Signed angle in degrees from (1, 0) to vec2 - vec1, in (-180, 180]; 0 for (nearly) equal points.
  static float AngleBetween(Vec2 vec1, Vec2 vec2);
  // Magnitude from the x-y plane, sign from z (nothing in the game calls it).
  static float AngleBetween3D(Vec3 vec1, Vec3 vec2);
  static float Remap(float value, float from1, float to1, float from2, float to2);
  static Vec3 DirectionTo(Vec3 from, Vec3 target);
  static Vec3 PerpendicularVector2D(Vec3 vector, bool left);
  static Vec3 RotateDirectionByAngle(Vec3 direction, float angle);
  static Quat LookAt2D(Vec3 from, Vec3 target);
  static float AngleOnCircle(Vec2 circleCenter, Vec2 pointOnCircle);  // radians
  static float AngleOnCircle3D(Vec3 circleCenter, Vec3 point);        // radians, x-z plane
  // One frame of motion along a circle in the x-y plane (z is 0); the caller keeps its own angle.
  static Vec3 MoveInCircle(Vec3 circleCenter, float radius, float angleOnCircle, float angularVelocity,
                           bool clockWise);
  static Vec3 MoveInCircleByAngle3D(Vec3 circleCenter, float startAngle, float angle);
  static Vec3 PointOnCircle(Vec3 circleCenter, float angle);
  static Vec3 PointOnCircle3D(Vec3 circleCenter, float angle);
  static Vec3 RotateByAngle(Vec3 vector, float angle);
  // The object nearest to referencePoint among those strictly nearer than maxDistance (first on ties).
  static GameObject* GetClosest(Vec3 referencePoint, const std::vector<GameObject*>& objects,
                                float maxDistance);
  // The nearest point (first on ties); (-inf, -inf, -inf) for none.
  static Vec3 GetClosest(Vec3 referencePoint, const std::vector<Vec3>& objects);
  static float NormalizeAngle(float eulerAngle);  // [0, 360)
  static float ClampAngle(float angle, float min, float max);
  static Quat RoundRotation2D(Quat rotation, float anglePrecision);
};

}  // namespace vt
