// The object tools: self-removal with and without a particle fade, collider stripping, copying physics
// components by object name, fixed world rotation and component-owned delayed actions.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Log.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "util/ComponentDestroyerScript.h"
#include "util/ComponentExtensions.h"
#include "util/CopyComponentsByGOName.h"
#include "util/DestroyGO.h"
#include "util/FreeRotateHandle.h"

namespace vt {
namespace {

// Runs the object tools on a live scene in steps of a sixtieth of a second, so times are read from
// the engine clock and no test waits in real time. World holds the runtime and the scene the tests
// build in, and CopyWorld extends it with a source and a target hierarchy. Where a component's
// fields or its object's pose must be set before it wakes, the object is created with false as the
// last argument, filled in and then handed to Awaken. Objects that may vanish during a step are
// watched through a Ref, which tests false once they are gone.
struct World {
  Runtime rt;
  // Bound to rt, so it must stay declared after it: members are initialized in declaration order.
  Scene& scene = rt.GetScene();
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) rt.Step(1.0 / 60);
  }
  double Now() { return rt.Time().Time(); }
  GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
    return scene.CreateObject(name, parent ? &parent->GetTransform() : nullptr);
  }
};

TEST(DestroyGO, RemovesItsObjectAfterItsTime) {
  World w;
  GameObject* go = w.scene.CreateObject("Effect", nullptr, false);
  go->AddComponent<DestroyGO>()->time = 1;
  w.scene.Awaken(*go);
  Ref<GameObject> ref(go);
  while (ref && w.Now() < 3) w.Step();
  // The limit of 3 seconds ends the loop even if the object is never removed, and this check then
  // fails instead of the test hanging. The tolerance is a little over one step (0.0167), so
  // removal one frame late passes and two frames late (0.033) does not.
  EXPECT_NEAR(w.Now(), 1.0, 0.02);
}

TEST(DestroyGO, WithParticlesStopsEmittingFirstThenRemovesAfterAsLongAgain) {
  World w;
  GameObject* go = w.scene.CreateObject("Effect", nullptr, false);
  auto* destroy = go->AddComponent<DestroyGO>();
  destroy->Particle = true;
  // The one value counts twice: emission stops at 1 second and the object goes at 2.
  destroy->time = 1;
  GameObject* sparks = w.scene.CreateObject("Sparks", &go->GetTransform(), false);
  auto* ps = sparks->AddComponent<ParticleSystem>();
  ps->rateOverTime = 10;
  w.scene.Awaken(*go);
  Ref<GameObject> ref(go);
  // The particle system sits on a child and goes with the parent, so a raw pointer would dangle in
  // the loop below.
  Ref<ParticleSystem> psRef(ps);
  // -1 means not seen yet. It lets the first stop alone be recorded, and if emission never stops
  // it stays -1 and fails the check.
  double stoppedAt = -1;
  while (ref && w.Now() < 4) {
    w.Step();
    // psRef is tested again after the step, because that step may have removed the object.
    if (stoppedAt < 0 && psRef && !psRef->IsEmitting()) stoppedAt = w.Now();
  }
  EXPECT_NEAR(stoppedAt, 1.0, 0.02);
  EXPECT_NEAR(w.Now(), 2.0, 0.02);
}

TEST(ComponentDestroyerScript, RemovesEveryColliderOfTheActiveHierarchyAtOnce) {
  World w;
  GameObject* root = w.Make("Root");
  root->AddComponent<BoxCollider>();
  GameObject* child = w.Make("Child", root);
  child->AddComponent<CapsuleCollider>();
  child->AddComponent<Rigidbody>();
  GameObject* hidden = w.Make("Hidden", root);
  hidden->AddComponent<BoxCollider>();
  // Deactivated after its collider is in place, so the tool meets an inactive object that does
  // have something to strip.
  hidden->SetActive(false);
  auto* tool = w.Make("Tool")->AddComponent<ComponentDestroyerScript>();
  tool->myObject = Ref<GameObject>(root);
  tool->DestroyColliders();
  // Asking for the base class Collider covers box and capsule alike. No step runs between the call
  // and these checks, so a removal put off to a later frame would fail here.
  EXPECT_EQ(root->GetComponent<Collider>(), nullptr);
  EXPECT_EQ(child->GetComponent<Collider>(), nullptr);
  EXPECT_NE(child->GetComponent<Rigidbody>(), nullptr);
  EXPECT_NE(hidden->GetComponent<BoxCollider>(), nullptr);  // inactive objects are left alone
}

