// The camera component: main-camera lookup, conversions at the runtime's screen size, authored fields.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/core/DataError.h"
#include "platform/math_near.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"
#include "platform/runtime/Runtime.h"
#include "resources_fixture.h"

namespace vt {
namespace {

using test::Near;

// Each test gets its own Runtime and puts cameras into its scene through Make, then questions them
// without stepping a frame. The static lookups answer for the current runtime from the cameras
// enabled in it, and the conversions combine the object's pose, the lens fields and the size in
// rt.Screen(), so a change to any of these shows in the very next call. The runtime must stay
// declared before the scene reference, which is initialised from it.
struct CameraTest : ::testing::Test {
  Runtime rt;
  Scene& scene = rt.GetScene();
  // Placed at z -10 and unrotated, the camera has the plane z = 0 ten units ahead. The scene owns
  // the object; the returned pointer dies with it.
  Camera* Make(const char* name, const char* tag = "MainCamera") {
    GameObject* go = scene.CreateObject(name);
    go->SetTag(tag);
    go->GetTransform().SetPosition({0, 0, -10});
    return go->AddComponent<Camera>();
  }
};

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* untagged = Make("Side", "Untagged");
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* first = Make("First");
  Camera* second = Make("Second");
  EXPECT_EQ(Camera::Main(), first);

  first->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), second);
  first->SetEnabled(true);  // enabled again: now after the second one
  EXPECT_EQ(Camera::Main(), second);
  // The component itself stays enabled here; an inactive object is enough to take its camera out
  // of the lookup.
  second->Owner().SetActive(false);
  EXPECT_EQ(Camera::Main(), first);
  scene.DestroyImmediate(&first->Owner());
  EXPECT_EQ(Camera::Main(), nullptr);
  // Only the untagged camera is left: the first is destroyed and the second sits on an inactive
  // object. The tag matters to Main, not to this list.
  EXPECT_EQ(Camera::AllEnabled(), (std::vector<Camera*>{untagged}));
}

TEST_F(CameraTest, CamerasOfAnOuterRuntimeAreNotSeenFromAnInnerOne) {
  Camera* outer = Make("Outer");
  {
    // Constructing a runtime makes it the current one, and leaving the block gives the outer one
    // its place back, so the braces are part of the test.
    Runtime inner;
    EXPECT_EQ(Camera::Main(), nullptr);
  }
  EXPECT_EQ(Camera::Main(), outer);
}

TEST_F(CameraTest, ConversionsFollowTheRuntimeScreenSizeAndTheObjectsPose) {
  Camera* cam = Make("Main");
  cam->GetTransform().SetPosition({1, 2, -8});
  // Turned about two axes and moved off the origin, so a conversion that ignored part of the pose
  // would miss.
  cam->GetTransform().SetEulerAngles({10, -15, 0});
  for (auto [w, h] : {std::pair{540, 960}, std::pair{1170, 2532}, std::pair{800, 600}}) {
    rt.Screen().width = w;
    rt.Screen().height = h;
    Vec3 world{0.5f, -1, 0};
    Vec3 screen = cam->WorldToScreenPoint(world);
    CameraPose pose = cam->Pose();
    // The free function, given the pose and size explicitly, serves as the reference for the
    // component.
    EXPECT_TRUE(Near(screen, WorldToScreenPoint(pose, float(w), float(h), world), 1e-3f));
    Ray ray = cam->ScreenPointToRay({screen.x, screen.y, 0});
    // Projects the point onto the ray. The nearest point on the ray equals the world point only if
    // the ray really passes through it.
    float along = Dot(world - ray.origin, ray.direction);
    EXPECT_TRUE(Near(ray.GetPoint(along), world, 1e-3f)) << w << "x" << h;
    // The round trip works because the viewport point carries the depth along in z.
    EXPECT_TRUE(Near(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(world)), world, 1e-3f));
    EXPECT_FLOAT_EQ(cam->Aspect(), float(w) / float(h));
  }
  // The screen centre looks straight ahead.
  Ray centre = cam->ScreenPointToRay({rt.Screen().width / 2.0f, rt.Screen().height / 2.0f, 0});
  EXPECT_TRUE(Near(centre.direction, cam->GetTransform().Rotation() * Vec3{0, 0, 1}, 1e-4f));
}

