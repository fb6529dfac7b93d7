// The data folder: field values of every kind, materials, listing, caching, scene documents, start-up checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/DataError.h"
#include "platform/math/ColorVision.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/EngineContext.h"
#include "platform/runtime/Runtime.h"
#include "resources_fixture.h"

namespace vt::restest {
namespace {

using Journal = std::vector<std::string>;

// Writes JSON documents into a temporary folder, loads them through Resources and checks the
// objects, materials, names or DataError that come back. ResProbe components add entries such as
// "hud.create" to a shared journal, which shows which steps ran and in what order. Parsed
// documents are cached, so a test that rewrites a file sees the new text only after a release. The
// folder is declared before res because res is built from its path.
struct DocumentsTest : ::testing::Test {
  TempFolder data;
  Runtime rt;
  Resources res{data.Path()};
  // The journal is reached through a static call and outlives a fixture, so entries from an
  // earlier test would otherwise end up in the exact comparisons below.
  void SetUp() override { ResProbe::Journal().clear(); }
};

TEST_F(DocumentsTest, ReadsEveryKindOfField) {
  data.Write("materials/paper_a.json", R"({"kind": "paper", "color": [0.5, 0.25, 1]})");
  data.Write("materials/candy.json",
             R"({"kind": "candy", "color": [1, 0, 0, 0.5], "secondaryColor": [0, 1, 0],
    "gloss": 1, "metallic": 0.25, "emission": 2, "texture": "stripes"})");
  data.Write("templates/t.json", R"({"name": "T", "components": [{"type": "ResFields",
    "flag": true, "count": -4, "speed": 2, "text": "hi", "size": [1, 2], "offset": [1.5, -2, 3],
    "tint": [0.1, 0.2, 0.3], "color": [0, 0.5, 1, 0.25], "turn": [0, 90, 0],
    "curve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 2}]}, "flavour": "Cocoa",
    "counts": [3, 1, 2], "material": "candy", "materials": ["paper_a", "candy"], "needed": 5}]})");
  auto* f = Instantiate(res.GetTemplate("t"))->GetComponent<ResFields>();
  EXPECT_TRUE(f->flag);
  EXPECT_EQ(f->count, -4);
  EXPECT_EQ(f->speed, 2.0f) << "a whole number is a float too";
  EXPECT_EQ(f->text, "hi");
  EXPECT_EQ(f->size, Vec2(1, 2));
  EXPECT_EQ(f->offset, Vec3(1.5f, -2, 3));
  EXPECT_EQ(f->tint, Vec4(0.1f, 0.2f, 0.3f, 1)) << "three numbers for a Vec4 leave alpha 1";
  EXPECT_EQ(f->color, Vec4(0, 0.5f, 1, 0.25f));
  // The file gives Euler degrees but the field holds a rotation, so the angle is read back through
  // a conversion and compared with a tolerance.
  EXPECT_NEAR(f->turn.EulerAngles().y, 90, 1e-3);
  EXPECT_FLOAT_EQ(f->curve.Evaluate(1), 2);
  EXPECT_EQ(f->flavour, Flavour::Cocoa);
  EXPECT_EQ(f->counts, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(f->needed, 5);
  ASSERT_NE(f->material, nullptr);
  EXPECT_EQ(f->material, &res.GetMaterial("candy")) << "one Material per name";
  // Stops the test before materials[0] is read from a list that came back too short.
  ASSERT_EQ(f->materials.size(), 2u);
  EXPECT_EQ(f->materials[0]->name, "paper_a");

  const Material& candy = *f->material;
  EXPECT_EQ(candy.kind, "candy");
  EXPECT_EQ(candy.color, Vec4(1, 0, 0, 0.5f));
  EXPECT_EQ(candy.secondaryColor, Vec4(0, 1, 0, 1));
  EXPECT_EQ(candy.gloss, 1);
  EXPECT_EQ(candy.metallic, 0.25f);
  EXPECT_EQ(candy.emission, 2);
  EXPECT_EQ(candy.texture, "stripes");
  const Material& paper = res.GetMaterial("paper_a");
  EXPECT_EQ(paper.color, Vec4(0.5f, 0.25f, 1, 1));
  // The paper file gives neither gloss nor texture, so these two lines pin the defaults: 0 and
  // empty.
  EXPECT_EQ(paper.gloss, 0);
  EXPECT_TRUE(paper.texture.empty());
}

