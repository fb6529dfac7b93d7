// The perspective camera component: its lens, the main-camera lookup and its world/screen conversions.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "platform/math/CameraMath.h"
#include "platform/math/Matrix4.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace vt {

// Looks along its object's local +z from its object's world position. Conversions use the current
// Runtime's screen size; screen points are pixels from the bottom-left corner, z the depth along the view.
class Camera : public Component {
  VT_COMPONENT(Camera)
 public:
  float fieldOfView = 60;  // vertical, degrees
  // The least horizontal field of view, degrees (0: none). On a screen narrower than the aspect at which
  // fieldOfView gives this much, the vertical field widens to keep it, so what fits the sides of a
  // portrait screen stays in view on a narrower one.
  float minHorizontalFieldOfView = 0;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1};
  float depth = 0;  // cameras draw in increasing depth

  // The first enabled camera on an active object tagged "MainCamera" (in the order they were enabled),
  // or nullptr. Valid within the call only.
  static Camera* Main();
  // Every enabled camera of the running scene, in increasing depth (stable for equal depths).
  static std::vector<Camera*> AllEnabled();

  // The vertical field of view in use on the current screen: fieldOfView, widened as
  // minHorizontalFieldOfView asks.
  float EffectiveFieldOfView() const;
  CameraPose Pose() const;  // with the effective field of view
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;
  float Aspect() const;  // screen width / height

  Ray ScreenPointToRay(Vec3 screen) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;

  void OnEnable() override;
  void OnDisable() override;
  ~Camera() override;

  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;
};

}  // namespace vt
