// Loading the configuration, level, piece and theme documents: a small valid data folder, then a table
// of broken documents, each refused with its file, its place and the rule.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "flow/AssetsConfiguration.h"
#include "flow/AudioConfiguration.h"
#include "flow/Configuration.h"
#include "flow/Definitions.h"
#include "flow/EditorConfiguration.h"
#include "flow/GameplayConfiguration.h"
#include "flow/LevelsConfiguration.h"
#include "flow/PlayerProgressHelper.h"
#include "flow_fixture.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/DataError.h"
#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"
#include "support/Uses.h"

namespace vt {
namespace {

using json = nlohmann::json;
using flowtest::DataFolder;
using flowtest::TempFolder;

// Each name serves twice: as a template document under templates/board and as the
// AssetsConfiguration field that refers to it.
const char* const kBoardTemplates[] = {"ParticleOnPlace", "Edge",      "Tile",   "Corner", "Single",
                                       "EdgeX2",          "Corner180", "Lid1X1", "Lid1X2", "Lid1X3",
                                       "Lid2X2",          "Lid2X3",    "Lid3X3"};

// Two keys in rising time order, which the loader insists on; the CurveOutOfOrder case breaks it
// by moving the second key to -1.
json Curve() { return json::parse(R"({"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]})"); }

// Every document of a small game that loads, as JSON, by path.
std::map<std::string, json> ValidDocuments() {
  // Returns a new map on each call, so a test can change or erase documents without touching
  // another test. Paths are relative to the data folder. Each document has to stay valid, because
  // the broken cases rely on their own change being the only fault.
  std::map<std::string, json> d;
  d["templates/bricks/Red.json"] =
      json::parse(R"({"name": "Red", "components": [{"type": "Brick", "BrickModel": "Red"}]})");
  // A second template with the model Red, so that tests can tell comparing templates from
  // comparing models.
  d["templates/bricks/Crimson.json"] =
      json::parse(R"({"name": "Crimson", "components": [{"type": "Brick", "BrickModel": "Red"}]})");
  d["templates/bricks/Blue.json"] =
      json::parse(R"({"name": "Blue", "components": [{"type": "Brick", "BrickModel": "Blue"}]})");
  // Has no Brick component. That is no fault while no grid uses it; the TemplateWithoutBrick case
  // puts it in a cell.
  d["templates/bricks/Plain.json"] = json::parse(R"({"name": "Plain"})");
  for (const char* name : kBoardTemplates)
    d[std::string("templates/board/") + name + ".json"] = {{"name", name}};
  d["materials/paper.json"] = json::parse(R"({"kind": "paper", "color": [1, 1, 1]})");
  d["themes/A.json"] = json::parse(R"({"Material1": "paper", "Material2": "paper"})");
  d["pieces/Bar.json"] = json::parse(
      R"({"Rotary": true, "Shape": {"width": 2, "height": 1, "rows": [["bricks/Red", "bricks/Crimson"]]}})");
  // Rotary is left out on purpose: it then reads as false.
  d["pieces/Dot.json"] = json::parse(R"({"Shape": {"width": 1, "height": 1, "rows": [["bricks/Blue"]]}})");
  // The placed Blue brick lies at column 1 of row 1, where the pattern wants Red. The level loads
  // all the same, so placed bricks need to match the pattern in size but not in content.
  d["levels/L1.json"] = json::parse(R"({
    "ThreeStars": 2, "TwoStars": 3, "Shapes": ["pieces/Bar", "pieces/Dot"],
    "WinningPattern": {"width": 2, "height": 2, "rows": [["bricks/Red", "bricks/Red"], ["bricks/Blue", "bricks/Red"]]},
    "PlacedBricks": {"width": 2, "height": 2, "rows": [[null, null], [null, "bricks/Blue"]]}})");
  // Leaves out PlacedBricks and shares pieces/Dot with L1, to cover the default grid and shared
  // definitions. Equal star limits are allowed; TwoStars may just not be below ThreeStars.
  d["levels/L2.json"] = json::parse(R"({
    "ThreeStars": 1, "TwoStars": 1, "Shapes": ["pieces/Dot"],
    "WinningPattern": {"width": 1, "height": 1, "rows": [["bricks/Blue"]]}})");
  // With two levels, 1 is the highest repeat index the loader accepts.
  d["_Configuration/LevelsConfiguration.json"] = json::parse(
      R"({"type": "LevelsConfiguration", "AllLevels": ["levels/L1", "levels/L2"], "LevelRepeatStartIndex": 1})");
  // In nlohmann's brace syntax a list made only of pairs that start with a string becomes an
  // object, and other lists become arrays. So the outer braces give an object, while {"themes/A"}
  // gives an array with one name.
  json assets = {{"type", "AssetsConfiguration"}, {"LevelChange", 5}, {"Themes", {"themes/A"}}};
  for (const char* name : kBoardTemplates) assets[name] = {{"template", std::string("board/") + name}};
  d["_Configuration/AssetsConfiguration.json"] = assets;
  json gameplay = {{"type", "GameplayConfiguration"}};
  for (const char* c : {"WinCurve", "LidSlideToBox", "BoxEnters", "BoxLeaving"}) gameplay[c] = Curve();
  // 0.5 has an exact binary form, so a test can compare the loaded float with 0.5f directly.
  for (const char* t : {"BoxEntersAndLeavingTime", "UpStartDelay", "DownStartDelay", "UpTime", "DownTime",
                        "NextUpStartDelay", "NextDownStartDelay", "LidDownTime", "WinScreenTime"})
    gameplay[t] = 0.5;
  for (const char* v : {"OneChocolate", "TwoChocolate1", "TwoChocolate2", "ThreeChocolate1",
                        "ThreeChocolate2", "ThreeChocolate3"})
    gameplay[v] = {0, -5, 0};
  d["_Configuration/GameplayConfiguration.json"] = gameplay;
  // DebugMode is true here so that a test can tell a value read from the document from the false
  // it sets in memory.
  d["_Configuration/EditorConfiguration.json"] =
      json::parse(R"({"type": "EditorConfiguration", "DebugMode": true})");
  d["_Configuration/AudioConfiguration.json"] =
      json::parse(R"({"type": "AudioConfiguration", "_clipsArray_7": ["pop", "click"]})");
  return d;
}

