// The camera component: a registry of enabled cameras and the conversions through CameraMath.
#include "platform/camera/Camera.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"

namespace vt {

namespace {

// Keeps a program-wide list of enabled cameras and converts between world, viewport and screen
// space through the free functions of CameraMath. OnEnable adds a camera, OnDisable and the
// destructor take it out, and Main and AllEnabled look through the list for cameras in the current
// runtime's scene. Each conversion builds a new Pose from the transform and lens and reads the
// current screen size, so a moved camera or resized screen counts at once.
std::vector<Camera*>& Registry() {
  static std::vector<Camera*> cameras;
  return cameras;
}

// Does nothing for a camera that is not listed, so being disabled and then destroyed is no
// problem.
void Forget(Camera* camera) {
  auto& list = Registry();
  list.erase(std::remove(list.begin(), list.end(), camera), list.end());
}

// Cameras of a runtime that is not the current one (tests may nest runtimes) are not seen.
bool InRunningScene(const Camera& camera) {
  // Exists comes first so that Current is asked only when there is a runtime; without one, no
  // camera is seen.
  return Runtime::Exists() && &camera.Owner().GetScene() == &Runtime::Current().GetScene();
}

Vec2 ScreenSize() {
  const ScreenInfo& s = Runtime::Current().Screen();
  return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

}  // namespace

Camera* Camera::Main() {
  for (Camera* camera : Registry())
    if (InRunningScene(*camera) && camera->Owner().CompareTag("MainCamera")) return camera;
  return nullptr;
}

std::vector<Camera*> Camera::AllEnabled() {
  std::vector<Camera*> out;
  for (Camera* camera : Registry())
    if (InRunningScene(*camera)) out.push_back(camera);
  // Sorts the copy and leaves the registry in enabling order, which Main depends on.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

void Camera::OnEnable() {
  // A camera listed twice would also appear twice in AllEnabled.
  if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
}
void Camera::OnDisable() { Forget(this); }
// The registry holds raw pointers that Main and AllEnabled follow, so a camera must leave it on
// destruction whether or not OnDisable ran.
Camera::~Camera() { Forget(this); }

float Camera::EffectiveFieldOfView() const {
  if (minHorizontalFieldOfView <= 0) return fieldOfView;
  constexpr float kDegrees = 180.0f / 3.14159265358979f;
  float halfWidth = std::tan(minHorizontalFieldOfView * 0.5f / kDegrees);  // at unit depth
  // With a minimum of 60 degrees and an aspect of 0.5, halfWidth is 0.577 and the vertical field
  // needed is about 98.2 degrees. At an aspect of 2 only 32.2 are needed, so a fieldOfView of 60
  // stands.
  float needed = 2 * std::atan(halfWidth / Aspect()) * kDegrees;
  // The maximum means the field is widened but never narrowed; the cap keeps a very narrow screen
  // from pushing it to 180 degrees, where a perspective projection breaks down.
  return std::max(fieldOfView, std::min(needed, 179.0f));
}

CameraPose Camera::Pose() const {
  CameraPose pose;
  pose.position = GetTransform().Position();
  pose.rotation = GetTransform().Rotation();
  pose.fovY = EffectiveFieldOfView();
  pose.nearPlane = nearClipPlane;
  pose.farPlane = farClipPlane;
  return pose;
}

// The vt:: is needed: inside the class the bare name finds this member, which takes no pose.
Mat4 Camera::ViewMatrix() const { return vt::ViewMatrix(Pose()); }
Mat4 Camera::ProjectionMatrix() const {
  Vec2 s = ScreenSize();
  return vt::ProjectionMatrix(Pose(), s.x, s.y);
}
float Camera::Aspect() const {
  Vec2 s = ScreenSize();
  // A screen without height counts as square, which avoids a division by zero.
  return s.y > 0 ? s.x / s.y : 1.0f;
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
  Vec2 s = ScreenSize();
  return vt::ScreenPointToRay(Pose(), s.x, s.y, screen);
}
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Vec2 s = ScreenSize();
  return vt::ScreenToWorldPoint(Pose(), s.x, s.y, screen);
}
Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  Vec2 s = ScreenSize();
  return vt::ViewportToWorldPoint(Pose(), s.x, s.y, viewport);
}
Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec2 s = ScreenSize();
  return vt::WorldToScreenPoint(Pose(), s.x, s.y, world);
}
Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec2 s = ScreenSize();
  return vt::WorldToViewportPoint(Pose(), s.x, s.y, world);
}

void Camera::ReadFields(FieldReader& fields) {
  fields.Read("fieldOfView", fieldOfView);
  fields.Read("minHorizontalFieldOfView", minHorizontalFieldOfView);
  fields.Read("nearClipPlane", nearClipPlane);
  fields.Read("farClipPlane", farClipPlane);
  fields.ReadColor("backgroundColor", backgroundColor);
  fields.Read("depth", depth);
  // The range is tested in negated form so that NaN, which fails every comparison, is refused too.
  // The checks follow all the reads because the clip-plane rule compares two fields.
  if (!(fieldOfView > 0 && fieldOfView < 180))
    fields.Fail("fieldOfView", "an angle between 0 and 180 degrees");
  if (!(minHorizontalFieldOfView >= 0 && minHorizontalFieldOfView < 180))
    fields.Fail("minHorizontalFieldOfView", "an angle from 0 (none) to below 180 degrees");
  if (!(nearClipPlane > 0 && farClipPlane > nearClipPlane))
    fields.Fail("farClipPlane", "clip planes with 0 < nearClipPlane < farClipPlane");
}

void Camera::DumpFields(nlohmann::json& out) const {
  out["fieldOfView"] = fieldOfView;
  out["minHorizontalFieldOfView"] = minHorizontalFieldOfView;
  // Unlike the authored values around it, this one varies with the current screen once a minimum
  // is set.
  out["effectiveFieldOfView"] = EffectiveFieldOfView();
  out["nearClipPlane"] = nearClipPlane;
  out["farClipPlane"] = farClipPlane;
  out["depth"] = depth;
}

}  // namespace vt
