// Ray casts from the main camera: the nearest enabled collider on an active object, within reach and layers.
#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/math_near.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Runtime.h"

namespace vt {
namespace {

using test::Near;

// Casts rays into a small scene and checks which collider Physics::Raycast reports, and where.
// Each test starts with a new Runtime holding just the camera from SetUp and adds its own
// colliders. Some rays go from a world point to its pixel and back, so they also check that the
// camera's two conversions agree; others are given directly, which keeps their distances easy to
// work out.
struct RaycastTest : ::testing::Test {
  Runtime rt;
  // Refers into rt, so rt must be declared, and thereby constructed, before it.
  Scene& scene = rt.GetScene();
  Camera* cam = nullptr;

  void SetUp() override {
    GameObject* go = scene.CreateObject("Main Camera");
    go->SetTag("MainCamera");
    go->GetTransform().SetPosition({0, 1, -12});
    // Tilts the view down by 5 degrees: over the 12 units to z = 0 it drops 12 * tan(5) = 1.05
    // from y = 1, so the view is centred close to the origin.
    go->GetTransform().SetEulerAngles({5, 0, 0});
    cam = go->AddComponent<Camera>();
  }
  // The caller does not own the returned collider, and must drop the pointer once its object is
  // destroyed.
  BoxCollider* Box(const char* name, Vec3 position, Vec3 size = {1, 1, 1}) {
    GameObject* go = scene.CreateObject(name);
    go->GetTransform().SetPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    return box;
  }
  // The ray through the pixel where a world point is drawn.
  Ray RayThrough(Vec3 world) const {
    // Goes out through cam and back through Camera::Main(), so the result only makes sense while
    // both are the same camera.
    Vec3 screen = cam->WorldToScreenPoint(world);
    return Camera::Main()->ScreenPointToRay({screen.x, screen.y, 0});
  }
};

TEST_F(RaycastTest, TheRayThroughTheScreenPointOfABoxHitsItsNearFace) {
  BoxCollider* box = Box("Piece", {1.5f, -2, 0});
  box->GetTransform().SetEulerAngles({0, 0, 30});
  box->center = {0, 0.25f, 0};
  // The 30 degree turn carries the offset (0, 0.25) to about (-0.125, 0.217), so the target is
  // near (1.375, -1.783, 0).
  Vec3 target = box->GetTransform().TransformPoint(box->center);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(RayThrough(target), Physics::kInfinity, hit));
  EXPECT_EQ(hit.collider, box);
  EXPECT_EQ(hit.object, &box->Owner());
  Ray ray = RayThrough(target);
  EXPECT_TRUE(Near(hit.point, ray.GetPoint(hit.distance)));
  // The near face lies half a unit in front of the centre along the view (the box faces the camera).
  EXPECT_NEAR(hit.point.z, -0.5f, 0.05f);
  EXPECT_LT(hit.distance, Distance(ray.origin, target));

  // A pixel well beside the box misses.
  Vec3 screen = cam->WorldToScreenPoint(target);
  EXPECT_FALSE(Physics::Raycast(cam->ScreenPointToRay({screen.x + 200, screen.y, 0}), hit));
}

TEST_F(RaycastTest, TheNearestOfBoxesInARowIsHitWhateverTheOrderTheyWereMadeIn) {
  for (bool farFirst : {true, false}) {
    BoxCollider* far = nullptr;
    BoxCollider* near = nullptr;
    if (farFirst) far = Box("Far", {0, 0, 4});
    near = Box("Near", {0, 0, 1});
    if (!farFirst) far = Box("Far", {0, 0, 4});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(RayThrough({0, 0, 0}), Physics::kInfinity, hit));
    EXPECT_EQ(hit.collider, near) << "far made first: " << farFirst;
    // Hitting the far box next proves that the ray crosses both, so the first answer was a real
    // choice. Destroying both boxes also leaves the scene clear for the second round.
    scene.DestroyImmediate(&near->Owner());
    ASSERT_TRUE(Physics::Raycast(RayThrough({0, 0, 0}), Physics::kInfinity, hit));
    EXPECT_EQ(hit.collider, far);
    scene.DestroyImmediate(&far->Owner());
  }
}