// A short WAV file for each clip the audio configuration names.
void WriteClips(const TempFolder& folder) {
  // Four samples make a complete WAV file. The bytes go into a string by range, so zero bytes are
  // kept, and Write opens the file in binary mode, so none are translated.
  for (const char* name : {"pop", "click"}) {
    std::vector<uint8_t> wav = EncodeWav({0, 1200, -1200, 0}, 22050);
    folder.Write(std::string("sounds/") + name + ".wav", std::string(wav.begin(), wav.end()));
  }
}

// Existing files are overwritten but not removed. A document that should be missing must be erased
// from the map before the first write to a folder.
void WriteAll(const TempFolder& folder, const std::map<std::string, json>& docs) {
  for (auto& [path, doc] : docs) folder.Write(path, doc.dump(2));
  WriteClips(folder);
}

// The kinds and definitions this subsystem owns, loaded the way the game's accessors load them.
void LoadEverything() {
  // Load throws a DataError on a broken document, where the Instance accessors log it and return
  // null. The first broken kind ends the sequence, so a case sees the error of the earliest one in
  // this order.
  Configuration::Load<LevelsConfiguration>();
  Configuration::Load<AssetsConfiguration>();
  Configuration::Load<GameplayConfiguration>();
  Configuration::Load<EditorConfiguration>();
  Configuration::Load<AudioConfiguration>();
}

