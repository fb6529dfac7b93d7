// Perspective camera conversions between world, viewport and screen points, as pure functions of a pose.
// Camera space is left-handed like the world: x right, y up, the camera looks along its local +z.
// Screen points are pixels with the origin at the bottom-left; viewport points run from (0, 0) at the
// bottom-left to (1, 1) at the top-right. In both, z is the depth along the camera's forward axis.
#pragma once

#include "platform/math/Matrix4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector.h"

namespace vt {

struct CameraPose {
  Vec3 position{0, 0, -10};
  Quat rotation;
  float fovY = 60;  // vertical field of view, degrees
  float nearPlane = 0.3f, farPlane = 1000;
};

// A screen size of zero (a minimized window) is treated as one pixel, so nothing divides by zero.
Mat4 ViewMatrix(const CameraPose& pose);                                      // world to camera space
Mat4 ProjectionMatrix(const CameraPose& pose, float screenW, float screenH);  // camera space to GL clip space

Vec3 ViewportToWorldPoint(const CameraPose& pose, float screenW, float screenH, Vec3 viewport);
Vec3 ScreenToWorldPoint(const CameraPose& pose, float screenW, float screenH, Vec3 screen);
// A point in the camera's own plane (depth 0) has no finite viewport or screen position.
Vec3 WorldToViewportPoint(const CameraPose& pose, float screenW, float screenH, Vec3 world);
Vec3 WorldToScreenPoint(const CameraPose& pose, float screenW, float screenH, Vec3 world);
Vec3 ScreenToViewportPoint(float screenW, float screenH, Vec3 screen);
Vec3 ViewportToScreenPoint(float screenW, float screenH, Vec3 viewport);

// The ray from the near plane through a pixel (its z is ignored), with a normalized direction.
Ray ScreenPointToRay(const CameraPose& pose, float screenW, float screenH, Vec3 screen);

}  // namespace vt
