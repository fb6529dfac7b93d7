// Physics settings read from templates: colliders, bodies and hinge joints with their references and limits.
#include <gtest/gtest.h>

#include "platform/core/DataError.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"
#include "platform/runtime/Runtime.h"
#include "resources_fixture.h"

namespace vt {
namespace {

// Writes JSON templates into a temporary folder, loads them through Resources and checks the
// components that Instantiate builds, or the place named when an entry is refused. The member
// order matters: res is built from data.Path(), so data must come first, and destruction in
// reverse order ends res before the runtime and the folder.
struct PhysicsDataTest : ::testing::Test {
  restest::TempFolder data;
  Runtime rt;
  Resources res{data.Path()};
};

TEST_F(PhysicsDataTest, EveryKindReadsItsFieldsAndTheJointFindsItsBody) {
  data.Write("templates/chain.json", R"({"name": "Chain",
    "components": [{"type": "Rigidbody", "isKinematic": true},
                   {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [2, 1, 1]}],
    "children": [{"name": "Link", "components": [
        {"type": "CapsuleCollider", "radius": 0.2, "height": 1.5, "direction": 2, "center": [0, 0, 1]},
        {"type": "HingeJoint", "connectedBody": {"object": ""}, "axis": [0, 1, 0], "useLimits": true,
         "autoConfigureConnectedAnchor": false, "limits": {"min": -30, "max": 45}}]}]})");
  GameObject* root = Instantiate(res.GetTemplate("chain"));
  auto* body = root->GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->isKinematic);
  auto* box = root->GetComponent<BoxCollider>();
  EXPECT_EQ(box->size, (Vec3{2, 1, 1}));
  EXPECT_EQ(box->center, (Vec3{0, 0.5f, 0}));
  GameObject& link = root->GetTransform().GetChild(0)->Owner();
  auto* capsule = link.GetComponent<CapsuleCollider>();
  EXPECT_FLOAT_EQ(capsule->radius, 0.2f);
  EXPECT_EQ(capsule->direction, 2);
  auto* joint = link.GetComponent<HingeJoint>();
  // The joint sits on the child but must refer to the root's own Rigidbody, the one just
  // instantiated, hence the pointer comparison.
  EXPECT_EQ(joint->connectedBody.get(), body);
  EXPECT_EQ(joint->axis, (Vec3{0, 1, 0}));
  EXPECT_TRUE(joint->useLimits);
  EXPECT_FALSE(joint->autoConfigureConnectedAnchor);
  EXPECT_EQ(joint->limits, (JointLimits{-30, 45}));
  // The box on the root and the capsule on Link make two; the body and the joint do not count.
  EXPECT_EQ(Collider::AllEnabled().size(), 2u);
}

TEST_F(PhysicsDataTest, BrokenEntriesNameThePlaceOfTheFault) {
  // Each pair holds a component list and the place the error must name: an unknown key by itself
  // or under its parent, a value of the wrong shape or range by its field. Direction 3 is refused
  // while 2 is read above.
  restest::ExpectComponentsRefused(
      data, res,
      {
          {R"([{"type": "HingeJoint", "limits": {"min": -30, "maximum": 45}}])", "limits/maximum"},
          {R"([{"type": "HingeJoint", "limits": [0, 1]}])", "limits"},
          {R"([{"type": "HingeJoint", "axes": [0, 1, 0]}])", "axes"},
          {R"([{"type": "BoxCollider", "size": [1, -1, 1]}])", "size"},
          {R"([{"type": "CapsuleCollider", "direction": 3}])", "direction"},
          {R"([{"type": "Rigidbody", "mass": 0}])", "mass"},
      });
}

}  // namespace
}  // namespace vt
