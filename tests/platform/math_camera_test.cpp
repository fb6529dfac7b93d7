// Camera conversions: screen to ray and back, viewport to world, and agreement with the GL matrices.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/CameraMath.h"
#include "platform/math/Geometry.h"
#include "platform/math_near.h"

namespace vt {
namespace {

using test::Near;

constexpr float kW = 1080, kH = 1920;  // a portrait phone

CameraPose Poses(int i) {
  CameraPose p;
  switch (i) {
    case 0:
      break;  // the default: 10 units in front of the origin, looking along +z
    case 1:
      p.position = {2, 3, -8}, p.rotation = Quat::Euler(15, -20, 5), p.fovY = 40;
      break;
    case 2:
      p.position = {0, 12, 0}, p.rotation = Quat::Euler(90, 0, 0), p.fovY = 75;
      break;  // looking down
    default:
      p.position = {-4, 1, 6}, p.rotation = Quat::Euler(350, 160, 30), p.nearPlane = 0.01f;
      break;
  }
  return p;
}
constexpr int kPoseCount = 4;

float Rad(float degrees) { return degrees * 3.14159265f / 180; }

TEST(Camera, ViewportCentreLiesOnTheForwardAxis) {
  for (int i = 0; i < kPoseCount; ++i) {
    CameraPose p = Poses(i);
    Vec3 forward = p.rotation * Vec3::Forward();
    for (float d : {0.3f, 1.0f, 10.0f, 250.0f, -10.0f})
      EXPECT_TRUE(Near(ViewportToWorldPoint(p, kW, kH, {0.5f, 0.5f, d}), p.position + forward * d, 1e-3f))
          << "pose " << i << " depth " << d;
  }
}

TEST(Camera, ViewportCornersSpanTheFieldOfView) {
  CameraPose p;  // at (0, 0, -10) looking along +z, fov 60
  float d = 10, halfH = d * std::tan(Rad(30)), halfW = halfH * kW / kH;
  EXPECT_TRUE(Near(ViewportToWorldPoint(p, kW, kH, {1, 1, d}), {halfW, halfH, 0}));
  EXPECT_TRUE(Near(ViewportToWorldPoint(p, kW, kH, {0, 0, d}), {-halfW, -halfH, 0}));
  EXPECT_TRUE(Near(ViewportToWorldPoint(p, kW, kH, {0.5f, 1.6f, d}), {0, 2.2f * halfH, 0}))
      << "above the top edge";
  // A negative depth lies behind the camera, so the offsets flip with it.
  EXPECT_TRUE(Near(ViewportToWorldPoint(p, kW, kH, {1, 1, -d}), {-halfW, -halfH, -20}));
}

TEST(Camera, ScreenPixelsStartAtTheBottomLeft) {
  CameraPose p;
  Vec3 centre = WorldToScreenPoint(p, kW, kH, {0, 0, 0});
  EXPECT_TRUE(Near(centre, {kW / 2, kH / 2, 10}));
  Vec3 upRight = WorldToScreenPoint(p, kW, kH, {1, 1, 0});
  EXPECT_GT(upRight.x, kW / 2) << "world +x is screen right";
  EXPECT_GT(upRight.y, kH / 2) << "world +y is screen up";
  EXPECT_NEAR(WorldToScreenPoint(p, kW, kH, {0, 0, 5}).z, 15, 1e-4f) << "z is the depth";
}

TEST(Camera, WorldToScreenAndBackRoundTrips) {
  Vec3 points[] = {{0, 0, 0}, {1.5f, -2, 0.5f}, {-3, 4, 10}, {0.2f, 0.1f, -1}};
  for (int i = 0; i < kPoseCount; ++i) {
    CameraPose p = Poses(i);
    for (Vec3 w : points) {
      Vec3 s = WorldToScreenPoint(p, kW, kH, w);
      EXPECT_TRUE(Near(ScreenToWorldPoint(p, kW, kH, s), w, 1e-3f)) << "pose " << i;
      Vec3 v = WorldToViewportPoint(p, kW, kH, w);
      EXPECT_TRUE(Near(ViewportToWorldPoint(p, kW, kH, v), w, 1e-3f)) << "pose " << i;
    }
  }
}

TEST(Camera, RayThroughAProjectedPointPassesThroughIt) {
  Vec3 points[] = {{0, 0, 0}, {1.5f, -2, 0.5f}, {-3, 4, 10}, {0.7f, 0.3f, -2}};
  for (int i = 0; i < kPoseCount; ++i) {
    CameraPose p = Poses(i);
    for (Vec3 w : points) {
      Vec3 s = WorldToScreenPoint(p, kW, kH, w);
      if (s.z <= p.nearPlane) continue;  // not in front of the camera from this pose
      Ray ray = ScreenPointToRay(p, kW, kH, s);
      EXPECT_NEAR(ray.direction.Length(), 1, 1e-5f);
      // The ray starts on the near plane...
      EXPECT_NEAR(Dot(ray.origin - p.position, p.rotation * Vec3::Forward()), p.nearPlane, 1e-4f);
      // ...and reaches the point.
      Vec3 toPoint = w - ray.origin;
      float along = Dot(toPoint, ray.direction);
      EXPECT_GT(along, 0);
      EXPECT_TRUE(Near(ray.GetPoint(along), w, 2e-3f)) << "pose " << i;
    }
  }
}

TEST(Camera, RayThroughADrawnBoxHitsItAtTheExpectedDistance) {
  // A unit brick at (1, 0.5, 0) seen by the default camera: aim at its centre.
  CameraPose p;
  Vec3 centre{1, 0.5f, 0};
  Mat4 world = Mat4::TRS(centre, Quat::Identity(), {1, 1, 1});
  Ray ray = ScreenPointToRay(p, kW, kH, WorldToScreenPoint(p, kW, kH, centre));
  auto hit = IntersectRayBox(ray, world, {}, {1, 1, 1});
  ASSERT_TRUE(hit);
  // From the camera the ray runs along (1, 0.5, 10); it meets the front face z = -0.5 at 9.5 units of
  // depth and started at the near plane's 0.3.
  float depthToDistance = Vec3{1, 0.5f, 10}.Length() / 10;
  EXPECT_NEAR(*hit, (9.5f - 0.3f) * depthToDistance, 1e-3f);
  // A pixel well beside the brick misses it.
  Vec3 beside = WorldToScreenPoint(p, kW, kH, centre + Vec3{1.2f, 0, 0});
  EXPECT_FALSE(IntersectRayBox(ScreenPointToRay(p, kW, kH, beside), world, {}, {1, 1, 1}));
}

TEST(Camera, RayFromATurnedCameraHitsATurnedBox) {
  CameraPose p = Poses(1);
  Mat4 world = Mat4::TRS({1, 2, 4}, Quat::Euler(0, 0, 45), {1, 1, 1});
  Vec3 frontFacePoint = world.TransformPoint({0.1f, 0.2f, -0.5f});  // on the face towards the camera
  Ray ray = ScreenPointToRay(p, kW, kH, WorldToScreenPoint(p, kW, kH, frontFacePoint));
  auto hit = IntersectRayBox(ray, world, {}, {1, 1, 1});
  ASSERT_TRUE(hit);
  EXPECT_TRUE(Near(ray.GetPoint(*hit), frontFacePoint, 2e-3f));
}

TEST(Camera, ConversionsAgreeWithTheRenderMatrices) {
  for (int i = 0; i < kPoseCount; ++i) {
    CameraPose p = Poses(i);
    Mat4 viewProj = ProjectionMatrix(p, kW, kH) * ViewMatrix(p);
    for (Vec3 w : {Vec3{0, 0, 0}, Vec3{1.5f, -2, 0.5f}, Vec3{-3, 4, 10}}) {
      Vec3 s = WorldToScreenPoint(p, kW, kH, w);
      if (s.z <= p.nearPlane) continue;
      Vec4 clip = viewProj * Vec4{w, 1};
      EXPECT_NEAR(clip.w, s.z, 1e-3f) << "clip w is the depth";
      Vec3 ndc = clip.xyz() / clip.w;
      EXPECT_NEAR((ndc.x + 1) / 2 * kW, s.x, 0.05f) << "pose " << i;
      EXPECT_NEAR((ndc.y + 1) / 2 * kH, s.y, 0.05f) << "pose " << i;
      EXPECT_GT(ndc.z, -1);
      EXPECT_LT(ndc.z, 1);
    }
    // The camera sits at the origin of its own space.
    EXPECT_TRUE(Near(ViewMatrix(p).TransformPoint(p.position), {0, 0, 0}, 1e-4f));
    EXPECT_TRUE(Near(ViewMatrix(p).TransformVector(p.rotation * Vec3::Forward()), {0, 0, 1}));
  }
}

TEST(Camera, AZeroScreenSizeStaysFinite) {
  CameraPose p;
  Ray ray = ScreenPointToRay(p, 0, 0, {0, 0, 0});
  EXPECT_TRUE(std::isfinite(ray.origin.x) && std::isfinite(ray.direction.y));
  Vec3 s = WorldToScreenPoint(p, 0, 0, {0, 0, 0});
  EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
}

}  // namespace
}  // namespace vt
