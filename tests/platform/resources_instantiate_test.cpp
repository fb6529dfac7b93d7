// Instancing templates: order of the lifecycle steps, references, nested instances and overrides, poses.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/DataError.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Runtime.h"
#include "resources_fixture.h"

namespace vt::restest {
namespace {

using Journal = std::vector<std::string>;

// The order of members matters: res is built from the path of data, so data has to come first, and
// the folder is removed only after res and rt are gone. Instantiate is given no scene, yet its
// objects turn up in the scene of rt.
struct InstantiateTest : ::testing::Test {
  TempFolder data;
  Runtime rt;
  Resources res{data.Path()};
  // The journal is static and outlives each test, so entries from an earlier test would otherwise
  // spoil the comparisons.
  void SetUp() override { ResProbe::Journal().clear(); }
};

// Labels follow the document depth first, with the nested template "inner" placed between its
// parent "a" and the later sibling "b". Two probes on the root show the order within one object.
TEST_F(InstantiateTest, FieldsAreReadFirstThenCreationAndEnablingRunInsideTheCallParentFirst) {
  data.Write("templates/inner.json",
             R"({"name": "Inner", "components": [{"type": "ResProbe", "label": "inner"}],
    "children": [{"name": "Deep", "components": [{"type": "ResProbe", "label": "deep"}]}]})");
  data.Write("templates/outer.json", R"({"name": "Outer",
    "components": [{"type": "ResProbe", "label": "root"}, {"type": "ResProbe", "label": "root2"}],
    "children": [{"name": "A", "components": [{"type": "ResProbe", "label": "a"}],
                  "children": [{"template": "inner"}]},
                 {"name": "B", "components": [{"type": "ResProbe", "label": "b"}]}]})");
  GameObject* go = Instantiate(res.GetTemplate("outer"));
  ASSERT_NE(go, nullptr);
  // Every field is read before the first creation. After that each component is created and
  // enabled as a pair before the next one is touched, so root2 is not yet created when root is
  // enabled.
  EXPECT_EQ(ResProbe::Journal(),
            (Journal{"root.fields", "root2.fields", "a.fields", "inner.fields", "deep.fields", "b.fields",
                     "root.create", "root.enable", "root2.create", "root2.enable", "a.create", "a.enable",
                     "inner.create", "inner.enable", "deep.create", "deep.enable", "b.create", "b.enable"}));
  // Clearing here leaves just what the step adds, which shows that OnStart waits for the first
  // step and does not run inside Instantiate.
  ResProbe::Journal().clear();
  rt.Step(1.0 / 60);
  EXPECT_EQ(ResProbe::Journal(),
            (Journal{"root.start", "root2.start", "a.start", "inner.start", "deep.start", "b.start"}));
  EXPECT_EQ(rt.GetScene().FindByPath("Outer/A/Inner/Deep")->GetComponent<ResProbe>()->label, "deep");
}

// Reading fields does not depend on the active flag, but creation does: "off" has its label before
// any hook runs.
TEST_F(InstantiateTest, InactiveChildIsBuiltButNotCreatedUntilActivated) {
  data.Write("templates/t.json", R"({"name": "T", "children": [{"name": "Off", "active": false,
    "components": [{"type": "ResProbe", "label": "off"}]}]})");
  GameObject* go = Instantiate(res.GetTemplate("t"));
  EXPECT_EQ(ResProbe::Journal(), (Journal{"off.fields"}));
  GameObject* off = &go->GetTransform().GetChild(0)->Owner();
  EXPECT_FALSE(off->ActiveSelf());
  // Creation and enabling both run inside this call, with no step in between.
  off->SetActive(true);
  EXPECT_EQ(ResProbe::Journal(), (Journal{"off.fields", "off.create", "off.enable"}));
}