TEST(Loader, ASmallValidGameLoads) {
  TempFolder folder;
  WriteAll(folder, ValidDocuments());
  DataFolder data(folder.Path());
  LevelsConfiguration* levels = LevelsConfiguration::Instance();
  ASSERT_NE(levels, nullptr);
  ASSERT_EQ(levels->AllLevels.size(), 2u);
  EXPECT_EQ(levels->LevelRepeatStartIndex, 1);
  const LevelSO& l1 = *levels->AllLevels[0];
  EXPECT_EQ(l1.name, "levels/L1");
  EXPECT_EQ(l1.ThreeStars, 2);
  EXPECT_EQ(l1.TwoStars, 3);
  ASSERT_EQ(l1.Shapes.size(), 2u);
  EXPECT_TRUE(l1.Shapes[0]->Rotary);
  EXPECT_FALSE(l1.Shapes[1]->Rotary);
  // Cell (x, y) is column x of row y, row 0 on top as authored.
  EXPECT_EQ(l1.WinningPattern.cell(0, 1)->Name(), "bricks/Blue");
  // cell(0, 1) is rows[1][0] of L1, which is Blue. Swapped arguments would reach rows[0][1], which
  // is Red, so this catches a mix-up of column and row.
  EXPECT_EQ(l1.WinningPattern.ModelAt(0, 1), BrickModel::Blue);
  EXPECT_EQ(l1.PlacedBricks.cell(1, 1)->Name(), "bricks/Blue");
  EXPECT_FALSE(l1.PlacedBricks.cell(0, 0));
  // An empty cell has no model at all, not a default one, so callers can tell it from a real
  // brick.
  EXPECT_EQ(l1.PlacedBricks.ModelAt(0, 0), std::nullopt);
  // Two templates of the same model match.
  EXPECT_NE(l1.Shapes[0]->Shape.cell(0, 0), l1.Shapes[0]->Shape.cell(1, 0));
  // The cells of the Bar piece hold Red and Crimson: different templates, both with the model Red.
  EXPECT_EQ(l1.Shapes[0]->Shape.ModelAt(0, 0), l1.Shapes[0]->Shape.ModelAt(1, 0));
  // Left out, the placed bricks are an empty grid of the pattern's size.
  const LevelSO& l2 = *levels->AllLevels[1];
  // The pattern of L2 is 1 x 1, so the default grid is one cell wide with nothing in it.
  EXPECT_EQ(l2.PlacedBricks.width(), 1);
  EXPECT_EQ(l2.PlacedBricks.FilledCount(), 0);
  // The same piece document is one shared definition.
  EXPECT_EQ(l1.Shapes[1], l2.Shapes[0]);

  AssetsConfiguration* assets = AssetsConfiguration::Instance();
  ASSERT_NE(assets, nullptr);
  EXPECT_EQ(assets->LevelChange, 5);
  ASSERT_EQ(assets->Themes.size(), 1u);
  EXPECT_EQ(assets->Themes[0]->Material1->name, "paper");
  EXPECT_EQ(assets->Lid2X3->Name(), "board/Lid2X3");
  EXPECT_TRUE(EditorConfiguration::Instance()->DebugMode);
  // The document leaves this field out, and it reads as false.
  EXPECT_FALSE(EditorConfiguration::Instance()->ChangeLidMaterials);
  EXPECT_EQ(GameplayConfiguration::Instance()->WinScreenTime, 0.5f);
  EXPECT_EQ(GameplayConfiguration::Instance()->ThreeChocolate3, (Vec3{0, -5, 0}));
}

// The accessor keeps one object per kind until it is unloaded. The test follows one flag through
// that cycle: true from the document, false by a change in memory, true again after UnloadAll
// forces a new read.
TEST(Loader, AccessorsLoadOnceAndAgainAfterUnloading) {
  TempFolder folder;
  WriteAll(folder, ValidDocuments());
  DataFolder data(folder.Path());
  EditorConfiguration* first = EditorConfiguration::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(EditorConfiguration::Instance(), first);
  first->DebugMode = false;  // a change in memory stays while the asset is cached
  EXPECT_FALSE(EditorConfiguration::Instance()->DebugMode);
  Configuration::UnloadAll();
  EXPECT_TRUE(EditorConfiguration::Instance()->DebugMode);  // read again from the document

  EditorConfiguration own;
  EditorConfiguration::Instance(&own);  // writing replaces the cache
  EXPECT_EQ(EditorConfiguration::Instance(), &own);
  // own is a local, so the cache must let go of it before the test ends; otherwise the accessor
  // would return a pointer to a dead object.
  EditorConfiguration::Instance(nullptr);
}