// The source has one Arm with all four kinds of component, hinged to Base. The target has two
// objects named Arm, one directly below its root and one a level deeper, and a Base that already
// carries a body.
struct CopyWorld : World {
  CopyWorld() {
    from = Make("From");
    GameObject* arm = Make("Arm", from);
    auto* box = arm->AddComponent<BoxCollider>();
    box->size = {2, 3, 4};
    box->center = {0, 1, 0};
    auto* capsule = arm->AddComponent<CapsuleCollider>();
    capsule->radius = 0.25f;
    capsule->height = 3;
    capsule->direction = 2;
    capsule->center = {1, 0, 0};
    auto* body = arm->AddComponent<Rigidbody>();
    body->isKinematic = true;
    // Differs from the mass of 1 expected on the copies, which shows that mass is not carried
    // over.
    body->mass = 7;
    GameObject* base = Make("Base", from);
    base->AddComponent<Rigidbody>();
    auto* hinge = arm->AddComponent<HingeJoint>();
    // Points at the source's own Base; a copy has to be linked to the target's object of that name
    // instead.
    hinge->connectedBody = Ref<Rigidbody>(base->GetComponent<Rigidbody>());
    hinge->axis = {0, 0, 1};
    hinge->useLimits = true;
    hinge->limits = {-30, 45};
    // Turned off here so that finding it on in the copies proves the flag is not copied.
    hinge->autoConfigureConnectedAnchor = false;

    to = Make("To");
    armA = Make("Arm", to);
    GameObject* holder = Make("Holder", to);
    armB = Make("Arm", holder);
    baseT = Make("Base", to);
    baseT->AddComponent<Rigidbody>();
    tool = Make("Tool")->AddComponent<CopyComponentsByGOName>();
    tool->fromGO = Ref<GameObject>(from);
    tool->toGO = Ref<GameObject>(to);
  }
  GameObject *from, *to, *armA, *armB, *baseT;
  CopyComponentsByGOName* tool;
};

TEST(CopyComponentsByGOName, CopiesTheChosenKindsToEveryTargetOfTheSameName) {
  CopyWorld w;
  LogCapture log;
  w.tool->copyBoxColl = w.tool->copyCapsuleColl = w.tool->copyRigidbody = w.tool->copyHingeJoint = true;
  w.tool->CopyComponents();
  // Both arms must receive the components, so the search has to go below direct children and past
  // the first match.
  for (GameObject* arm : {w.armA, w.armB}) {
    auto* box = arm->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, (Vec3{2, 3, 4}));
    EXPECT_EQ(box->center, (Vec3{0, 1, 0}));
    auto* capsule = arm->GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->radius, 0.25f);
    EXPECT_EQ(capsule->height, 3);
    EXPECT_EQ(capsule->direction, 2);
    EXPECT_EQ(capsule->center, (Vec3{1, 0, 0}));
    auto* body = arm->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_EQ(body->mass, 1);  // only the kinematic flag is copied
    auto* hinge = arm->GetComponent<HingeJoint>();
    ASSERT_NE(hinge, nullptr);
    EXPECT_EQ(hinge->connectedBody.get(), w.baseT->GetComponent<Rigidbody>());  // its first body
    EXPECT_TRUE(hinge->autoConfigureConnectedAnchor);
    EXPECT_EQ(hinge->axis, (Vec3{0, 0, 1}));
    EXPECT_TRUE(hinge->useLimits);
    EXPECT_EQ(hinge->limits, (JointLimits{-30, 45}));
  }
  // The target Base already had a body and gets another one.
  int bodies = 0;
  // GetComponent gives a single body, so the list is walked and each match adds one: the original
  // body plus the copied one make 2.
  for (auto& c : w.baseT->Components()) bodies += dynamic_cast<Rigidbody*>(c.get()) != nullptr;
  EXPECT_EQ(bodies, 2);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Copy done!"));
}