TEST_F(InstantiateTest, ReferencesReachObjectsAndComponentsAnywhereInTheInstance) {
  data.Write("templates/other.json", R"({"name": "Other"})");
  // "Later" and "Later/Leaf" stand after the component that names them, so references can be set
  // only once the objects of the whole document exist. The list covers both spellings of the root,
  // "" and ".", as well as a child and a null.
  data.Write("templates/linked.json", R"({"name": "Root",
    "components": [{"type": "ResLinks", "target": {"object": "Later/Leaf"}, "probe": {"object": "Later"},
                    "many": [{"object": ""}, {"object": "."}, {"object": "First"}, null],
                    "spawn": {"template": "other"}}],
    "children": [{"name": "First", "components": [{"type": "ResLinks", "target": {"object": "."}}]},
                 {"name": "Later", "components": [{"type": "ResProbe", "label": "later"}],
                  "children": [{"name": "Leaf"}]}]})");
  GameObject* root = Instantiate(res.GetTemplate("linked"));
  auto* links = root->GetComponent<ResLinks>();
  GameObject* later = &root->GetTransform().GetChild(1)->Owner();
  EXPECT_EQ(links->target.get(), &later->GetTransform().GetChild(0)->Owner());
  EXPECT_EQ(links->probe.get(), later->GetComponent<ResProbe>());
  ASSERT_EQ(links->many.size(), 4u);
  EXPECT_EQ(links->many[0].get(), root);
  EXPECT_EQ(links->many[1].get(), root);
  EXPECT_EQ(links->many[2].get(), &root->GetTransform().GetChild(0)->Owner());
  // A null keeps its slot as an empty reference instead of being dropped, so the list still has
  // four items.
  EXPECT_EQ(links->many[3], nullptr);
  // Compares addresses: asking for the same name again returns the same Template object.
  EXPECT_EQ(links->spawn.tmpl, &res.GetTemplate("other"));
  EXPECT_TRUE(links->targetSetAtCreate) << "fields are read before any creation step";
  auto* first = root->GetTransform().GetChild(0)->Owner().GetComponent<ResLinks>();
  EXPECT_EQ(first->target.get(), root) << "paths start at the document's root, not at the component's object";

  // Two instances do not share references.
  GameObject* second = Instantiate(res.GetTemplate("linked"));
  // The empty path leads to the root of the new copy, not to that of the first.
  EXPECT_EQ(second->GetComponent<ResLinks>()->many[0].get(), second);
}

TEST_F(InstantiateTest, NestedInstanceOverridesMembersAndOnlyTheGivenFields) {
  // The two ResFields have a ResLinks between them, so matching overrides by position in the list
  // would go wrong. Matching goes by type and by order within the type: the third override below,
  // a ResLinks, lands on the template's second component.
  data.Write("templates/bricks/Red.json", R"({"name": "Red", "tag": "Brick", "position": [5, 5, 5],
    "scale": [2, 2, 2],
    "components": [{"type": "ResFields", "count": 3, "text": "red", "needed": 1},
                   {"type": "ResLinks", "target": {"object": "Core"}},
                   {"type": "ResFields", "count": 7, "needed": 2}],
    "children": [{"name": "Core"}]})");
  // The first child is the target of the override on the second. The third child instances the
  // same template without overrides, to show that the changes stay with one instance.
  data.Write("templates/tile.json", R"({"name": "Tile",
    "children": [{"name": "Highlight", "active": false},
                 {"template": "bricks/Red", "name": "Brick", "position": [0, 0, -0.25], "tag": "Top",
                  "components": [{"type": "ResFields", "text": "blue"},
                                 {"type": "ResFields", "count": 9},
                                 {"type": "ResLinks", "probe": null, "target": {"object": "Highlight"}}]},
                 {"template": "bricks/Red"}]})");
  GameObject* tile = Instantiate(res.GetTemplate("tile"));
  ASSERT_EQ(tile->GetTransform().ChildCount(), 3);
  GameObject& brick = tile->GetTransform().GetChild(1)->Owner();
  EXPECT_EQ(brick.Name(), "Brick");
  EXPECT_EQ(brick.Tag(), "Top");
  EXPECT_EQ(brick.GetTransform().LocalPosition(), Vec3(0, 0, -0.25f));
  EXPECT_EQ(brick.GetTransform().LocalScale(), Vec3(2, 2, 2)) << "not overridden: the template's own";
  std::vector<ResFields*> fields;
  // Collects the ResFields in component order, so index 0 and 1 stand for the template's count 3
  // and count 7.
  for (auto& c : brick.Components())
    if (auto* f = dynamic_cast<ResFields*>(c.get())) fields.push_back(f);
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0]->text, "blue");
  EXPECT_EQ(fields[0]->count, 3) << "a field the override leaves out keeps the template's value";
  EXPECT_EQ(fields[0]->needed, 1) << "a required field need not be repeated in an override";
  EXPECT_EQ(fields[1]->count, 9) << "the second override of a type goes to the second such component";
  // "Highlight" exists in tile.json and not in Red.json, so the path can be resolved only from the
  // tile's root. The template's own target "Core" is replaced.
  EXPECT_EQ(brick.GetComponent<ResLinks>()->target.get(), &tile->GetTransform().GetChild(0)->Owner())
      << "an override's paths are in the document holding it";

  GameObject& plain = tile->GetTransform().GetChild(2)->Owner();
  EXPECT_EQ(plain.Name(), "Red");
  EXPECT_EQ(plain.Tag(), "Brick");
  EXPECT_EQ(plain.GetTransform().LocalPosition(), Vec3(5, 5, 5));
  // "Core" is found below this brick and not below the tile, so a path written in a template still
  // works wherever the template is nested.
  EXPECT_EQ(plain.GetComponent<ResLinks>()->target.get(), &plain.GetTransform().GetChild(0)->Owner())
      << "the template's own paths start at its instance's root";
}