TEST_F(RaycastTest, DisabledCollidersInactiveObjectsIgnoredLayersAndShortRaysDoNotHit) {
  BoxCollider* front = Box("Front", {0, 0, 0});
  BoxCollider* back = Box("Back", {0, 0, 3});
  Ray ray{{0, 0, -10}, {0, 0, 2}};  // not normalized: distances are still world units
  RaycastHit hit;

  front->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast(ray, Physics::kInfinity, hit));
  EXPECT_EQ(hit.collider, back);
  // The back box's near face is at z = 2.5, 12.5 from the origin; in multiples of the direction,
  // whose length is 2, it would be 6.25.
  EXPECT_NEAR(hit.distance, 12.5f, 1e-4f);

  // Each obstacle is undone before the next is set, so every cast tests one reason alone.
  front->SetEnabled(true);
  front->Owner().SetActive(false);
  ASSERT_TRUE(Physics::Raycast(ray, Physics::kInfinity, hit));
  EXPECT_EQ(hit.collider, back);

  front->Owner().SetActive(true);
  // A cast without a layer mask skips this layer; ~0 has all bits set and so brings the box back.
  front->Owner().SetLayer(Physics::kIgnoreRaycastLayer);
  ASSERT_TRUE(Physics::Raycast(ray, Physics::kInfinity, hit));
  EXPECT_EQ(hit.collider, back);
  ASSERT_TRUE(Physics::Raycast(ray, Physics::kInfinity, hit, ~0));  // every layer
  EXPECT_EQ(hit.collider, front);

  // A new hit is needed here, because the old one still holds the front box and could not show
  // that a miss sets no collider.
  RaycastHit untouched;
  EXPECT_FALSE(Physics::Raycast(ray, 9.0f, untouched));  // front face at 9.5
  EXPECT_EQ(untouched.collider, nullptr);
  EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, -10}, {0, 0, 0}}, Physics::kInfinity, untouched));
  EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, -10}, {0, 0, -1}}, Physics::kInfinity, untouched));  // away
}

TEST_F(RaycastTest, AnOriginInsideAColliderHitsItAtDistanceZero) {
  BoxCollider* box = Box("Around", {0, 0, 0}, {4, 4, 4});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray{{0.5f, 0, 0}, {1, 0, 0}}, 10, hit));
  EXPECT_EQ(hit.collider, box);
  // The distance is 0 and not the 1.5 to the exit face at x = 2.
  EXPECT_EQ(hit.distance, 0);
  EXPECT_TRUE(Near(hit.point, {0.5f, 0, 0}));
}

TEST_F(RaycastTest, ACapsuleIsHitThroughItsBoundingBoxAlongItsDirection) {
  GameObject* go = scene.CreateObject("Capsule");
  auto* capsule = go->AddComponent<CapsuleCollider>();
  capsule->radius = 0.25f;
  capsule->height = 3;
  capsule->direction = 0;  // lying along x
  // The height runs along the direction and already includes the round ends; the other two sides
  // are twice the radius.
  EXPECT_EQ(capsule->BoundingSize(), (Vec3{3, 0.5f, 0.5f}));
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast(Ray{{1.4f, 0, -5}, {0, 0, 1}}, Physics::kInfinity, hit));
  // The box face gives 5 - 0.25 = 4.75. The true round end at x = 1.4 would be met later, at 4.8.
  EXPECT_NEAR(hit.distance, 4.75f, 1e-4f);
  EXPECT_FALSE(Physics::Raycast(Ray{{0, 0.3f, -5}, {0, 0, 1}}, Physics::kInfinity, hit));
  capsule->height = 0.2f;  // shorter than its width: a ball's box
  EXPECT_EQ(capsule->BoundingSize(), (Vec3{0.5f, 0.5f, 0.5f}));
}

}  // namespace
}  // namespace vt
