// Screen, world and rectangle conversions by a ray against the rectangle's plane.
#include "platform/ui/RectTransformUtility.h"

#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace vt {

// Casts a ray from a screen point onto the plane of a rectangle and reads the hit in world space,
// in the rectangle's own units, or as an inside test. Each of the three rectangle queries builds
// on the one before it, so a ray parallel to the plane makes all of them false. No state is kept
// between calls.
Vec2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, Vec3 world) {
  return cam ? cam->WorldToScreenPoint(world).xy() : world.xy();
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screen,
                                                              const Camera* cam, Vec3& world) {
  // With no camera the ray starts at z = 0 and runs along +z, so an unturned rectangle is hit at
  // the screen point's own x and y.
  Ray ray = cam ? cam->ScreenPointToRay({screen.x, screen.y, 0}) : Ray{{screen.x, screen.y, 0}, {0, 0, 1}};
  Vec3 origin = rect.WorldPosition();
  Vec3 normal = rect.GetTransform().Rotation() * Vec3{0, 0, 1};
  float along = Dot(ray.direction, normal);
  // Guards the division below; world keeps the caller's value when this fails.
  if (std::fabs(along) < 1e-6f) return false;
  float t = Dot(origin - ray.origin, normal) / along;
  world = ray.GetPoint(t);
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen,
                                                              const Camera* cam, Vec2& local) {
  Vec3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screen, cam, world)) return false;
  local = rect.GetTransform().InverseTransformPoint(world).xy();
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen,
                                                        const Camera* cam) {
  Vec2 local;
  return ScreenPointToLocalPointInRectangle(rect, screen, cam, local) && rect.GetRect().Contains(local);
}

}  // namespace vt