TEST_F(DocumentsTest, AToneOfAMaterialCopiesItAndMovesItsLightness) {
  data.Write(
      "materials/berry.json",
      R"({"kind": "candy", "color": [0.86, 0.1, 0.14, 0.5], "secondaryColor": [1, 0.9, 0.9], "gloss": 0.8})");
  // Only the keys written here differ from the base. Lightness is no colour of its own but a shift
  // of the base colour's lightness, here 20 down.
  data.Write("materials/berry_dark.json",
             R"({"base": "berry", "lightness": -20, "secondaryColor": [1, 1, 1]})");
  data.Write("materials/berry_same.json", R"({"base": "berry", "gloss": 0.2})");
  const Material& base = res.GetMaterial("berry");
  const Material& dark = res.GetMaterial("berry_dark");
  EXPECT_EQ(dark.name, "berry_dark");
  EXPECT_EQ(dark.kind, "candy");
  EXPECT_EQ(dark.gloss, base.gloss);
  EXPECT_EQ(dark.secondaryColor, Vec4(1, 1, 1, 1)) << "what the tone gives replaces the base's";
  EXPECT_EQ(dark.color.w, 0.5f);
  // In Lab, x is the lightness and y and z span the colour plane, so the angle atan2(z, y) is the
  // hue. Darkening should lower x by 20 and leave that angle alone.
  Vec3 lab = SrgbToLab(base.color.xyz()), darkLab = SrgbToLab(dark.color.xyz());
  EXPECT_NEAR(darkLab.x, lab.x - 20, 0.3f);
  EXPECT_NEAR(std::atan2(darkLab.z, darkLab.y), std::atan2(lab.z, lab.y), 0.02f) << "the hue stays";
  const Material& same = res.GetMaterial("berry_same");
  // Without a lightness key the base colour must come through equal, not merely close as after a
  // trip through Lab.
  EXPECT_EQ(same.color, base.color);
  EXPECT_EQ(same.gloss, 0.2f);
}

TEST_F(DocumentsTest, ListsDocumentsByNameSortedWithSubFolders) {
  data.Write("templates/screens/Gameplay.json", "{}");
  data.Write("templates/bricks/Red.json", "{}");
  data.Write("templates/bricks/Blue.json", "{}");
  data.Write("templates/Tile.json", "{}");
  data.Write("templates/notes.txt", "not a document");
  // Names lose the folder and the .json ending, and notes.txt is left out. Capitals sort before
  // small letters, so Tile comes ahead of bricks/Blue.
  const std::vector<std::string> names{"Tile", "bricks/Blue", "bricks/Red", "screens/Gameplay"};
  EXPECT_EQ(res.ListDocuments("templates"), names);
  // A folder that does not exist gives an empty list, not an error.
  EXPECT_TRUE(res.ListDocuments("nowhere").empty());
  EXPECT_EQ(res.Path("templates/Tile.json"), data / "templates/Tile.json");

  // The same names whichever way the data folder is reached: through a link, with "." and ".." parts.
  TempFolder elsewhere;
  std::filesystem::create_directory_symlink(data.Path(), elsewhere / "data");
  // The second spelling steps into templates and back out, which works because the writes above
  // created that folder. All three lead to the same files, so no part of the route may show up in
  // the names.
  for (const std::string& folder : {elsewhere / "data", data / "./templates/..", data.Path() + "//"}) {
    Resources reached(folder);
    EXPECT_EQ(reached.ListDocuments("templates"), names) << folder;
  }
}

TEST_F(DocumentsTest, DocumentsAreParsedOnce) {
  data.Write("levels/one.json", R"({"width": 3})");
  const nlohmann::json& first = res.LoadJson("levels/one.json");
  data.Write("levels/one.json", R"({"width": 2})");
  // The file now says 2, yet the same object must come back, still holding 3. Code that keeps a
  // reference such as first relies on this.
  EXPECT_EQ(&res.LoadJson("levels/one.json"), &first);
  EXPECT_EQ(first["width"], 3);
  data.Write("templates/x.json", R"({"name": "X"})");
  // The asker and place arguments take no part in the lookup: both calls must give the same
  // Template.
  EXPECT_EQ(&res.GetTemplate("x"), &res.GetTemplate("x", "asker.json", "/spawn"));
}

