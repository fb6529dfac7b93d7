// The camera component: main-camera lookup, conversions at the runtime's screen size, authored fields.
#include <gtest/gtest.h>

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

struct CameraTest : ::testing::Test {
  Runtime rt;
  Scene& scene = rt.GetScene();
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
  second->Owner().SetActive(false);
  EXPECT_EQ(Camera::Main(), first);
  scene.DestroyImmediate(&first->Owner());
  EXPECT_EQ(Camera::Main(), nullptr);
  EXPECT_EQ(Camera::AllEnabled(), (std::vector<Camera*>{untagged}));
}

TEST_F(CameraTest, CamerasOfAnOuterRuntimeAreNotSeenFromAnInnerOne) {
  Camera* outer = Make("Outer");
  {
    Runtime inner;
    EXPECT_EQ(Camera::Main(), nullptr);
  }
  EXPECT_EQ(Camera::Main(), outer);
}

TEST_F(CameraTest, ConversionsFollowTheRuntimeScreenSizeAndTheObjectsPose) {
  Camera* cam = Make("Main");
  cam->GetTransform().SetPosition({1, 2, -8});
  cam->GetTransform().SetEulerAngles({10, -15, 0});
  for (auto [w, h] : {std::pair{540, 960}, std::pair{1170, 2532}, std::pair{800, 600}}) {
    rt.Screen().width = w;
    rt.Screen().height = h;
    Vec3 world{0.5f, -1, 0};
    Vec3 screen = cam->WorldToScreenPoint(world);
    CameraPose pose = cam->Pose();
    EXPECT_TRUE(Near(screen, WorldToScreenPoint(pose, float(w), float(h), world), 1e-3f));
    Ray ray = cam->ScreenPointToRay({screen.x, screen.y, 0});
    float along = Dot(world - ray.origin, ray.direction);
    EXPECT_TRUE(Near(ray.GetPoint(along), world, 1e-3f)) << w << "x" << h;
    EXPECT_TRUE(Near(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(world)), world, 1e-3f));
    EXPECT_FLOAT_EQ(cam->Aspect(), float(w) / float(h));
  }
  // The screen centre looks straight ahead.
  Ray centre = cam->ScreenPointToRay({rt.Screen().width / 2.0f, rt.Screen().height / 2.0f, 0});
  EXPECT_TRUE(Near(centre.direction, cam->GetTransform().Rotation() * Vec3{0, 0, 1}, 1e-4f));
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
  EXPECT_EQ(Camera::Main(), cam);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
  EXPECT_FLOAT_EQ(cam->farClipPlane, 50);
  EXPECT_EQ(cam->backgroundColor, (Vec4{0.2f, 0.4f, 0.6f, 1}));

  data.Write("templates/bad.json", R"({"name": "Bad", "components": [{"type": "Camera", "nearClipPlane": 5,
    "farClipPlane": 2}]})");
  EXPECT_THROW(Instantiate(res.GetTemplate("bad")), DataError);
}

}  // namespace
}  // namespace vt
