// The component lifecycle order, activation, references and the two kinds of destruction.
#include <gtest/gtest.h>

#include "platform/runtime/Runtime.h"
#include "scene_probe.h"

namespace vt::test {
namespace {

// The tests in this file care about the number and order of steps; the length just has to be a
// plausible frame.
constexpr double kFrame = 1.0 / 60;

struct SceneTest : ::testing::Test {
  std::vector<std::string> log;  // outlives the runtime, whose teardown still notifies the probes
  Runtime rt;

  // The log and label are set before the component is added, because on an active object
  // AddComponent runs OnCreate and OnEnable at once and a probe without a log records nothing. The
  // object takes ownership, and the pointer returned is valid only until the probe is destroyed.
  LifecycleProbe* Attach(GameObject* go, const std::string& label) {
    auto probe = std::make_unique<LifecycleProbe>();
    probe->log = &log;
    probe->label = label;
    return static_cast<LifecycleProbe*>(go->AddComponent(std::move(probe)));
  }
};

TEST_F(SceneTest, LifecycleRunsInTheWrittenOrder) {
  GameObject* go = rt.GetScene().CreateObject("a");
  Attach(go, "a");
  // Creating and enabling happen inside Attach; OnStart waits for the first frame and comes just
  // before the first update.
  EXPECT_EQ(log, (std::vector<std::string>{"a.create", "a.enable"}));
  rt.Step(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"a.create", "a.enable", "a.start", "a.update", "a.late"}));
  log.clear();
  // Both notifications are sent within the SetActive calls. The frame that follows has no second
  // "a.start", as a component starts once however often it is enabled again.
  go->SetActive(false);
  go->SetActive(true);
  rt.Step(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"a.disable", "a.enable", "a.update", "a.late"}));
  log.clear();
  rt.GetScene().Destroy(go);
  EXPECT_TRUE(log.empty()) << "Destroy waits for the end of the frame";
  rt.Step(kFrame);
  // An object marked for destruction still takes part in the whole frame, and its end comes after
  // the late update.
  EXPECT_EQ(log, (std::vector<std::string>{"a.update", "a.late", "a.disable", "a.destroy"}));
}

TEST_F(SceneTest, DormantAssemblyRunsHooksParentFirstWhenAwakened) {
  Scene& scene = rt.GetScene();
  // The last argument leaves the object dormant: probes can be attached without any hook running
  // until Awaken is called.
  GameObject* root = scene.CreateObject("root", nullptr, false);
  GameObject* child = scene.CreateObject("child", &root->GetTransform(), false);
  Attach(root, "root");
  Attach(child, "child");
  EXPECT_TRUE(log.empty());
  // Awakening the root takes the child along. The root gets both create and enable before the
  // child gets either, so a child's OnCreate can count on an enabled parent.
  scene.Awaken(*root);
  EXPECT_EQ(log, (std::vector<std::string>{"root.create", "root.enable", "child.create", "child.enable"}));
}

TEST_F(SceneTest, InactiveObjectIsCreatedOnlyWhenFirstActivated) {
  GameObject* parent = rt.GetScene().CreateObject("p");
  parent->SetActive(false);
  GameObject* child = rt.GetScene().CreateObject("c", &parent->GetTransform());
  Attach(child, "c");
  // A whole frame passes under the inactive parent, to show that not even OnCreate runs while an
  // ancestor is inactive.
  rt.Step(kFrame);
  EXPECT_TRUE(log.empty());
  parent->SetActive(true);
  rt.Step(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"c.create", "c.enable", "c.start", "c.update", "c.late"}));
}

TEST_F(SceneTest, DisabledComponentIsCreatedButNotEnabled) {
  // The object has to be dormant here. On an active one Attach would already have enabled the
  // probe before SetEnabled could turn it off.
  GameObject* go = rt.GetScene().CreateObject("a", nullptr, false);
  LifecycleProbe* p = Attach(go, "a");
  p->SetEnabled(false);
  rt.GetScene().Awaken(*go);
  rt.Step(kFrame);
  // A disabled component gets neither OnStart nor updates, even though the frame ran; its start is
  // put off until it is enabled.
  EXPECT_EQ(log, (std::vector<std::string>{"a.create"}));
  p->SetEnabled(true);
  rt.Step(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"a.create", "a.enable", "a.start", "a.update", "a.late"}));
}

TEST_F(SceneTest, RefsReadAsNoneOnceTheObjectIsDestroyed) {
  GameObject* go = rt.GetScene().CreateObject("a");
  LifecycleProbe* p = Attach(go, "a");
  Ref<GameObject> goRef(go);
  Ref<LifecycleProbe> probeRef(p);
  // A reference converted to the base class must follow the same object and go empty with it.
  Ref<Component> asBase = probeRef;
  // From here on go and p must not be used; the Refs may still be asked, and they read as none.
  rt.GetScene().DestroyImmediate(go);
  EXPECT_FALSE(goRef);
  EXPECT_FALSE(probeRef);
  EXPECT_FALSE(asBase);
  EXPECT_TRUE(goRef == nullptr);
  EXPECT_EQ(rt.GetScene().FindByPath("a"), nullptr);
}

