// Perspective camera conversions; they agree with ProjectionMatrix * ViewMatrix.
#include "platform/math/CameraMath.h"

#include <cmath>
#include <numbers>

namespace vt {
namespace {

// Converts points through two inverse mappings, ViewportToWorldPoint and WorldToViewportPoint; the
// screen versions add only a scaling by the screen size. Each of these scalings, and the aspect
// ratio, takes its sizes through Safe, which raises anything below 1, and NaN, to 1.
// ScreenPointToRay builds on the same path by placing the pixel on the near plane.
float Safe(float size) { return size >= 1 ? size : 1; }
float Aspect(float w, float h) { return Safe(w) / Safe(h); }
// Dividing by 360 rather than 180 halves the angle and converts it to radians in one step: 60
// degrees gives tan 30, about 0.577.
float TanHalfFov(const CameraPose& pose) { return std::tan(pose.fovY * std::numbers::pi_v<float> / 360.0f); }

}  // namespace

Mat4 ViewMatrix(const CameraPose& pose) {
  // The rightmost factor acts first: the camera moves to the origin, then its rotation is undone.
  // Inverse is just the conjugate, so the rotation has to be normalized before it.
  return Mat4::FromQuat(pose.rotation.Normalized().Inverse()) * Mat4::Translate(-pose.position);
}

Mat4 ProjectionMatrix(const CameraPose& pose, float screenW, float screenH) {
  return Mat4::PerspectiveLH(pose.fovY, Aspect(screenW, screenH), pose.nearPlane, pose.farPlane);
}

Vec3 ViewportToWorldPoint(const CameraPose& pose, float screenW, float screenH, Vec3 viewport) {
  Quat r = pose.rotation.Normalized();
  float tanHalf = TanHalfFov(pose);
  float depth = viewport.z;
  // The view's half height at a given depth is tanHalf * depth, and 2v - 1 turns 0..1 into -1..1.
  // With fovY 90 and depth 10, viewport y = 1 lies 10 units above the axis and y = 0.5 on it.
  return pose.position + r * Vec3::Forward() * depth +
         r * Vec3::Right() * ((2 * viewport.x - 1) * tanHalf * Aspect(screenW, screenH) * depth) +
         r * Vec3::Up() * ((2 * viewport.y - 1) * tanHalf * depth);
}

Vec3 ScreenToWorldPoint(const CameraPose& pose, float screenW, float screenH, Vec3 screen) {
  return ViewportToWorldPoint(pose, screenW, screenH, ScreenToViewportPoint(screenW, screenH, screen));
}

Vec3 WorldToViewportPoint(const CameraPose& pose, float screenW, float screenH, Vec3 world) {
  Vec3 local = pose.rotation.Normalized().Inverse() * (world - pose.position);
  float tanHalf = TanHalfFov(pose);
  float depth = local.z;
  // Behind the camera (negative depth) the point comes out mirrored, as the projection gives it.
  return {0.5f + 0.5f * local.x / (depth * tanHalf * Aspect(screenW, screenH)),
          0.5f + 0.5f * local.y / (depth * tanHalf), depth};
}

Vec3 WorldToScreenPoint(const CameraPose& pose, float screenW, float screenH, Vec3 world) {
  return ViewportToScreenPoint(screenW, screenH, WorldToViewportPoint(pose, screenW, screenH, world));
}

Vec3 ScreenToViewportPoint(float screenW, float screenH, Vec3 screen) {
  return {screen.x / Safe(screenW), screen.y / Safe(screenH), screen.z};
}

Vec3 ViewportToScreenPoint(float screenW, float screenH, Vec3 viewport) {
  return {viewport.x * Safe(screenW), viewport.y * Safe(screenH), viewport.z};
}

Ray ScreenPointToRay(const CameraPose& pose, float screenW, float screenH, Vec3 screen) {
  // The near plane must lie in front of the camera: at nearPlane 0 this point would coincide with
  // the position and leave no direction to normalize.
  Vec3 onNear = ScreenToWorldPoint(pose, screenW, screenH, {screen.x, screen.y, pose.nearPlane});
  return {onNear, (onNear - pose.position).Normalized()};
}

}  // namespace vt