TEST_F(DocumentsTest, ReleasedDocumentsAreReadAfreshAndTemplatesStillInstance) {
  data.Write("levels/one.json", R"({"width": 3})");
  data.Write("meshes/box.json", R"({"shape": "quad"})");
  data.Write("templates/t.json", R"({"name": "T", "components": [{"type": "ResProbe", "label": "t"}]})");
  // The result is not kept, because the release below drops this document. The references mesh and
  // t are used after the release and must survive it.
  res.LoadJson("levels/one.json");
  const nlohmann::json& mesh = res.LoadJson("meshes/box.json");
  const Template& t = res.GetTemplate("t");
  // The argument lists the folders to keep, not those to drop: meshes stays cached while levels is
  // read again.
  res.ReleaseDocuments({"meshes"});
  data.Write("levels/one.json", R"({"width": 2})");
  data.Write("templates/t.json", R"({"name": "Changed"})");
  EXPECT_EQ(res.LoadJson("levels/one.json")["width"], 2) << "released: read again";
  EXPECT_EQ(&res.LoadJson("meshes/box.json"), &mesh) << "in a folder kept";
  // The template's entries point into its document, which is kept.
  GameObject* made = Instantiate(t);
  // The file on disk already says "Changed", so "T" shows that the instance was built from the
  // document parsed before the release.
  EXPECT_EQ(made->Name(), "T");
  EXPECT_EQ(made->GetComponent<ResProbe>()->label, "t");
}

TEST_F(DocumentsTest, CurrentIsTheFolderTheContextUses) {
  EXPECT_FALSE(Resources::Exists()) << "a context made without a data folder has none";
  // Using makes res current for as long as the guard lives, so the check that nothing is current
  // has to come before it.
  EngineContext::Using<Resources> usingRes(res);
  EXPECT_EQ(&Resources::Current(), &res);
  {
    Resources other(data.Path());
    // Declared after other and therefore destroyed first: res is current again before other goes
    // away.
    EngineContext::Using<Resources> usingOther(other);
    EXPECT_EQ(&Resources::Current(), &other);
  }
  EXPECT_EQ(&Resources::Current(), &res) << "the folder before comes back";
}

TEST_F(DocumentsTest, SceneIsCreatedAndEnabledWholeBeforeAnyFirstFrameStep) {
  data.Write("templates/screens/Gameplay.json", R"({"name": "Gameplay",
    "components": [{"type": "ResProbe", "label": "gameplay"}],
    "children": [{"name": "Hud", "components": [{"type": "ResProbe", "label": "hud"}]}]})");
  data.Write("scenes/Main.json", R"({"name": "Main", "objects": [
    {"name": "Managers", "components": [{"type": "ResProbe", "label": "managers"},
      {"type": "ResLinks", "target": {"object": "Canvas/Gameplay/Hud"}, "probe": {"object": "Camera"}}]},
    {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "ResProbe", "label": "camera"}]},
    {"name": "Canvas", "children": [{"template": "screens/Gameplay", "components": [
      {"type": "ResProbe", "label": "gameplay-in-scene"}]}]},
    {"name": "Off", "active": false, "components": [{"type": "ResProbe", "label": "off"}]}]})");
  std::vector<GameObject*> roots = res.LoadScene("Main", rt.GetScene());
  ASSERT_EQ(roots.size(), 4u);
  EXPECT_EQ(roots[1]->Name(), "Camera");
  EXPECT_EQ(roots[1]->GetTransform().Position(), Vec3(0, 0, -10));
  // Fields are read for the whole scene first, then each active component gets create and enable
  // together, parents before children. The scene's ResProbe entry overrides the one in the
  // template: both labels are read, but only gameplay-in-scene is created. Off is inactive, so it
  // reads its fields and goes no further.
  EXPECT_EQ(ResProbe::Journal(),
            (Journal{"managers.fields", "camera.fields", "gameplay.fields", "hud.fields",
                     "gameplay-in-scene.fields", "off.fields", "managers.create", "managers.enable",
                     "camera.create", "camera.enable", "gameplay-in-scene.create", "gameplay-in-scene.enable",
                     "hud.create", "hud.enable"}));
  auto* links = roots[0]->GetComponent<ResLinks>();
  EXPECT_EQ(links->target.get(), rt.GetScene().FindByPath("Canvas/Gameplay/Hud"));
  EXPECT_EQ(links->probe.get(), roots[1]->GetComponent<ResProbe>());
  // Managers comes first in the file and points at Hud, which is built later from a template. The
  // link is already set at create only because no create runs until every object exists.
  EXPECT_TRUE(links->targetSetAtCreate);

  // Cleared so that the next comparison sees only what the first frame adds.
  ResProbe::Journal().clear();
  rt.Step(1.0 / 60);
  EXPECT_EQ(ResProbe::Journal(),
            (Journal{"managers.start", "camera.start", "gameplay-in-scene.start", "hud.start"}));
}

