// Unit quaternions for rotations. Euler angles are in degrees and applied z, then x, then y, about
// the world axes; they read back in [0, 360).
#pragma once

#include "platform/math/Vector.h"

namespace vt {

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quat Identity() { return {}; }
  static Quat AngleAxis(float degrees, Vec3 axis);
  static Quat Euler(Vec3 degrees);
  static Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }

  Vec3 EulerAngles() const;                         // each in [0, 360)
  Quat Inverse() const { return {-x, -y, -z, w}; }  // the conjugate: the inverse of a unit quaternion
  Quat Normalized() const;

  constexpr Quat operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Vec3 operator*(Vec3 v) const;
  constexpr bool operator==(const Quat&) const = default;
};

constexpr float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
Quat Slerp(Quat a, Quat b, float t);  // shortest way; t is not clamped
float AngleBetween(Quat a, Quat b);   // degrees, in [0, 180]

}  // namespace vt