TEST_F(CameraTest, AMinimumHorizontalFieldWidensTheVerticalOneOnNarrowScreensOnly) {
  Camera* cam = Make("Main");
  cam->GetTransform().SetPosition({0, 0, -10});
  cam->fieldOfView = 60;
  constexpr float kRad = 3.14159265f / 180;
  // The point at the edge of 36 degrees to each side, 10 units ahead.
  Vec3 edge{10 * std::tan(18 * kRad), 0, 0};
  // The vertical half angle is atan(tan(18) / aspect). At 300 x 960 the aspect is 0.3125, giving 2
  // * 46.1 = 92.2 degrees; at 100 x 1000 it is 0.1, giving about 145.8. The portrait case asks for
  // 35.9 because 36 would just exceed the 35.98 it has.
  struct Case {
    float minimum;
    int w, h;
    float fovY;  // expected vertical field
  } cases[] = {
      {0, 300, 960, 60},      // none asked
      {36, 960, 540, 60},     // landscape: already wider
      {35.9f, 540, 960, 60},  // portrait: its 35.98 degrees are enough
      {36, 300, 960, 2 * std::atan(std::tan(18 * kRad) / 0.3125f) / kRad},  // narrow: widened
      {36, 100, 1000, 2 * std::atan(std::tan(18 * kRad) / 0.1f) / kRad},    // very narrow
  };
  for (const Case& c : cases) {
    cam->minHorizontalFieldOfView = c.minimum;
    rt.Screen().width = c.w;
    rt.Screen().height = c.h;
    EXPECT_NEAR(cam->EffectiveFieldOfView(), c.fovY, 1e-3f) << c.minimum << " at " << c.w << "x" << c.h;
    EXPECT_NEAR(cam->Pose().fovY, c.fovY, 1e-3f) << "conversions and drawing use the widened field";
    // Only widened cases have the edge point exactly on the border; in the others the view is
    // wider than the minimum, or none was asked for.
    if (c.minimum > 0 && c.fovY > 60) {
      EXPECT_NEAR(cam->WorldToViewportPoint(edge).x, 1, 1e-4f)
          << "the horizontal field is exactly the minimum";
      // The same check upwards: a point at half the vertical field lands on the top edge, viewport
      // y 1.
      EXPECT_NEAR(cam->WorldToViewportPoint({0, 10 * std::tan(c.fovY / 2 * kRad), 0}).y, 1, 1e-4f);
    }
  }
}

TEST_F(CameraTest, FieldsAreReadFromATemplateAndBadLensesAreRefused) {
  restest::TempFolder data;
  Resources res(data.Path());
  data.Write("templates/cam.json", R"({"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera",
    "fieldOfView": 40, "nearClipPlane": 0.1, "farClipPlane": 50, "backgroundColor": [0.2, 0.4, 0.6],
    "depth": -1}]})");
  GameObject* go = Instantiate(res.GetTemplate("cam"));
  Camera* cam = go->GetComponent<Camera>();
  ASSERT_NE(cam, nullptr);
  // The instance lands in the fixture's scene, and the tag from the template makes it the main
  // camera.
  EXPECT_EQ(Camera::Main(), cam);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
  EXPECT_FLOAT_EQ(cam->farClipPlane, 50);
  // Three colour components are given, so alpha falls back to 1.
  EXPECT_EQ(cam->backgroundColor, (Vec4{0.2f, 0.4f, 0.6f, 1}));

  // Templates may be written after Resources is constructed, since they are looked up by name when
  // asked for. Here the near plane, 5, lies beyond the far plane, 2.
  data.Write("templates/bad.json", R"({"name": "Bad", "components": [{"type": "Camera", "nearClipPlane": 5,
    "farClipPlane": 2}]})");
  EXPECT_THROW(Instantiate(res.GetTemplate("bad")), DataError);
  data.Write("templates/wide.json", R"({"name": "Wide", "components": [{"type": "Camera",
    "minHorizontalFieldOfView": 36}]})");
  EXPECT_FLOAT_EQ(Instantiate(res.GetTemplate("wide"))->GetComponent<Camera>()->minHorizontalFieldOfView, 36);
  data.Write("templates/bad2.json", R"({"name": "Bad", "components": [{"type": "Camera",
    "minHorizontalFieldOfView": 180}]})");
  // Half of 180 is 90 degrees, whose tangent has no finite value, so no vertical field could be
  // derived from it.
  EXPECT_THROW(Instantiate(res.GetTemplate("bad2")), DataError);
}

}  // namespace
}  // namespace vt
