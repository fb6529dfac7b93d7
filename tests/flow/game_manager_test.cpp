// The game manager in the shipped scene, run headless: the first start, the tutorials, wins (debug and
// not), the theme rotation, saving on pause and quit, a second manager, and records it cannot use.
#include <gtest/gtest.h>

#include <algorithm>

#include "flow/AssetsConfiguration.h"
#include "flow/EditorConfiguration.h"
#include "flow/Encryptor.h"
#include "flow/GameManager.h"
#include "flow/LevelsConfiguration.h"
#include "flow/Message.h"
#include "flow/PlayerProgressHelper.h"
#include "flow_fixture.h"
#include "platform/events/EventBus.h"
#include "platform/input/InputState.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/Analytics.h"
#include "platform/services/Trace.h"
#include "support/Uses.h"

namespace vt {
namespace {

using Record = Trace::Record;

// The shipped scene on the shipped data, with a fresh save folder holding `save` (none: no file).
class GameScene {
 public:
  // The order in the body matters. The save file has to be in place before LoadScene, since the
  // manager reads or creates its record while the scene is being built, before any frame runs. The
  // recorders are hooked up first so that what the game does during creation is recorded as well.
  explicit GameScene(std::optional<PlayerProgress> save = std::nullopt, bool debugMode = false)
      : data_(flowtest::ShippedData()) {
    uses.Analytics(&analytics);
    Trace::ConnectEventsAndLog(EventBus::Global());
    if (save) {
      // Written by hand so the trace shows only what the game itself saves.
      saveFolder.Write(PlayerProgressHelper::kFileName, Encryptor::EncryptBase64(save->ToJson()));
    }
    // The flag is set on the cached configuration, not in the shipped document. data_ must already
    // be current here, because Instance() gives null without a data folder. Its destructor unloads
    // the configurations, so the flag does not carry over to the next scene.
    EditorConfiguration::Instance()->DebugMode = debugMode;
    data_.Get().LoadScene("Main", runtime.GetScene());
  }
  // This body runs before any member is destroyed, so events and analytics are cut off before the
  // runtime and its scene are torn down.
  ~GameScene() {
    Trace::DisconnectEventsAndLog(EventBus::Global());
    uses.Analytics(nullptr);
  }

