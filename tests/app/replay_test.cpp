// Replay documents: what a recording writes reads back the same, and playback feeds input on time.
#include "app/Replay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/DataError.h"
#include "platform/input/InputState.h"

namespace vt::test {
namespace {

// Tests replay documents in both directions. A recorder's document goes through JSON and the
// parser and must come back with the same entries, and a player feeds parsed entries into an
// InputState as a clock advances. The playback tests run that clock themselves and give the player
// lambdas in place of a scene, so slots and world points land on known pixels. Malformed documents
// must fail in the parser with a DataError that names the file and the place.
TEST(Replay, RecordingReadsBackEntryForEntry) {
  ReplayRecorder rec(540, 960);
  double t = 1.0 / 60;
  rec.PointerMove(t, {10, 20}, false);
  rec.PointerMove(t, {11, 21}, false);  // same frame: only the last position is kept
  rec.PointerDown(2 * t, {11, 21}, false);
  rec.Key(3 * t, "r", true);
  rec.Key(4 * t, "r", false);
  rec.PointerUp(5 * t, {200, 300}, true);
  Replay back = ParseReplay(ReplayToJson(rec.Document()), "recorded");
  // Six calls leave five entries because the two moves share time t. This is fatal on a mismatch,
  // so the indexes below can't run past the end.
  ASSERT_EQ(back.input.size(), 5u);
  EXPECT_EQ(back.input[0].screen, (Vec2{11, 21}));
  EXPECT_EQ(back.input[1].action, ReplayEntry::Action::Down);
  EXPECT_EQ(back.input[2].kind, ReplayEntry::Kind::Key);
  EXPECT_EQ(back.input[3].action, ReplayEntry::Action::Up);
  EXPECT_TRUE(back.input[4].touch);
  // Times are compared exactly, so the JSON form may not round a value such as 1.0 / 60.
  for (size_t i = 0; i < back.input.size(); ++i) EXPECT_EQ(back.input[i].at, rec.Document().input[i].at);
}

TEST(Replay, PlaybackAppliesEachEntryOnTheFirstFrameAtItsTime) {
  Replay r = ParseReplay(nlohmann::json::parse(R"({"input": [
      {"at": 0.05, "pointer": "down", "slot": 1},
      {"at": 0.1, "pointer": "move", "world": [1, 2, 3]},
      {"at": 0.1, "key": "r"},
      {"at": 0.2, "pointer": "up"}]})"),
                         "test");
  ReplayPlayer::Targets targets;
  // Slot 1 becomes world (1, 0, 0), which the next lambda scales to pixel (100, 0), the position
  // expected after the down entry.
  targets.slotPosition = [](int slot) -> std::optional<Vec3> { return Vec3{static_cast<float>(slot), 0, 0}; };
  targets.worldToScreen = [](Vec3 w) -> std::optional<Vec2> { return Vec2{w.x * 100, w.y * 100}; };
  ReplayPlayer player(r, targets);
  InputState input;
  double t = 0;
  auto frame = [&] {
    t += 1.0 / 60;
    input.BeginFrame();
    player.Apply(input, t);
  };
  frame();
  frame();
  EXPECT_FALSE(input.MouseButton());
  frame();  // t = 0.05
  EXPECT_TRUE(input.MouseButton());
  EXPECT_EQ(input.MousePosition(), (Vec2{100, 0}));
  // Both entries at 0.1 fall due in the same frame: world (1, 2, 3) becomes pixel (100, 200) and
  // the key goes down.
  for (int i = 0; i < 3; ++i) frame();  // t = 0.1
  EXPECT_EQ(input.MousePosition(), (Vec2{100, 200}));
  EXPECT_TRUE(input.Key("r"));
  frame();
  EXPECT_FALSE(input.Key("r")) << "a plain key entry is released on the next frame";
  while (!player.Finished()) frame();
  EXPECT_FALSE(input.MouseButton());
}

// A world point on the camera's plane projects to no screen point (NaN): the pointer stays where it
// was, so a held piece keeps a position it can be dragged on from.
TEST(Replay, AWorldPointWithNoScreenPointLeavesThePointerWhereItWas) {
  Replay r = ParseReplayText(R"({"input": [
      {"at": 0, "pointer": "down", "screen": [10, 20]},
      {"at": 0.02, "pointer": "move", "world": [0, 0, -10]},
      {"at": 0.04, "pointer": "move", "world": [1, 1, 0]},
      {"at": 0.06, "pointer": "move", "world": [0, 0, -10], "device": "touch"}]})",
                             "test");
  // No entry here names a slot, so slotPosition stays unset.
  ReplayPlayer::Targets targets;
  targets.worldToScreen = [](Vec3 w) -> std::optional<Vec2> {
    if (w.z == -10) return Vec2{std::nanf(""), std::nanf("")};  // the camera's own plane
    return Vec2{w.x * 100, w.y * 100};
  };
  ReplayPlayer player(r, targets);
  InputState input;
  input.SetTouch(false, {5, 6});
  std::vector<Vec2> seen;
  // The step equals the spacing of the entries, so each pass applies one entry and seen gets one
  // position for each.
  for (double t = 0; !player.Finished(); t += 0.02) {
    player.Apply(input, t);
    seen.push_back(input.MousePosition());
  }
  // World (1, 1, 0) gives (100, 100); the second and fourth entries repeat the position before
  // them.
  EXPECT_EQ(seen, (std::vector<Vec2>{{10, 20}, {10, 20}, {100, 100}, {100, 100}}));
  EXPECT_EQ(input.TouchPosition(), (Vec2{5, 6}));
  EXPECT_TRUE(input.MouseButton());
}

TEST(Replay, RefusesMalformedEntriesWithTheirPlace) {
  struct Case {
    const char* text;
    const char* place;
  };
  // A field's fault is placed at the field, even a missing "at"; a move without a target is placed
  // at its entry.
  for (const Case& c :
       {Case{R"({"input": 3})", "/input"}, Case{R"({"input": [{"pointer": "up"}]})", "/input/0/at"},
        Case{R"({"input": [{"at": 1, "pointer": "move"}]})", "/input/0"},
        Case{R"({"input": [{"at": 1, "pointer": "down", "slot": 5}]})", "/input/0/slot"},
        Case{R"({"input": [{"at": 1, "pointer": "down", "world": [1, 2]}]})", "/input/0/world"},
        Case{R"({"input": [{"at": 1, "key": ""}]})", "/input/0/key"},
        Case{R"({"size": [0, 960], "input": []})", "/size"},
        Case{R"({"input": [], "extra": 1})", "/extra"}}) {
    try {
      ParseReplay(nlohmann::json::parse(c.text), "r.json");
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const DataError& e) {
      EXPECT_EQ(e.File(), "r.json");
      EXPECT_EQ(e.Place(), c.place) << c.text;
    }
  }
}

}  // namespace
}  // namespace vt::test
