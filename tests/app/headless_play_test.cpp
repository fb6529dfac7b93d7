// The program played headless as a tester would: replays that turn, miss, place and win into the next
// level; the debug key with the themes rotating; a damaged save; a broken level document.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "run_program.h"
#include "save_text.h"

namespace vt::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Records keep the order in which they were printed, so the tests compare indexes to tell what
// happened first. A line that is not JSON throws and fails the test.
std::vector<json> Trace(const ProgramResult& r) {
  std::vector<json> records;
  for (const std::string& line : r.OutLines()) records.push_back(json::parse(line));
  return records;
}

// The index of the first record from `from` on that matches, or -1.
int Find(const std::vector<json>& trace, const std::function<bool(const json&)>& match, int from = 0) {
  // A negative start counts as 0, which allows calls such as failed - 1. It also means that a
  // missed search passed on as `from` would silently restart at the beginning, so the tests assert
  // an index before searching on from it.
  for (int i = std::max(from, 0); i < static_cast<int>(trace.size()); ++i)
    if (match(trace[i])) return i;
  return -1;
}
// The lambda keeps only the pointer, so the text has to outlive it; the callers pass literals.
// Reading a missing key of a const json is undefined, so this relies on every record having a
// kind.
auto Kind(const char* kind) {
  return [kind](const json& j) { return j["kind"] == kind; };
}

// Makes the parent folders first, so a test can write into a save folder that does not exist yet.
// The stream is closed on return, before any program is started on the file.
void WriteText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// A file that was not written reads as an empty string, which json::parse then refuses.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A save file holding the record {"Level": level}, as the game writes it.
void SaveAtLevel(const fs::path& folder, int level) {
  // The counter starts at 0, so SaveAtLevel(folder, 2) writes {"Level":2} and play begins at the
  // third level.
  WriteText(folder / "VantrelData", Base64("{\"Level\":" + std::to_string(level) + "}"));
}

// A copy of the shipped data folder for a test to change.
fs::path DataCopy(const fs::path& dir) {
  fs::path data = dir / "data";
  fs::copy(VANTREL_DATA_DIR, data, fs::copy_options::recursive);
  return data;
}

