// The scene dump: one entry per live object in hierarchy order, with world poses and component fields.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/resources/SceneDump.h"
#include "platform/runtime/Runtime.h"
#include "resources_fixture.h"

namespace vt::restest {
namespace {

using nlohmann::json;

// The six objects made here cover nesting, an inactive parent and a destroyed object, so the
// dump's paths, flags and poses can each be checked against a known entry.
TEST(SceneDump, HasTheDocumentedShape) {
  Runtime rt;
  Scene& scene = rt.GetScene();
  GameObject* board = scene.CreateObject("Board");
  board->GetTransform().SetPosition({1, 0, 0});
  board->GetTransform().SetLocalEulerAngles({0, 90, 0});
  GameObject* place = scene.CreateObject("Place", &board->GetTransform());
  place->GetTransform().SetLocalPosition({0, 0, 2});
  place->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
  place->SetTag("Place");
  place->AddComponent<ResDump>()->index = 4;
  GameObject* hidden = scene.CreateObject("Hidden", &place->GetTransform());
  hidden->SetActive(true);
  GameObject* off = scene.CreateObject("Off");
  off->SetActive(false);
  GameObject* lid = scene.CreateObject("Lid", &off->GetTransform());
  lid->AddComponent<ResProbe>();
  GameObject* gone = scene.CreateObject("Gone");
  // Destroyed before the dump is taken, so six created objects leave five entries.
  scene.DestroyImmediate(gone);

  json dump = DumpScene(scene, 12, 0.2);
  EXPECT_EQ(dump["frame"], 12);
  EXPECT_EQ(dump["t"], 0.2);
  const json& objects = dump["objects"];
  // Must stop the test on a mismatch, because the checks below index entries up to 4.
  ASSERT_EQ(objects.size(), 5u);
  std::vector<std::string> paths;
  for (const json& o : objects) paths.push_back(o["path"]);
  // A parent comes before its children and a whole subtree before the next root, which is why
  // entry 1 is Place, 3 is Off and 4 is Lid.
  EXPECT_EQ(paths,
            (std::vector<std::string>{"Board", "Board/Place", "Board/Place/Hidden", "Off", "Off/Lid"}));

  const json& p = objects[1];
  EXPECT_EQ(p["active"], true);
  EXPECT_EQ(p["tag"], "Place");
  // World position: 2 along the board's local z, which its 90-degree turn points along world x.
  EXPECT_NEAR(p["position"][0].get<double>(), 3, 1e-5);
  EXPECT_NEAR(p["position"][2].get<double>(), 0, 1e-5);
  EXPECT_NEAR(p["euler"][1].get<double>(), 90, 1e-3) << "world Euler angles";
  // One half is exact in both float and double, so plain equality holds without a tolerance.
  EXPECT_EQ(p["scale"], json::array({0.5, 0.5, 0.5})) << "local scale";
  EXPECT_EQ(p["components"], json::array({"ResDump"}));
  EXPECT_EQ(p["index"], 4) << "component fields are merged into the entry";
  // ResDump writes "index" and "tag". The entry has no "index", so 4 goes in under that name,
  // while "tag" already holds "Place" and the component's value moves to "ResDump.tag".
  EXPECT_EQ(p["ResDump.tag"], "dumped") << "a member the entry has already is kept apart";

  EXPECT_EQ(objects[0]["components"], json::array());
  EXPECT_EQ(objects[0]["scale"], json::array({1, 1, 1}));
  EXPECT_EQ(objects[3]["active"], false);
  // Lid itself was never switched off. The false comes from its parent Off.
  EXPECT_EQ(objects[4]["active"], false) << "active in the hierarchy, not the object's own flag";
  EXPECT_EQ(objects[4]["components"], json::array({"ResProbe"}));
  EXPECT_EQ(objects[4]["tag"], "Untagged");
}

}  // namespace
}  // namespace vt::restest