TEST(CopyComponentsByGOName, WithEverySwitchOffNothingIsAddedButTheCopyIsReported) {
  CopyWorld w;
  LogCapture log;
  size_t before = w.armA->Components().size();
  w.tool->CopyComponents();
  EXPECT_EQ(w.armA->Components().size(), before);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Copy done!"));
}

TEST(CopyComponentsByGOName, AConnectedBodyMissingFromTheTargetIsReported) {
  CopyWorld w;
  // Renames the target's object only. The hinge still refers to the source's Base, so the lookup
  // by that name finds nothing.
  w.baseT->SetName("Plinth");
  LogCapture log;
  w.tool->copyHingeJoint = true;
  w.tool->CopyComponents();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "FindByName: Rigidbody Base not found"));
  // The hinge is added all the same, with its link left empty.
  ASSERT_NE(w.armA->GetComponent<HingeJoint>(), nullptr);
  EXPECT_FALSE(w.armA->GetComponent<HingeJoint>()->connectedBody);
}

TEST(FreeRotateHandle, KeepsItsWorldRotationUnderASpinningParent) {
  World w;
  GameObject* parent = w.Make("Spinner");
  GameObject* child = w.scene.CreateObject("Handle", &parent->GetTransform(), false);
  child->GetTransform().SetEulerAngles({0, 0, 30});
  child->AddComponent<FreeRotateHandle>();
  w.scene.Awaken(*child);
  // Read after Awaken and before the parent first turns, so it is the pose to be kept.
  Quat held = child->GetTransform().Rotation();
  for (int f = 0; f < 30; ++f) {
    parent->GetTransform().SetEulerAngles({0, 10.0f * f, 4.0f * f});
    w.Step();
    Quat now = child->GetTransform().Rotation();
    // A quaternion and its negative are the same rotation, so the dot product may be near 1 or -1.
    // A tolerance of 1e-5 allows about half a degree of drift.
    ASSERT_NEAR(std::fabs(Dot(now, held)), 1, 1e-5) << f;
  }
}

TEST(ComponentExtensions, RunsTheActionOnceAfterTheDelayUnlessTheOwnerGoesFirst) {
  struct Case {
    const char* what;
    int ownerGoneAtFrame;  // -1: the owner stays
    bool destroy;          // else deactivate
    int calls;
  };
  for (Case c :
       {Case{"stays", -1, false, 1}, Case{"destroyed", 10, true, 0}, Case{"deactivated", 10, false, 0}}) {
    World w;
    GameObject* go = w.Make("Owner");
    // Serves here just as a component that can own the action.
    auto* owner = go->AddComponent<FreeRotateHandle>();
    int calls = 0;
    double at = 0;
    ComponentExtensions::Invoke(
        *owner, [&] { ++calls, at = w.Now(); }, 0.5f);
    // Sixty steps make one second, twice the delay, so an action that wrongly repeated every half
    // second would be counted again. An owner lost at frame 10 goes after about 0.17 seconds, well
    // before the action is due.
    for (int f = 0; f < 60; ++f) {
      if (f == c.ownerGoneAtFrame) {
        if (c.destroy)
          w.scene.Destroy(go);
        else
          go->SetActive(false);
      }
      w.Step();
    }
    EXPECT_EQ(calls, c.calls) << c.what;
    // Without a call the time was never set, so there is nothing to compare.
    if (c.calls) {
      EXPECT_NEAR(at, 0.5, 0.02);
    }
  }
}

}  // namespace
}  // namespace vt