TEST(HeadlessPlay, AReplayTurnsARotaryPieceMissesThenPlacesItAndWinsIntoTheNextLevel) {
  auto dir = TempDir("play-turn");
  SaveAtLevel(dir / "save", 2);  // the third level: a two-brick rotary bar for a one-column box
  // Three gestures: a press of 0.05 s without a move, a drag let go at (3, 3) away from the box,
  // and a touch drag let go at (0, -1) over it. Between them they cover the turn, the miss and the
  // hit, with both pointer devices.
  WriteText(dir / "replay.json", R"({"size": [540, 960], "input": [
      {"at": 1.0, "pointer": "down", "slot": 0}, {"at": 1.05, "pointer": "up"},
      {"at": 2.0, "pointer": "down", "slot": 0}, {"at": 2.3, "pointer": "move", "world": [3, 3, 0]},
      {"at": 2.6, "pointer": "up"},
      {"at": 4.0, "pointer": "down", "device": "touch", "slot": 0},
      {"at": 4.3, "pointer": "move", "device": "touch", "world": [0, -1, 0]},
      {"at": 4.6, "pointer": "up", "device": "touch"}]})");
  ProgramResult r = RunProgram({"--headless", "--seconds", "9", "--trace", "-", "--save-dir",
                                (dir / "save").string(), "--replay", (dir / "replay.json").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  auto trace = Trace(r);

  int level = Find(trace, Kind("level"));
  ASSERT_GE(level, 0);
  EXPECT_EQ(trace[level]["counter"], 2);
  int turn = Find(trace, Kind("turn"), level);
  ASSERT_GE(turn, 0) << "a short tap turns the rotary piece";
  EXPECT_EQ(trace[turn]["slot"], 0);
  // One tap makes a quarter turn, which stands the bar upright so that it fits the single column.
  EXPECT_EQ(trace[turn]["z"], 90.0);
  int failed = Find(trace, Kind("drop_failed"), turn);
  ASSERT_GE(failed, 0) << "the drop beside the box";
  EXPECT_EQ(trace[failed]["slot"], 0);
  EXPECT_GE(
      Find(
          trace, [](const json& j) { return j["kind"] == "haptic" && j["pulse"] == "warning"; }, failed - 1),
      0);
  // The first placement after the level's start and the first after the miss are the same record
  // only if none lies between them. Two searches that both found nothing would also be equal, so
  // the assertion on place is needed as well.
  EXPECT_EQ(Find(trace, Kind("place"), level), Find(trace, Kind("place"), failed)) << "a miss places nothing";
  int place = Find(trace, Kind("place"), failed);
  ASSERT_GE(place, 0) << "the turned bar over the box";
  EXPECT_EQ(trace[place]["slot"], 0);
  // The missed drop is not counted as a move, and the single bar fills the whole two-brick
  // pattern.
  EXPECT_EQ(trace[place]["moves"], 1);
  EXPECT_EQ(trace[place]["progress"], 1.0);
  int win = Find(trace, Kind("win"), place);
  ASSERT_GE(win, 0);
  // The kind is tested before the report because other kinds of record need not have that key, and
  // && stops before the lookup.
  int finished = Find(
      trace, [](const json& j) { return j["kind"] == "analytics" && j["report"] == "level_finished"; }, win);
  ASSERT_GE(finished, 0);
  // Analytics name the level by its counter as text, and it is still the counter of the level just
  // won, not of the next one.
  EXPECT_EQ(trace[finished]["level"], "2");
  EXPECT_EQ(trace[finished]["score"], 3);
  // Starting at the win skips the record of the level played so far.
  int next = Find(trace, Kind("level"), win);
  ASSERT_GE(next, 0) << "the next level is built after the win";
  EXPECT_EQ(trace[next]["counter"], 3);
  fs::remove_all(dir);
}

// Lifts the piece of `slot`, holds it over the world point (x, -1) and lets go: 0.7 s from `at`.
json Drag(double at, int slot, double x) {
  // Drag(1, 1, -1) presses slot 1 at 1.0 s, moves to (-1, -1) at 1.3 and 1.5 s and lets go at 1.7
  // s. Each inner list becomes an object because its items are pairs that begin with a string,
  // while {x, -1, 0} becomes an array.
  return json::array({{{"at", at}, {"pointer", "down"}, {"slot", slot}},
                      {{"at", at + 0.3}, {"pointer", "move"}, {"world", {x, -1, 0}}},
                      {{"at", at + 0.5}, {"pointer", "move"}, {"world", {x, -1, 0}}},
                      {{"at", at + 0.7}, {"pointer", "up"}}});
}

// Joins the drags into one input list without sorting them. The program refuses times that go
// back, so drags have to be given in time order and start at least 0.7 s apart.
json Replay(std::initializer_list<json> drags) {
  json input = json::array();
  for (const json& d : drags) input.insert(input.end(), d.begin(), d.end());
  return json{{"size", {540, 960}}, {"input", input}};
}

TEST(HeadlessPlay, TheFirstWinClosesItsTutorialOpensTheWinPanelOnceAndTheHudShowsLevelTwo) {
  auto dir = TempDir("play-first");
  WriteText(dir / "replay.json", Replay({Drag(1, 0, 0)}).dump());
  ProgramResult r =
      RunProgram({"--headless", "--seconds", "6", "--trace", "-", "--save-dir", (dir / "save").string(),
                  "--replay", (dir / "replay.json").string(), "--dump", (dir / "dump.json").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  // Screens, wins and level builds go into one list, so the comparison fixes their order relative
  // to each other and also catches a screen opened twice.
  std::vector<std::string> screens;
  for (const json& j : Trace(r)) {
    if (j["kind"] == "screen" && j["action"] != "destroy")
      screens.push_back(j["action"].get<std::string>() + " " + j["type"].get<std::string>());
    if (j["kind"] == "win") screens.push_back("win");
    if (j["kind"] == "level") screens.push_back("level " + std::to_string(j["counter"].get<int>()));
  }
  EXPECT_EQ(screens, (std::vector<std::string>{"level 0", "open TutorialLevel1", "open Gameplay", "win",
                                               "close TutorialLevel1", "open GameoverWin", "level 1",
                                               "open TutorialLevel2", "close GameoverWin"}));
  json dump = json::parse(ReadText(dir / "dump.json"));
  int huds = 0;
  for (const json& o : dump["objects"])
    if (o.contains("label") && o["kind"] == "Gameplay") {
      // The label counts levels from 1 while the trace's counter starts at 0, so counter 1 shows
      // as LEVEL 2. Counting the matches keeps the loop from passing when the dump holds no such
      // object.
      ++huds;
      EXPECT_EQ(o["label"], "LEVEL 2");
      EXPECT_EQ(o["stars"], json({true, true, true}));
    }
  EXPECT_EQ(huds, 1);
  fs::remove_all(dir);
}

// The first dumped object whose path is `path`, or null.
json Object(const json& dump, const std::string& path) {
  // The nullptr turns into a JSON null, which At reports as a failed check instead of looking up a
  // position in it.
  for (const json& o : dump["objects"])
    if (o["path"] == path) return o;
  return nullptr;
}

::testing::AssertionResult At(const json& object, std::array<double, 3> where) {
  if (object.is_null()) return ::testing::AssertionFailure() << "no such object";
  // Every coordinate has to lie within 0.001 of the expected one; the first that does not ends the
  // check with the object's path and position.
  for (int i = 0; i < 3; ++i)
    if (std::abs(object["position"][i].get<double>() - where[i]) > 1e-3)
      return ::testing::AssertionFailure() << object["path"] << " is at " << object["position"];
  return ::testing::AssertionSuccess();
}

TEST(HeadlessPlay, DumpsShowTheFullBoxThenTheLidOnTheWonBoxAndTheBoxGoneRight) {
  auto dir = TempDir("play-dump");
  SaveAtLevel(dir / "save", 10);  // 3 x 3 with bricks placed on the bottom row and at the right edge
  ProgramResult r = RunProgram({"--headless", "--seconds", "3", "--save-dir", (dir / "save").string(),
                                "--dump", (dir / "box.json").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  json box = json::parse(ReadText(dir / "box.json"));
  EXPECT_TRUE(At(Object(box, "Grid"), {-1, -2, -0.25}));
  // Keyed by column, then row. The size is asserted before use because operator[] on the map would
  // quietly insert a null for a cell that is missing.
  std::map<std::pair<int, int>, json> places;
  for (const json& o : box["objects"])
    if (o.contains("index") && o["path"].get<std::string>().rfind("Grid/", 0) == 0)
      places[{o["index"][0].get<int>(), o["index"][1].get<int>()}] = o;
  ASSERT_EQ(places.size(), 9u);
  // Wall pieces and their turns about z, bottom row first.
  const char* pieces[3][3] = {
      {"Corner", "Edge", "Corner"}, {"Edge", "Tile", "Edge"}, {"Corner", "Edge", "Corner"}};
  // Indexed [row][column] like the pieces. The turn grows by 90 degrees from side to side around
  // the box: the bottom edge has 0, the right 90, the top 180 and the left 270, and each corner
  // shares its turn with one neighbouring edge.
  const double turns[3][3] = {{0, 0, 90}, {270, 0, 90}, {270, 180, 180}};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Cells are one unit apart from the grid's origin at the bottom left, so cell (2, 1) has to
      // lie at (-1 + 2, -2 + 1) = (1, -1).
      const json& p = places[{i, j}];
      EXPECT_EQ(p["path"], std::string("Grid/") + pieces[j][i]) << i << "," << j;
      EXPECT_NEAR(p["euler"][2].get<double>(), turns[j][i], 1e-3) << i << "," << j;
      EXPECT_TRUE(At(p, {-1.0 + i, -2.0 + j, -0.25}));
      bool placed = j == 0 || (i == 2 && j == 1);  // authored bottom row and the right of the middle row
      // Four of the nine cells carry a brick; the other five have to give an explicit null.
      EXPECT_EQ(p["brick"], placed ? json("Purple") : json(nullptr)) << i << "," << j;
    }
  EXPECT_TRUE(At(Object(box, "Grid/Corner/Purple"), {-1, -2, -0.5}))
      << "a brick rests 0.25 in front of its place";
  int cells = 0;
  // "Pattern/" is 8 characters long, so a further slash found from position 8 on marks a deeper
  // object, and only direct children are counted.
  for (const json& o : box["objects"])
    if (std::string path = o["path"];
        path.rfind("Pattern/", 0) == 0 && path.find('/', 8) == std::string::npos) {
      ++cells;
      double x = o["position"][0], y = o["position"][1];
      // The pattern is centred on (0, 4) with cells 0.7 apart, so x may be -0.7, 0 or 0.7 and y
      // 3.3, 4 or 4.7.
      EXPECT_TRUE(std::abs(std::abs(x) - 0.7) < 1e-3 || std::abs(x) < 1e-3) << x;
      EXPECT_TRUE(std::abs(y - 3.3) < 1e-3 || std::abs(y - 4) < 1e-3 || std::abs(y - 4.7) < 1e-3) << y;
    }
  EXPECT_EQ(cells, 9);

  // The first level won by one drop at 1.8 s: the lid has landed by 2.85 s; by 4.5 s the box has left.
  WriteText(dir / "replay.json", Replay({Drag(1, 0, 0)}).dump());
  // The same replay is run twice and cut off at different times, since a dump shows the scene
  // where its run ended.
  for (double seconds : {2.85, 4.5}) {
    // Clears the level 10 save at first, and then the win saved by the first run, so that both
    // runs start at the first level.
    fs::remove_all(dir / "save");
    r = RunProgram({"--headless", "--seconds", std::to_string(seconds), "--save-dir", (dir / "save").string(),
                    "--replay", (dir / "replay.json").string(), "--dump", (dir / "win.json").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    json win = json::parse(ReadText(dir / "win.json"));
    // One distance of 8 serves all the parts that leave: the box moves along x with its lid, the
    // pattern goes up from 4 to 12 and the bottom elements go down to -8.
    double right = seconds > 4 ? 8 : 0;
    EXPECT_TRUE(At(Object(win, "Grid/Lid1X1"), {right, -1.48, -1.4})) << seconds;
    EXPECT_TRUE(At(Object(win, "Grid"), {right, -1, -0.25})) << seconds;
    EXPECT_TRUE(At(Object(win, "Pattern"), {0, 4 + right, -0.25})) << seconds;
    EXPECT_TRUE(At(Object(win, "BottomElements"), {0, -right, 0})) << seconds;
  }
  fs::remove_all(dir);
}

TEST(HeadlessPlay, TheFinishedLevelsScoreFollowsTheMovesUsed) {
  // The fourth level: green, green, yellow in a row, three stars up to 2 moves, two up to 3. Slot 0 holds
  // the green bar, slot 1 the yellow single; extra moves put yellow where green belongs first.
  struct Case {
    // The row's cells lie at x = -1, 0 and 1. The green bar let go at -0.45, close to the middle
    // of the first two, covers both. In the second case yellow goes to -1, the bar then replaces
    // it, and yellow at 1 completes the row: 3 moves, one over the three-star limit, so 2 stars.
    // The third case wastes two moves and ends at 4, which leaves 1 star.
    json replay;
    int moves, score;
  } cases[] = {
      {Replay({Drag(1, 0, -0.45), Drag(2, 1, 1)}), 2, 3},
      {Replay({Drag(1, 1, -1), Drag(2, 0, -0.45), Drag(3, 1, 1)}), 3, 2},
      {Replay({Drag(1, 1, -1), Drag(2, 1, 0), Drag(3, 0, -0.45), Drag(4, 1, 1)}), 4, 1},
  };
  for (const Case& c : cases) {
    auto dir = TempDir("play-score");
    // Every case has a folder of its own and is put back to the fourth level, as the win before it
    // would have moved the counter on.
    SaveAtLevel(dir / "save", 3);
    WriteText(dir / "replay.json", c.replay.dump());
    ProgramResult r = RunProgram({"--headless", "--seconds", "8", "--trace", "-", "--save-dir",
                                  (dir / "save").string(), "--replay", (dir / "replay.json").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    auto trace = Trace(r);
    int win = Find(trace, Kind("win"));
    ASSERT_GE(win, 0) << c.moves << " moves";
    int lastPlace = -1;
    // Walks through the placements up to the win and keeps the last, whose move count is the final
    // one. A search that finds nothing gives -1 and ends the loop.
    for (int i = Find(trace, Kind("place")); i >= 0 && i < win; i = Find(trace, Kind("place"), i + 1))
      lastPlace = i;
    ASSERT_GE(lastPlace, 0);
    EXPECT_EQ(trace[lastPlace]["moves"], c.moves);
    EXPECT_EQ(trace[lastPlace]["progress"], 1.0);
    int finished = Find(
        trace, [](const json& j) { return j["kind"] == "analytics" && j["report"] == "level_finished"; },
        win);
    ASSERT_GE(finished, 0);
    EXPECT_EQ(trace[finished]["level"], "3");
    EXPECT_EQ(trace[finished]["completed"], true);
    EXPECT_EQ(trace[finished]["score"], c.score) << c.moves << " moves";
    fs::remove_all(dir);
  }
}

TEST(HeadlessPlay, InDebugModeEachRKeyWinsOneLevelAndTheThemesRotateEveryFifthLevel) {
  auto dir = TempDir("play-debug");
  fs::path data = DataCopy(dir);
  // Debug mode is switched on in a copy of the data, so the shipped configuration stays as it is.
  WriteText(data / "_Configuration/EditorConfiguration.json",
            R"({"type": "EditorConfiguration", "DebugMode": true, "ChangeLidMaterials": true})");
  json input = json::array();
  // Presses come at 1.0, 3.5 and so on up to 28.5 s. The run of 31 s leaves the last win the same
  // 2.5 s as the others to bring up its next level.
  for (int i = 0; i < 12; ++i) input.push_back({{"at", 1.0 + 2.5 * i}, {"key", "r"}});
  WriteText(dir / "replay.json", json{{"input", input}}.dump());
  ProgramResult r =
      RunProgram({"--headless", "--data", data.string(), "--seconds", "31", "--trace", "-", "--save-dir",
                  (dir / "save").string(), "--replay", (dir / "replay.json").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::pair<int, int>> levels;  // (counter, theme) of each build
  int warnings = 0;
  for (const json& j : Trace(r)) {
    if (j["kind"] == "level") levels.emplace_back(j["counter"], j["theme"]);
    if (j["kind"] == "log" && j["text"] == "DEBUG WIN") ++warnings;
  }
  // One log line for each press. The list below has 13 builds, as the first level is built before
  // any key and each of the 12 wins adds one.
  EXPECT_EQ(warnings, 12);
  // Three themes, a change every 5 levels, the last theme shown for one level only.
  EXPECT_EQ(levels, (std::vector<std::pair<int, int>>{{0, 0},
                                                      {1, 0},
                                                      {2, 0},
                                                      {3, 0},
                                                      {4, 0},
                                                      {5, 1},
                                                      {6, 1},
                                                      {7, 1},
                                                      {8, 1},
                                                      {9, 1},
                                                      {10, 2},
                                                      {11, 0},
                                                      {12, 0}}));
  fs::remove_all(dir);
}

TEST(HeadlessPlay, ADamagedSaveIsKeptAsideAndPlayStartsAtTheFirstLevel) {
  auto dir = TempDir("play-damaged");
  WriteText(dir / "save/VantrelData", "not a record at all");
  ProgramResult r =
      RunProgram({"--headless", "--frames", "10", "--trace", "-", "--save-dir", (dir / "save").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  auto trace = Trace(r);
  int level = Find(trace, Kind("level"));
  ASSERT_GE(level, 0);
  EXPECT_EQ(trace[level]["counter"], 0);
  int kept = 0;
  // The name given to the kept file is left open: any file other than the save counts, but there
  // has to be exactly one and it has to hold the old bytes unchanged.
  for (const auto& entry : fs::directory_iterator(dir / "save"))
    if (entry.path().filename() != "VantrelData") {
      ++kept;
      EXPECT_EQ(ReadText(entry.path()), "not a record at all") << entry.path();
    }
  EXPECT_EQ(kept, 1);
  // The new record on disk is the Base64 of the JSON the trace shows as saved last.
  int save = -1;
  // Goes through the whole trace without stopping, so save ends at the last record, the only one
  // that can match what is on disk now.
  for (int i = 0; i < static_cast<int>(trace.size()); ++i)
    if (trace[i]["kind"] == "save") save = i;
  ASSERT_GE(save, 0);
  EXPECT_EQ(ReadText(dir / "save/VantrelData"), Base64(trace[save]["json"].get<std::string>()));
  EXPECT_EQ(json::parse(trace[save]["json"].get<std::string>())["Level"], 0);
  fs::remove_all(dir);
}

TEST(HeadlessPlay, ALevelWithAnEmptyPatternCellStopsTheStartNamingTheFile) {
  auto dir = TempDir("play-empty-cell");
  fs::path data = DataCopy(dir);
  // The single cell of a 1 x 1 pattern is null while the other fields are filled in, so the
  // refusal has to point to rows/0/0.
  WriteText(data / "levels/L001.json", R"({"ThreeStars": 1, "TwoStars": 2, "Shapes": ["pieces/RedSingle"],
      "WinningPattern": {"width": 1, "height": 1, "rows": [[null]]}})");
  ProgramResult r = RunProgram(
      {"--headless", "--data", data.string(), "--frames", "10", "--save-dir", (dir / "save").string()});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("levels/L001.json"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("/WinningPattern/rows/0/0"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  // The refusal comes before the game prints anything to standard output.
  EXPECT_TRUE(r.out.empty());
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vt::test
