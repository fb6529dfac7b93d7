// Conversions between screen points, world points and interface rectangles.
// A null camera means a screen-overlay canvas, whose world space is screen pixels.
#pragma once

#include "platform/math/Vector.h"

namespace vt {

class Camera;
class RectTransform;

class RectTransformUtility {
 public:
  // The screen point of a world point: its x and y with no camera; through cam otherwise.
  static Vec2 WorldToScreenPoint(const Camera* cam, Vec3 world);
  // Where the screen point's ray (straight into the screen with no camera) meets the rectangle's plane,
  // in world space. False when the ray runs along the plane.
  static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screen, const Camera* cam,
                                                 Vec3& world);
  // The same point in the rectangle's own units (relative to its pivot, like GetRect()).
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, const Camera* cam,
                                                 Vec2& local);
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, Vec2& local) {
    return ScreenPointToLocalPointInRectangle(rect, screen, nullptr, local);
  }
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen,
                                           const Camera* cam = nullptr);
};

}  // namespace vt