TEST(Loader, AMissingKindGivesNone) {
  TempFolder folder;
  auto docs = ValidDocuments();
  docs.erase("_Configuration/EditorConfiguration.json");
  WriteAll(folder, docs);
  DataFolder data(folder.Path());
  EXPECT_EQ(EditorConfiguration::Instance(), nullptr);
  // Loading by name gives null both for a known kind without a document and for a name that is no
  // kind. Neither throws, unlike CheckAll.
  EXPECT_EQ(Configuration::Load("EditorConfiguration"), nullptr);
  EXPECT_EQ(Configuration::Load("NoSuchConfiguration"), nullptr);
  EXPECT_NE(Configuration::Load("LevelsConfiguration"), nullptr);
  // The asynchronous path drops the ending "Configuration" from the kind: LevelsConfiguration
  // becomes Levels.
  EXPECT_EQ(Configuration::LoadAsyncPath("LevelsConfiguration"), "_Configuration/Levels");
}

TEST(Loader, TheStartCheckNamesAMissingKindAndAnUnknownOne) {
  {
    TempFolder folder;
    auto docs = ValidDocuments();
    docs.erase("_Configuration/AssetsConfiguration.json");
    WriteAll(folder, docs);
    DataFolder data(folder.Path());
    try {
      // CheckAll reports by throwing, so the FAIL below is reached only when it accepts the
      // folder. FAIL itself records the failure and returns from the test.
      Configuration::CheckAll();
      FAIL() << "no error";
    } catch (const DataError& e) {
      EXPECT_NE(e.Expected().find("AssetsConfiguration"), std::string::npos) << e.what();
    }
  }
  {
    TempFolder folder;
    auto docs = ValidDocuments();
    docs["_Configuration/Sound.json"] = {{"type", "SoundConfiguration"}};
    WriteAll(folder, docs);
    DataFolder data(folder.Path());
    try {
      Configuration::CheckAll();
      FAIL() << "no error";
    } catch (const DataError& e) {
      EXPECT_EQ(e.File(), folder / "_Configuration/Sound.json");
      EXPECT_EQ(e.Place(), "/type");
      // The message for an unknown type has to list a valid kind, which helps whoever misspelt
      // one.
      EXPECT_NE(e.Expected().find("LevelsConfiguration"), std::string::npos) << e.what();
    }
  }
}

TEST(Loader, SoundArraysByIndex) {
  TempFolder folder;
  WriteAll(folder, ValidDocuments());
  DataFolder data(folder.Path());
  AudioConfiguration* audio = AudioConfiguration::instance();
  ASSERT_NE(audio, nullptr);
  ASSERT_NE(audio->GetSoundArray(7), nullptr);
  EXPECT_EQ(*audio->GetSoundArray(7), (std::vector<AudioClip>{"pop", "click"}));
  // There are 20 arrays, 0 to 19. An index in that range without clips gives an empty array, and
  // one outside it gives null, so a caller has to check the pointer before the content.
  EXPECT_TRUE(audio->GetSoundArray(0)->empty());
  EXPECT_NE(audio->GetSoundArray(19), nullptr);
  EXPECT_EQ(audio->GetSoundArray(20), nullptr);
  EXPECT_EQ(audio->GetSoundArray(-1), nullptr);
}

TEST(Loader, ASoundClipThatIsMissingOrNoWavFileStopsTheLoadWithItsPlace) {
  for (const char* broken : {"missing", "not-a-wav"}) {
    TempFolder folder;
    auto docs = ValidDocuments();
    // Only the second clip is replaced, so the place must end in 1; the first still has its WAV
    // file and passes.
    docs.at("_Configuration/AudioConfiguration.json")["_clipsArray_7"][1] = broken;
    WriteAll(folder, docs);
    // Written after the valid documents, so the second round finds a file under the right name
    // with the wrong content. In both rounds the error must point at the configuration entry that
    // names the clip, not at the sound file.
    folder.Write("sounds/not-a-wav.wav", "{\"this\": \"is JSON\"}");
    DataFolder data(folder.Path());
    try {
      Configuration::Load<AudioConfiguration>();
      FAIL() << "no error for " << broken;
    } catch (const DataError& e) {
      EXPECT_EQ(e.File(), folder / "_Configuration/AudioConfiguration.json") << e.what();
      EXPECT_EQ(e.Place(), "/_clipsArray_7/1") << e.what();
      EXPECT_NE(e.Expected().find(std::string("sounds/") + broken + ".wav"), std::string::npos) << e.what();
    }
  }
}

