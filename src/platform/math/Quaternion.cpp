// Quaternion operations and the z-x-y Euler convention.
#include "platform/math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vt {
namespace {
constexpr float kDeg2Rad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRad2Deg = 180.0f / std::numbers::pi_v<float>;

float Wrap360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.Normalized();
  float half = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(Vec3 d) {
  // z first, then x, then y, about world axes: q = qy * qx * qz.
  return AngleAxis(d.y, Vec3::Up()) * AngleAxis(d.x, Vec3::Right()) * AngleAxis(d.z, Vec3::Forward());
}

Quat Quat::Normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  if (l < 1e-12f) return Identity();
  return {x / l, y / l, z / l, w / l};
}

Vec3 Quat::operator*(Vec3 v) const {
  Vec3 u{x, y, z};
  Vec3 t = Cross(u, v) * 2.0f;
  return v + t * w + Cross(u, t);
}

Vec3 Quat::EulerAngles() const {
  Quat n = Normalized();
  double qx = n.x, qy = n.y, qz = n.z, qw = n.w;  // double: near the poles the terms below lose digits fast
  // Rotation matrix R = Ry * Rx * Rz; x is read from m12, y from m02/m22, z from m10/m11.
  double m02 = 2 * (qx * qz + qw * qy);
  double m22 = 1 - 2 * (qx * qx + qy * qy);
  double m12 = 2 * (qy * qz - qw * qx);
  double m10 = 2 * (qx * qy + qw * qz);
  double m11 = 1 - 2 * (qx * qx + qz * qz);
  double m00 = 1 - 2 * (qy * qy + qz * qz);
  double m20 = 2 * (qx * qz - qw * qy);
  // x from atan2 rather than asin: asin loses precision near +-90, and the gimbal test must only catch
  // rotations whose x really is +-90 (cos x below float noise), not ones a fraction of a degree away.
  double cx = std::sqrt(m10 * m10 + m11 * m11);
  double ex = std::atan2(-m12, cx);
  double ey, ez;
  if (cx > 1e-5) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {  // gimbal lock: z and y turn about the same axis, so put the whole turn about y
    ey = std::atan2(-m20, m00);
    ez = 0;
  }
  auto clean = [](double rad) {
    float deg = Wrap360(static_cast<float>(rad * (180.0 / std::numbers::pi)));
    float whole = std::round(deg);
    if (std::fabs(deg - whole) < 1e-3f) deg = whole;  // keep whole angles whole
    return deg >= 360.0f ? 0.0f : deg;
  };
  return {clean(ex), clean(ey), clean(ez)};
}

Quat Slerp(Quat a, Quat b, float t) {
  float d = Dot(a, b);
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  if (d > 0.9995f) {
    Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return r.Normalized();
  }
  float theta = std::acos(std::clamp(d, -1.0f, 1.0f));
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s;
  float wb = std::sin(t * theta) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
      .Normalized();
}

float AngleBetween(Quat a, Quat b) {
  float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
  return 2.0f * std::acos(d) * kRad2Deg;
}

}  // namespace vt