TEST_F(InstantiateTest, RootTakesTheWorldPoseWhenGivenElseTheTemplatesLocalPose) {
  data.Write("templates/t.json",
             R"({"name": "T", "position": [1, 2, 3], "euler": [0, 90, 0], "scale": [2, 1, 1]})");
  GameObject* parent = rt.GetScene().CreateObject("Parent");
  parent->GetTransform().SetPosition({10, 0, 0});
  const Template& t = res.GetTemplate("t");

  GameObject* local = Instantiate(t, &parent->GetTransform());
  EXPECT_EQ(local->GetTransform().Parent(), &parent->GetTransform());
  // The template's position counts from the parent: 10 + 1 gives x = 11, while y and z stay 2 and
  // 3.
  EXPECT_EQ(local->GetTransform().Position(), Vec3(11, 2, 3));
  EXPECT_NEAR(local->GetTransform().LocalEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(local->GetTransform().LocalScale(), Vec3(2, 1, 1));

  // A given pose replaces the template's position and turn and is taken in world space, even with
  // a parent.
  GameObject* placed = Instantiate(t, &parent->GetTransform(), Vec3{0, 0, 7}, Quat::Euler(0, 0, 45));
  Vec3 p = placed->GetTransform().Position();
  EXPECT_NEAR(p.x, 0, 1e-5);
  EXPECT_NEAR(p.z, 7, 1e-5);
  EXPECT_NEAR(placed->GetTransform().EulerAngles().z, 45, 1e-3);
  // World x = 0 under a parent at x = 10 makes the local x 0 - 10 = -10.
  EXPECT_NEAR(placed->GetTransform().LocalPosition().x, -10, 1e-5);

  GameObject* top = Instantiate(t);
  EXPECT_EQ(top->GetTransform().Parent(), nullptr);
  EXPECT_EQ(top->GetTransform().Position(), Vec3(1, 2, 3));
}

// The root's probe reads its fields before the child's reference to "Nowhere" fails, so the
// failure comes when part of the instance already exists and has to be taken back.
TEST_F(InstantiateTest, AFailedInstanceLeavesNothingBehindAndRunsNoHook) {
  data.Write("templates/bad.json", R"({"name": "Bad", "components": [{"type": "ResProbe", "label": "x"}],
    "children": [{"name": "C", "components": [{"type": "ResLinks", "target": {"object": "Nowhere"}}]}]})");
  GameObject* parent = rt.GetScene().CreateObject("Parent");
  // Counted after the parent is made, so the parent belongs to the expected total.
  size_t before = rt.GetScene().ObjectCount();
  EXPECT_THROW(Instantiate(res.GetTemplate("bad"), &parent->GetTransform()), DataError);
  // The step would bring out a start hook or a leftover object still waiting from the failed call.
  rt.Step(1.0 / 60);
  EXPECT_EQ(rt.GetScene().ObjectCount(), before);
  EXPECT_EQ(parent->GetTransform().ChildCount(), 0);
  EXPECT_EQ(ResProbe::Journal(), (Journal{"x.fields"}));
}

// The loop is a, b, X inside b, then a again. It passes through a plain child, so looking only at
// a template's direct children would miss it.
TEST_F(InstantiateTest, ATemplateThatContainsItselfIsRefused) {
  data.Write("templates/a.json", R"({"name": "A", "children": [{"template": "b"}]})");
  data.Write("templates/b.json",
             R"({"name": "B", "children": [{"name": "X", "children": [{"template": "a"}]}]})");
  data.Write("templates/twice.json",
             R"({"name": "Twice", "children": [{"template": "leaf"}, {"template": "leaf"}]})");
  data.Write("templates/leaf.json", R"({"name": "Leaf"})");
  try {
    Instantiate(res.GetTemplate("a"));
    FAIL() << "a cycle was built";
  } catch (const DataError& e) {
    // The fault is placed where the loop closes, in b.json at the entry that asks for "a" again,
    // and not in the template that was requested.
    EXPECT_EQ(e.File(), data / "templates/b.json");
    EXPECT_EQ(e.Place(), "/children/0/children/0/template");
  }
  // "leaf" appears twice but never inside itself, so a template may be repeated as long as it is
  // not among its own ancestors.
  EXPECT_EQ(Instantiate(res.GetTemplate("twice"))->GetTransform().ChildCount(), 2) << "siblings are no cycle";
}

}  // namespace
}  // namespace vt::restest