// One broken rule per case: the document to change, the change, and where the error must point.
struct BrokenCase {
  // Also becomes the test's name suffix, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  // A key of ValidDocuments; at() throws for a path that is not in the map. It can differ from the
  // file the error names.
  const char* document;
  // Edits the parsed JSON before it is written, so a case can break a rule of the format but not
  // the JSON syntax.
  std::function<void(json&)> change;
  const char* file;   // the document the message names
  const char* place;  // the JSON place in it
  const char* rule;   // a word of the rule
};

// Adds nothing of its own; it only ties the parameter type to the test below.
class BrokenDocument : public ::testing::TestWithParam<BrokenCase> {};

// Checks both ways of loading the same broken folder: Load throws with the file, the place and the
// rule, then the accessors log the fault and return null.
TEST_P(BrokenDocument, IsRefusedWithFilePlaceAndRule) {
  const BrokenCase& c = GetParam();
  TempFolder folder;
  auto docs = ValidDocuments();
  c.change(docs.at(c.document));
  WriteAll(folder, docs);
  DataFolder data(folder.Path());
  try {
    LoadEverything();
    FAIL() << "no error for " << c.name;
  } catch (const DataError& e) {
    EXPECT_EQ(e.File(), folder / c.file) << e.what();
    EXPECT_EQ(e.Place(), c.place) << e.what();
    EXPECT_NE(e.Expected().find(c.rule), std::string::npos) << e.what();
  }
  // Nothing half-read is kept: the accessor logs the same fault and gives none.
  LogCapture log;
  // The && stops at the first null, so a single error is logged. With a broken assets document the
  // levels load, the assets log their fault, and the gameplay accessor is not called. A new case
  // has to break something these three kinds reach; a fault only in the editor or audio document
  // would leave the result true.
  EXPECT_EQ(
      LevelsConfiguration::Instance() && AssetsConfiguration::Instance() && GameplayConfiguration::Instance(),
      false);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// These paths serve both as keys into ValidDocuments and as the file an error is expected to name.
const char* kLevels = "_Configuration/LevelsConfiguration.json";
const char* kAssets = "_Configuration/AssetsConfiguration.json";
const char* kGameplay = "_Configuration/GameplayConfiguration.json";
const char* kL1 = "levels/L1.json";

// Each row gives the name, the document to change, the change, then the file, the place and a
// piece of the message. Places are JSON pointers with indices from 0: clearing rows[1][1] must be
// reported at /WinningPattern/rows/1/1. Where two values disagree, the place shows which one is
// blamed: a row cut to one cell under width 2 is reported at the row, not at the width. The lambda
// at the end turns the name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenDocument,
    ::testing::Values(
        BrokenCase{"EmptyLevelList", kLevels, [](json& d) { d["AllLevels"] = json::array(); }, kLevels,
                   "/AllLevels", "at least one level"},
        BrokenCase{"RepeatIndexPastTheList", kLevels, [](json& d) { d["LevelRepeatStartIndex"] = 2; },
                   kLevels, "/LevelRepeatStartIndex", "0 to 1"},
        BrokenCase{"RepeatIndexNegative", kLevels, [](json& d) { d["LevelRepeatStartIndex"] = -1; }, kLevels,
                   "/LevelRepeatStartIndex", "index"},
        BrokenCase{"UnknownLevel", kLevels, [](json& d) { d["AllLevels"][1] = "levels/L9"; }, kLevels,
                   "/AllLevels/1", "refers to nothing"},
        BrokenCase{"LevelOutsideTheLevelsFolder", kLevels, [](json& d) { d["AllLevels"][0] = "pieces/Bar"; },
                   kLevels, "/AllLevels/0", "levels/<name>"},
        BrokenCase{"BoardSideFour", kL1, [](json& d) { d["WinningPattern"]["width"] = 4; }, kL1,
                   "/WinningPattern/width", "1 to 3"},
        BrokenCase{"BoardSideZero", kL1, [](json& d) { d["WinningPattern"]["height"] = 0; }, kL1,
                   "/WinningPattern/height", "1 to 3"},
        BrokenCase{"EmptyPatternCell", kL1, [](json& d) { d["WinningPattern"]["rows"][1][1] = nullptr; }, kL1,
                   "/WinningPattern/rows/1/1", "every cell"},
        BrokenCase{"RowsShorterThanTheWidth", kL1, [](json& d) { d["WinningPattern"]["rows"][0].erase(1); },
                   kL1, "/WinningPattern/rows/0", "2 cells"},
        BrokenCase{"FewerRowsThanTheHeight", kL1, [](json& d) { d["WinningPattern"]["rows"].erase(1); }, kL1,
                   "/WinningPattern/rows", "2 rows"},
        BrokenCase{"PlacedBricksOfAnotherSize", kL1,
                   [](json& d) {
                     // The new grid is well formed by itself, so the only fault is that its 1 x 2
                     // differs from the 2 x 2 pattern. The error therefore points at the whole
                     // grid, not at a side.
                     d["PlacedBricks"] =
                         json::parse(R"({"width": 1, "height": 2, "rows": [[null], [null]]})");
                   },
                   kL1, "/PlacedBricks", "2 x 2"},
        BrokenCase{"FourPieces", kL1,
                   [](json& d) {
                     // Every name exists and repeats are no fault, so only the count, one above
                     // the limit of three, can be refused.
                     d["Shapes"] = {"pieces/Dot", "pieces/Dot", "pieces/Bar", "pieces/Dot"};
                   },
                   kL1, "/Shapes", "1 to 3 pieces"},
        BrokenCase{"NoPieces", kL1, [](json& d) { d["Shapes"] = json::array(); }, kL1, "/Shapes",
                   "1 to 3 pieces"},
        BrokenCase{"UnknownPiece", kL1, [](json& d) { d["Shapes"][1] = "pieces/Zigzag"; }, kL1, "/Shapes/1",
                   "refers to nothing"},
        BrokenCase{"UnknownBrickTemplate", kL1,
                   [](json& d) { d["WinningPattern"]["rows"][0][0] = "bricks/Gold"; }, kL1,
                   "/WinningPattern/rows/0/0", "template"},
        BrokenCase{"TemplateWithoutBrick", kL1,
                   [](json& d) { d["PlacedBricks"]["rows"][0][0] = "bricks/Plain"; }, kL1,
                   "/PlacedBricks/rows/0/0", "Brick component"},
        BrokenCase{"CellNotAName", kL1, [](json& d) { d["WinningPattern"]["rows"][0][0] = 3; }, kL1,
                   "/WinningPattern/rows/0/0", "template name"},
        BrokenCase{"StarsAsText", kL1, [](json& d) { d["ThreeStars"] = "two"; }, kL1, "/ThreeStars",
                   "whole number"},
        BrokenCase{"TwoStarsBelowThree", kL1, [](json& d) { d["TwoStars"] = 1; }, kL1, "/TwoStars",
                   "at least ThreeStars"},
        BrokenCase{"MisspeltField", kL1, [](json& d) { d["Shapez"] = d["Shapes"]; }, kL1, "/Shapez",
                   "unknown"},
        BrokenCase{"MissingPattern", kL1, [](json& d) { d.erase("WinningPattern"); }, kL1, "/WinningPattern",
                   "grid"},
        BrokenCase{"PieceWithNoBrick", "pieces/Bar.json",
                   [](json& d) { d["Shape"]["rows"] = {{nullptr, nullptr}}; }, "pieces/Bar.json", "/Shape",
                   "at least one brick"},
        BrokenCase{"PieceSideFour", "pieces/Bar.json", [](json& d) { d["Shape"]["width"] = 4; },
                   "pieces/Bar.json", "/Shape/width", "1 to 3"},
        BrokenCase{"NoThemes", kAssets, [](json& d) { d["Themes"] = json::array(); }, kAssets, "/Themes",
                   "at least one theme"},
        BrokenCase{"UnknownTheme", kAssets, [](json& d) { d["Themes"].push_back("themes/Neon"); }, kAssets,
                   "/Themes/1", "refers to nothing"},
        BrokenCase{"LevelChangeZero", kAssets, [](json& d) { d["LevelChange"] = 0; }, kAssets, "/LevelChange",
                   "at least 1"},
        BrokenCase{"UnknownWallPiece", kAssets, [](json& d) { d["Edge"] = {{"template", "board/Rim"}}; },
                   kAssets, "/Edge/template", "template"},
        BrokenCase{"MissingLid", kAssets, [](json& d) { d.erase("Lid2X2"); }, kAssets, "/Lid2X2", "required"},
        BrokenCase{"UnknownMaterial", "themes/A.json", [](json& d) { d["Material2"] = "velvet"; },
                   "themes/A.json", "/Material2", "material"},
        BrokenCase{"NegativeDuration", kGameplay, [](json& d) { d["WinScreenTime"] = -1; }, kGameplay,
                   "/WinScreenTime", "duration"},
        BrokenCase{"CurveOutOfOrder", kGameplay, [](json& d) { d["WinCurve"]["keys"][1]["time"] = -1; },
                   kGameplay, "/WinCurve/keys/1/time", "after the previous"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Loader, EditTimeValidationCutsToThreePieces) {
  // Shapes holds pointers, so comparing addresses shows which pieces stay: the first three, in
  // their order, with the last two cut off.
  static const BrickSO pieces[5];
  LevelSO level;
  for (const BrickSO& p : pieces) level.Shapes.push_back(&p);
  LogCapture log;
  level.OnValidate();
  ASSERT_EQ(level.Shapes.size(), 3u);
  EXPECT_EQ(level.Shapes[2], &pieces[2]);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Max array length is 3!"));
  log.Clear();
  // The limit itself must pass silently; the log was cleared, so an entry now could only come from
  // this second call.
  level.OnValidate();  // three is allowed
  EXPECT_TRUE(log.Entries().empty());
}

TEST(Loader, ClearAllGameFilesWipesTheSaveAndThePreferences) {
  // Has to come before the save is written: the persistent path then leads to a scratch folder,
  // and the wipe works on the record made here.
  flowtest::SaveFolder save;
  PlayerProgress p;
  PlayerProgressHelper::SavePlayerProgress(&p);
  Prefs::SetInt("volume", 4);
  Prefs::Save();
  LogCapture log;
  GameplayConfiguration::ClearAllGameFiles();
  EXPECT_FALSE(save.Has("VantrelData"));
  EXPECT_FALSE(Prefs::HasKey("volume"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "All data cleared!"));
  log.Clear();
  GameplayConfiguration::ClearAllGameFiles();  // nothing to delete: still clears and says so
  EXPECT_TRUE(log.Contains(LogLevel::Info, "All data cleared!"));
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// Writes the same documents to two folders with only the repeat index changed, so the number read
// tells which folder it came from: 1 for a, 0 for b.
TEST(Loader, AnotherDataFolderIsReadAfresh) {
  vt::test::Uses uses;
  TempFolder a, b;
  auto docs = ValidDocuments();
  WriteAll(a, docs);
  docs["_Configuration/LevelsConfiguration.json"]["LevelRepeatStartIndex"] = 0;
  WriteAll(b, docs);
  {
    DataFolder data(a.Path());
    EXPECT_EQ(LevelsConfiguration::Instance()->LevelRepeatStartIndex, 1);
  }
  // Set up by hand instead of through DataFolder, which would unload everything itself at this
  // point.
  Resources other(b.Path());
  uses.Data(&other);
  EXPECT_EQ(LevelsConfiguration::Instance()->LevelRepeatStartIndex, 0);
  // The template's file path shows that the nested definitions come from the second folder too,
  // not only the top document.
  EXPECT_EQ(LevelsConfiguration::Instance()->AllLevels[0]->WinningPattern.cell(0, 0)->File(),
            other.Path("templates/bricks/Red.json"));
  uses.Data(nullptr);
  // The configuration was read a moment ago, yet without a data folder the accessor does not fall
  // back on that object.
  EXPECT_EQ(LevelsConfiguration::Instance(), nullptr);  // no data folder: none
  Configuration::UnloadAll();
}

TEST(Loader, ANewDataFolderObjectIsReadAfreshEvenAtTheAddressOfAGoneOne) {
  vt::test::Uses uses;
  TempFolder a;
  auto docs = ValidDocuments();
  WriteAll(a, docs);
  // Holding the object in an optional makes the address the same on purpose, and the folder path
  // is the same too. A cache that compared only one of those would return the old index 1; the
  // right answer after the rewrite is 0.
  std::optional<Resources> resources;  // the same storage, so the same address, both times
  resources.emplace(a.Path());
  uses.Data(&*resources);
  EXPECT_EQ(LevelsConfiguration::Instance()->LevelRepeatStartIndex, 1);
  docs["_Configuration/LevelsConfiguration.json"]["LevelRepeatStartIndex"] = 0;
  WriteAll(a, docs);
  resources.reset();
  resources.emplace(a.Path());
  uses.Data(&*resources);
  // What was read through the old object (its templates included) is gone with it.
  EXPECT_EQ(LevelsConfiguration::Instance()->LevelRepeatStartIndex, 0);
  EXPECT_EQ(LevelsConfiguration::Instance()->AllLevels[0]->WinningPattern.cell(0, 0)->File(),
            resources->Path("templates/bricks/Red.json"));
  // No DataFolder cleans up in this test, so the data folder is cleared and the configurations are
  // unloaded by hand before the locals go away.
  uses.Data(nullptr);
  Configuration::UnloadAll();
}

TEST(ShippedData, EveryDocumentLoadsAndTheListCoversTheGame) {
  DataFolder data(flowtest::ShippedData());
  // Throws on the first fault, which fails the test with the file and place of the broken
  // document.
  Configuration::CheckAll();
  const LevelsConfiguration& levels = *LevelsConfiguration::Instance();
  ASSERT_GE(levels.AllLevels.size(), 12u);
  // Sets drop duplicates, so their sizes count distinct values. Width and height are kept in
  // order: 2 x 3 and 3 x 2 are two entries.
  std::set<std::pair<int, int>> sizes;
  std::set<size_t> pieceCounts;
  bool rotary = false, fixed = false, placed = false;
  for (const LevelSO* level : levels.AllLevels) {
    sizes.emplace(level->WinningPattern.width(), level->WinningPattern.height());
    pieceCounts.insert(level->Shapes.size());
    // The conditional picks one of the two flags and the assignment sets it, so each flag ends
    // true if at least one such piece was seen.
    for (const BrickSO* piece : level->Shapes) (piece->Rotary ? rotary : fixed) = true;
    placed = placed || level->PlacedBricks.FilledCount() > 0;
    EXPECT_GE(level->ThreeStars, 1) << level->name;
  }
  // Sides run from 1 to 3, so 3 times 3 gives 9 pairs, the most there can be.
  EXPECT_EQ(sizes.size(), 9u);  // every size from 1 x 1 to 3 x 3
  EXPECT_EQ(pieceCounts, (std::set<size_t>{1, 2, 3}));
  EXPECT_TRUE(rotary && fixed && placed);
  const AssetsConfiguration& assets = *AssetsConfiguration::Instance();
  // The theme tests of the game manager start from theme indices up to 2, which needs at least
  // three themes.
  EXPECT_GE(assets.Themes.size(), 3u);
  EXPECT_GE(assets.LevelChange, 1);
  EXPECT_GT(GameplayConfiguration::Instance()->WinScreenTime, 0);
  EXPECT_FALSE(EditorConfiguration::Instance()->DebugMode);  // the game ships without the debug win
}

}  // namespace
}  // namespace vt