  GameManager& Manager() { return *GameManager::CachedInstance(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.Step(1.0 / 60);
  }
  // Rounds to the nearest whole frame: 2.0 s gives 120.5, cut to 120 frames. The added 0.5 keeps a
  // product that lands just under a whole number from losing a frame.
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  // Takes two frames, one with the key down and one with it up, so a later call starts again from
  // a released key.
  void PressKey(const char* key) {
    runtime.Input().SetKey(key, true);
    Frames(1);
    runtime.Input().SetKey(key, false);
    Frames(1);
  }

  // (new, previous) of every broadcast of an event, in order.
  std::vector<std::pair<std::string, std::string>> StatePairs(std::string_view name) const {
    // Meant for events that carry two state names. The pair keeps the argument order of the
    // broadcast: {"PreGameplay", "Menu"} means that Menu was left for PreGameplay.
    std::vector<std::pair<std::string, std::string>> out;
    for (const Record& r : trace.OfKind("event"))
      if (r["name"] == name) out.emplace_back(r["args"][0], r["args"][1]);
    return out;
  }
  // One entry per record, in recorded order, so positions in this list tell which of two things
  // happened first.
  std::vector<std::string> Kinds() const {
    std::vector<std::string> out;
    for (const Record& r : trace.Records()) out.push_back(r["kind"]);
    return out;
  }
  // Other screen actions are left out, so a screen that was opened and closed again still appears,
  // once for each opening.
  std::vector<std::string> OpenedScreens() const {
    std::vector<std::string> out;
    for (const Record& r : trace.OfKind("screen"))
      if (r["action"] == "open") out.push_back(r["type"]);
    return out;
  }
  // Holds the counter each LevelChange broadcast announced; an empty list means none was broadcast
  // since the trace was last cleared.
  std::vector<int> LevelChanges() const {
    std::vector<int> out;
    for (const Record& r : trace.OfKind("event"))
      if (r["name"] == "LevelChange") out.push_back(r["args"][0]);
    return out;
  }
  // Undoes the steps the constructor uses to write a save: decrypt the text, then parse the JSON.
  // A missing file reads as empty text. A failed parse marks the test as failed but does not stop
  // it, and the caller gets whatever p holds by then.
  PlayerProgress SavedRecord() const {
    PlayerProgress p;
    EXPECT_TRUE(PlayerProgress::FromJson(
        Encryptor::DecryptBase64(saveFolder.Read(PlayerProgressHelper::kFileName)), p));
    return p;
  }

  // Declaration order is lifetime order here. The save folder comes first, so the persistent path
  // is redirected before the game can write, and it goes last. The runtime stands at the bottom
  // and is destroyed first, while the data folder, the trace and the save folder still exist. Keep
  // that order when adding members.
  flowtest::SaveFolder saveFolder;
  RecordingAnalytics analytics;
  Trace::Capture trace;
  vt::test::Uses uses;

 private:
  // Declared between the public members so that it is built before the runtime, whose scene is
  // loaded from it, and outlives it.
  flowtest::DataFolder data_;

 public:
  Runtime runtime;
};

PlayerProgress AtLevel(int level, int theme = 0) {
  PlayerProgress p;
  p.Level = level;
  p.ActualTheme = theme;
  return p;
}

TEST(GameManagerScene, FirstStartSavesTheDefaultRecordThenStartsLevelZero) {
  GameScene game;
  // Creation: the default record is written before any frame.
  ASSERT_EQ(game.Kinds().size(), 1u);
  EXPECT_EQ(game.trace.Records()[0]["kind"], "save");
  // The same JSON is checked at both ends: it equals a default record, and the file holds exactly
  // its encrypted form.
  const std::string json = game.trace.Records()[0]["json"];
  EXPECT_EQ(json, PlayerProgress().ToJson());
  EXPECT_EQ(game.saveFolder.Read("VantrelData"), Encryptor::EncryptBase64(json));
  EXPECT_EQ(GameManager::TargetFrameRate(), 60);

  game.Frames(3);
  using P = std::vector<std::pair<std::string, std::string>>;
  // The previous state in each pair is the new state of the pair before it. The first broadcast
  // names Menu on both sides.
  const P expected = {{"Menu", "Menu"}, {"PreGameplay", "Menu"}, {"Gameplay", "PreGameplay"}};
  EXPECT_EQ(game.StatePairs("PreGameStateChange"), expected);
  EXPECT_EQ(game.StatePairs("PostGameStateChange"), expected);
  EXPECT_EQ(game.Manager().GameState(), GameState::Gameplay);
  EXPECT_EQ(game.Manager().PreviousGameState(), GameState::PreGameplay);

  ASSERT_EQ(game.analytics.Reports().size(), 1u);
  EXPECT_EQ(game.analytics.Reports()[0].kind, RecordingAnalytics::Report::Kind::LevelStarted);
  EXPECT_EQ(game.analytics.Reports()[0].level, "0");
  EXPECT_EQ(game.OpenedScreens(), (std::vector<std::string>{"TutorialLevel1", "Gameplay"}));

  // In order: ResetGui, the level build (one frame after the teardown), then PreGameplay.
  std::vector<std::string> kinds = game.Kinds();
  auto level = std::find(kinds.begin(), kinds.end(), "level");
  ASSERT_NE(level, kinds.end());
  const Record built = game.trace.OfKind("level")[0];
  EXPECT_EQ(built["counter"], 0);
  EXPECT_EQ(built["index"], 0);
  EXPECT_EQ(built["width"], 1);
  EXPECT_EQ(built["height"], 1);
  EXPECT_EQ(built["theme"], 0);
  EXPECT_EQ(built["frame"], 2);
  EXPECT_EQ(game.trace.OfKind("save").size(), 1u);  // nothing else is saved by starting
}

TEST(GameManagerScene, TutorialsFollowTheCounter) {
  const std::pair<int, std::vector<std::string>> cases[] = {
      {0, {"TutorialLevel1"}}, {1, {"TutorialLevel2"}}, {2, {"TutorialLevel3"}}, {3, {}}, {14, {}}, {15, {}}};
  for (const auto& [counter, tutorials] : cases) {
    GameScene game(AtLevel(counter));
    game.Frames(3);
    std::vector<std::string> opened = game.OpenedScreens();
    // Starting a level opens Gameplay too, so it is taken out before comparing: counter 1 leaves
    // only TutorialLevel2, counter 3 leaves an empty list.
    std::erase(opened, "Gameplay");
    EXPECT_EQ(opened, tutorials) << "counter " << counter;
    EXPECT_EQ(game.trace.OfKind("save").size(), 0u) << "a good record is not rewritten at start";
  }
}

TEST(GameManagerScene, TheLevelRecordFollowsTheRepeatRule) {
  int n = 0, start = 0;
  {
    // The scope ends this data folder before the scenes begin. Its destructor unloads the
    // configurations and clears the current data folder, so the two numbers are copied out, and
    // each GameScene then sets up a folder of its own.
    flowtest::DataFolder data(flowtest::ShippedData());
    n = static_cast<int>(LevelsConfiguration::Instance()->AllLevels.size());
    start = LevelsConfiguration::Instance()->LevelRepeatStartIndex;
  }
  // Counters past the list cycle through the levels from start onwards, tail of them. With 12
  // levels and start 4, tail is 8: counter 11 gives index 11, 12 gives 4, 19 gives 11 and 20 gives
  // 4 again.
  const int tail = n - start;
  // The last level, then the tail's first level, its last, and its first again.
  for (auto [counter, index] :
       {std::pair{n - 1, n - 1}, {n, start}, {n + tail - 1, n - 1}, {n + tail, start}}) {
    GameScene game(AtLevel(counter));
    game.Frames(2);
    ASSERT_EQ(game.trace.OfKind("level").size(), 1u);
    EXPECT_EQ(game.trace.OfKind("level")[0]["index"], index) << "counter " << counter;
    EXPECT_EQ(game.trace.OfKind("level")[0]["counter"], counter);
  }
}

TEST(GameManagerScene, DebugWinOnTheRKeyAdvancesAndSaves) {
  GameScene game(AtLevel(4), /*debugMode=*/true);
  game.Frames(3);
  // A non-zero count shows that a new level resets it. The listener samples the count when
  // PreGameplay is broadcast, and the starting value of -1 tells "never called" from a real 0.
  game.Manager().MovesCount = 7;
  int movesAtPreGameplay = -1;
  EventBus::Global().AddListener<GameState, GameState>(Message::PreGameStateChange, &game, "moves",
                                                       [&](GameState now, GameState) {
                                                         if (now == GameState::PreGameplay)
                                                           movesAtPreGameplay = game.Manager().MovesCount;
                                                       });
  game.trace.Clear();
  game.PressKey("r");
  EXPECT_EQ(game.OpenedScreens(), std::vector<std::string>{"GameoverWin"});
  EXPECT_EQ(game.Manager().Progress.Level, 5);  // raised by the debug action right away
  EXPECT_TRUE(game.LevelChanges().empty());

  // 2.0 s is 120 frames and the win screen takes 108 of them, which leaves a dozen for the save,
  // the teardown and the build.
  game.Seconds(2.0);  // WinScreenTime 1.8 s, then the next level
  // The listener refers to locals of this test, so it has to go before they do; removal uses the
  // same owner and name as the registration.
  EventBus::Global().RemoveListener<GameState, GameState>(Message::PreGameStateChange, &game, "moves");
  using P = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(game.StatePairs("PreGameStateChange"),
            (P{{"GameOverWin", "Gameplay"}, {"PreGameplay", "GameOverWin"}, {"Gameplay", "PreGameplay"}}));
  EXPECT_EQ(game.LevelChanges(), std::vector<int>{5});
  // Three themes, LevelChange 5: counter 5 moves to theme 1, saved before the next level is built.
  EXPECT_EQ(game.Manager().Progress.ActualTheme, 1);
  ASSERT_EQ(game.trace.OfKind("save").size(), 1u);
  EXPECT_EQ(game.SavedRecord().Level, 5);
  EXPECT_EQ(game.SavedRecord().ActualTheme, 1);
  std::vector<std::string> kinds = game.Kinds();
  EXPECT_LT(std::find(kinds.begin(), kinds.end(), "save") - kinds.begin(),
            std::find(kinds.begin(), kinds.end(), "level") - kinds.begin());
  const Record built = game.trace.OfKind("level").at(0);
  EXPECT_EQ(built["counter"], 5);
  EXPECT_EQ(built["theme"], 1);
  EXPECT_EQ(movesAtPreGameplay, 0);
  EXPECT_EQ(game.Manager().GameState(), GameState::Gameplay);
  auto& reports = game.analytics.Reports();
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().kind, RecordingAnalytics::Report::Kind::LevelStarted);
  EXPECT_EQ(reports.back().level, "5");
}

TEST(GameManagerScene, WithoutDebugModeTheRKeyDoesNothing) {
  GameScene game(AtLevel(4));
  game.Frames(3);
  game.trace.Clear();
  game.PressKey("r");
  // Waits longer than the win screen lasts, so a level change that was merely delayed would show
  // up too.
  game.Seconds(2.5);
  EXPECT_TRUE(game.OpenedScreens().empty());
  EXPECT_TRUE(game.LevelChanges().empty());
  EXPECT_EQ(game.Manager().Progress.Level, 4);
}

// The expected themes fit one rule, applied to the counter after the win: the last theme goes back
// to 0; otherwise a multiple of LevelChange moves one theme on; otherwise the theme stays. For
// level 4 and theme 0 the counter becomes 5, a multiple of 5, so the theme becomes 1.
TEST(GameManagerScene, AWinRoutineAdvancesUnlessInDebugMode) {
  struct Case {
    bool debug;
    int level, theme, nextLevel, nextTheme;
  } cases[] = {
      {false, 4, 0, 5, 1},  // the counter moves on and reaches a multiple of LevelChange
      {false, 6, 2, 7, 0},  // the last theme goes back to 0 though 7 is no multiple
      {false, 7, 1, 8, 1},
      {true, 0, 0, 0, 1},  // debug: the same level again; the theme rule still sees 0
      {true, 3, 1, 3, 1},
      {false, 2147483647, 0, 2147483647, 0},  // the last counter holds: no wrap to a negative level
  };
  for (const Case& c : cases) {
    GameScene game(AtLevel(c.level, c.theme), c.debug);
    game.Frames(3);
    game.trace.Clear();
    // Runs the routine directly, without the R key, whose debug action is what raises the counter
    // in debug mode. The debug rows therefore keep their level.
    game.Manager().StartRoutine(game.Manager().OnLevelWin());
    game.Seconds(2.0);
    EXPECT_EQ(game.LevelChanges(), std::vector<int>{c.nextLevel}) << c.level;
    EXPECT_EQ(game.Manager().Progress.Level, c.nextLevel);
    EXPECT_EQ(game.Manager().Progress.ActualTheme, c.nextTheme)
        << "level " << c.level << " theme " << c.theme;
    EXPECT_EQ(game.SavedRecord().Level, c.nextLevel);
    EXPECT_EQ(game.SavedRecord().ActualTheme, c.nextTheme);
    ASSERT_EQ(game.trace.OfKind("level").size(), 1u);
    EXPECT_EQ(game.trace.OfKind("level")[0]["theme"], c.nextTheme);
  }
}

TEST(GameManagerScene, PauseAndQuitSaveTheQuitTime) {
  GameScene game(AtLevel(2));
  game.Frames(3);
  const double before = DateTime::Now().TotalMinutes();
  game.Manager().OnApplicationPause(true);
  ASSERT_EQ(game.trace.OfKind("save").size(), 1u);
  double saved = game.SavedRecord().appQuitTime;
  // The times are in minutes, so 1.0 / 60 allows one second of difference between the clock and
  // the saved value.
  EXPECT_GE(saved, before - 1.0 / 60);
  EXPECT_LE(saved, DateTime::Now().TotalMinutes() + 1.0 / 60);
  EXPECT_EQ(game.SavedRecord().Level, 2);
  game.Manager().OnApplicationPause(false);  // resuming saves nothing
  EXPECT_EQ(game.trace.OfKind("save").size(), 1u);
  game.Manager().OnApplicationQuit();
  EXPECT_EQ(game.trace.OfKind("save").size(), 2u);
  EXPECT_GE(game.SavedRecord().appQuitTime, saved);
}

TEST(GameManagerScene, ASecondManagerRemovesItselfAndDoesNothing) {
  GameScene game;
  game.Frames(3);
  game.trace.Clear();
  GameManager& first = game.Manager();
  GameObject* extra = game.runtime.GetScene().CreateObject("Second");
  Ref<GameManager> second(extra->AddComponent<GameManager>());
  // The references turn false once their object is destroyed, so they can be checked after the raw
  // pointer is no longer usable.
  Ref<GameObject> extraRef(extra);
  EXPECT_EQ(GameManager::Instance(), &first);
  game.Frames(2);
  EXPECT_FALSE(extraRef);
  EXPECT_TRUE(game.trace.OfKind("save").empty());
  EXPECT_TRUE(game.StatePairs("PreGameStateChange").empty());
  EXPECT_EQ(GameManager::Instance(), &first);
}

TEST(GameManagerScene, ADamagedSaveStartsAtLevelZeroAndIsKept) {
  // GameScene is not used here because it encrypts the record it writes, and this test needs plain
  // text that cannot be read as a save.
  flowtest::SaveFolder save;
  save.Write("VantrelData", "{\"Level\":9}");
  flowtest::DataFolder data(flowtest::ShippedData());
  Runtime runtime;
  Trace::Capture trace;
  data.Get().LoadScene("Main", runtime.GetScene());
  runtime.Step(1.0 / 60);
  runtime.Step(1.0 / 60);
  EXPECT_EQ(GameManager::CachedInstance()->Progress.Level, 0);
  std::vector<std::string> files = save.Files();
  // Files() is sorted by name; the entry that sorts second must still hold the damaged text
  // unchanged.
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(save.Read(files[1]), "{\"Level\":9}");
  ASSERT_FALSE(trace.OfKind("level").empty());
  EXPECT_EQ(trace.OfKind("level")[0]["counter"], 0);
}

// With three themes the valid indices are 0 to 2, so 7 is out of range. It is already corrected
// when the scene is created, before the first frame.
TEST(GameManagerScene, AThemeIndexBeyondTheListReadsAsZero) {
  GameScene game(AtLevel(6, 7));
  EXPECT_EQ(game.Manager().Progress.ActualTheme, 0);
  game.Frames(2);
  EXPECT_EQ(game.trace.OfKind("level")[0]["theme"], 0);
}

}  // namespace
}  // namespace vt