TEST_F(SceneTest, DestroyImmediateRemovesChildrenFirstWithinTheCall) {
  Scene& scene = rt.GetScene();
  GameObject* root = scene.CreateObject("root");
  GameObject* a = scene.CreateObject("a", &root->GetTransform());
  GameObject* b = scene.CreateObject("b", &root->GetTransform());
  Attach(root, "root");
  Attach(a, "a");
  Attach(b, "b");
  // Deactivating b sends its disable now, so the destruction below must not send it again and b
  // gets just "b.destroy".
  b->SetActive(false);
  log.clear();
  scene.DestroyImmediate(root);
  // The children go in reverse order of creation, b before a, and the root last, so a parent is
  // still there while its children say their farewells.
  EXPECT_EQ(
      log, (std::vector<std::string>{"b.destroy", "a.disable", "a.destroy", "root.disable", "root.destroy"}));
  EXPECT_TRUE(scene.Roots().empty());
}

TEST_F(SceneTest, EndOfFrameDestroyKeepsTheObjectInTheHierarchyUntilTheFrameEnds) {
  Scene& scene = rt.GetScene();
  GameObject* root = scene.CreateObject("root");
  GameObject* child = scene.CreateObject("child", &root->GetTransform());
  Ref<GameObject> ref(child);
  scene.Destroy(child);
  // The pending destruction does not show yet: the reference holds and the parent still counts the
  // child.
  EXPECT_TRUE(ref);
  EXPECT_EQ(root->GetTransform().ChildCount(), 1);
  rt.Step(kFrame);
  EXPECT_FALSE(ref);
  EXPECT_EQ(root->GetTransform().ChildCount(), 0);
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPose) {
  Scene& scene = rt.GetScene();
  GameObject* parent = scene.CreateObject("parent");
  parent->GetTransform().SetPosition({1, 2, 3});
  parent->GetTransform().SetEulerAngles({0, 0, 90});
  parent->GetTransform().SetLocalScale({2, 2, 2});
  GameObject* child = scene.CreateObject("child");
  child->GetTransform().SetPosition({5, 0, 0});
  // SetParent keeps the world pose by working out a new local one, so the position checked next is
  // still (5, 0, 0).
  child->GetTransform().SetParent(&parent->GetTransform());
  Vec3 p = child->GetTransform().Position();
  EXPECT_NEAR(p.x, 5, 1e-5);
  EXPECT_NEAR(p.y, 0, 1e-5);
  EXPECT_NEAR(p.z, 0, 1e-5);
  // The parent doubles everything, so a world scale of 1 means that the local scale became 0.5.
  EXPECT_NEAR(child->GetTransform().LossyScale().x, 1, 1e-5);
  Vec3 local = child->GetTransform().LocalPosition();
  // The offset (4, -2, -3) turned back by 90 degrees about z and halved.
  EXPECT_NEAR(local.x, -1, 1e-5);
  // Turned back, (4, -2, -3) is (-2, -4, -3), and half of that is (-1, -2, -1.5).
  EXPECT_NEAR(local.y, -2, 1e-5);
  EXPECT_NEAR(local.z, -1.5, 1e-5);
  parent->GetTransform().SetPosition({0, 0, 0});
  // The parent moved by -1 in x, so the child goes from 5 to 4 while its local position stays the
  // same.
  EXPECT_NEAR(child->GetTransform().Position().x, 4, 1e-5);
  // The world-space children move with the parent; the keep-world re-parent to the top keeps it.
  child->GetTransform().SetParent(nullptr);
  EXPECT_NEAR(child->GetTransform().Position().x, 4, 1e-5);
  // Detached from its parent, the child counts as a root beside it.
  EXPECT_EQ(scene.Roots().size(), 2u);
}

TEST_F(SceneTest, ComponentLookupsFollowTheHierarchy) {
  Scene& scene = rt.GetScene();
  GameObject* root = scene.CreateObject("root");
  GameObject* mid = scene.CreateObject("mid", &root->GetTransform());
  GameObject* leaf = scene.CreateObject("leaf", &mid->GetTransform());
  LifecycleProbe* top = Attach(root, "root");
  LifecycleProbe* low = Attach(leaf, "leaf");
  // The search upwards starts at the object itself, so leaf finds its own probe, while mid has
  // none and gets the root's.
  EXPECT_EQ(leaf->GetComponentInParent<LifecycleProbe>(), low);
  EXPECT_EQ(mid->GetComponentInParent<LifecycleProbe>(), top);
  mid->SetActive(false);
  // The root's own probe is counted too. Deactivating mid hides leaf below it, and passing true
  // brings leaf back into the result.
  EXPECT_EQ(root->GetComponentsInChildren<LifecycleProbe>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<LifecycleProbe>(true).size(), 2u);
  // Lookup by path goes by names from the root downwards and finds leaf even though mid is
  // inactive.
  EXPECT_EQ(scene.FindByPath("root/mid/leaf"), leaf);
}

// Destroys another object and then its own in the middle of the update pass. The victim must be
// set before the first frame, and its own object goes last because both calls are made through
// Owner().
struct Killer : Component {
  VT_COMPONENT(Killer)
 public:
  GameObject* victim = nullptr;
  void Update() override {
    Owner().GetScene().DestroyImmediate(victim);
    Owner().GetScene().DestroyImmediate(&Owner());
  }
};

TEST_F(SceneTest, DestroyingDuringUpdateIsSafe) {
  Scene& scene = rt.GetScene();
  GameObject* victim = scene.CreateObject("victim");
  Attach(victim, "victim");
  GameObject* killer = scene.CreateObject("killer");
  killer->AddComponent<Killer>()->victim = victim;
  rt.Step(kFrame);
  // The second frame shows that neither destroyed object is visited again; another Update of
  // Killer would reach for a victim that is gone.
  rt.Step(kFrame);
  EXPECT_EQ(scene.ObjectCount(), 0u);
}

}  // namespace
}  // namespace vt::test