TEST_F(DocumentsTest, ABadSceneLeavesTheSceneAsItWas) {
  data.Write("scenes/Main.json", R"({"name": "Main", "objects": [
    {"name": "A", "components": [{"type": "ResProbe", "label": "a"}]},
    {"name": "B", "components": [{"type": "ResLinks", "target": {"object": "B/Missing"}}]}]})");
  data.Write("scenes/Typo.json", R"({"name": "Typo", "object": []})");
  try {
    res.LoadScene("Main", rt.GetScene());
    FAIL();
  } catch (const DataError& e) {
    // Indices count from zero: object 1 is B and component 0 is its ResLinks, followed by the keys
    // down to the path that leads nowhere.
    EXPECT_EQ(e.File(), data / "scenes/Main.json");
    EXPECT_EQ(e.Place(), "/objects/1/components/0/target/object");
  }
  // A was sound and had read its fields before B failed, so a count of zero shows that it was
  // removed again.
  EXPECT_EQ(rt.GetScene().ObjectCount(), 0u);
  // No create entry: the failure comes before any hook runs, so no component has started work that
  // would need undoing.
  EXPECT_EQ(ResProbe::Journal(), (Journal{"a.fields"}));
  try {
    res.LoadScene("Typo", rt.GetScene());
    FAIL();
  } catch (const DataError& e) {
    // The error names the list that is missing, not the misspelt key "object" found in its place.
    EXPECT_EQ(e.Place(), "/objects");
  }
}

TEST_F(DocumentsTest, StartUpCheckBuildsEverythingAndRunsNoHook) {
  data.Write("materials/m.json", R"({"kind": "paper", "color": [1, 1, 1]})");
  data.Write("templates/a.json", R"({"name": "A", "components": [{"type": "ResProbe", "label": "a"},
    {"type": "ResFields", "material": "m", "needed": 1}], "children": [{"template": "b/c"}]})");
  data.Write("templates/b/c.json", R"({"name": "C", "components": [{"type": "ResProbe", "label": "c"}]})");
  data.Write("scenes/Main.json", R"({"name": "Main", "objects": [{"template": "a"}]})");
  EXPECT_NO_THROW(res.CheckAll());
  // Template a gives a and its child c, template b/c gives c, and the scene gives a and c again:
  // five reads in that order.
  EXPECT_EQ(ResProbe::Journal(), (Journal{"a.fields", "c.fields", "c.fields", "a.fields", "c.fields"}))
      << "each template (a, then b/c) and the scene read their fields; nothing was created";
  EXPECT_EQ(rt.GetScene().ObjectCount(), 0u) << "the running scene is untouched";

  // A number where the label needs text. It is written only after CheckAll has passed, so the
  // failure below can come from this file alone.
  data.Write("templates/b/d.json", R"({"name": "D", "components": [{"type": "ResProbe", "label": 7}]})");
  try {
    res.CheckAllTemplates();
    FAIL() << "a bad template passed";
  } catch (const DataError& e) {
    EXPECT_EQ(e.File(), data / "templates/b/d.json");
    EXPECT_EQ(e.Place(), "/components/0/label");
  }
  // Two numbers are too few for a colour, which takes three or four. The bad template d is still
  // in the folder, so only the materials are checked here; otherwise it could cause the throw.
  data.Write("materials/n.json", R"({"kind": "paper", "color": [1, 1]})");
  EXPECT_THROW(res.CheckAllMaterials(), DataError) << "materials no template uses are checked too";
}

}  // namespace
}  // namespace vt::restest
