// The shipped scene played headless with the pointer: the first levels are solved by dragging their
// pieces onto the box, each win leads to the next level's build.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "flow/Configuration.h"
#include "flow/GameManager.h"
#include "pieces/BricksInputController.h"
#include "pieces/BricksParent.h"
#include "pieces/BricksSpawner.h"
#include "platform/camera/Camera.h"
#include "platform/events/EventBus.h"
#include "platform/input/InputState.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/Haptics.h"
#include "platform/services/Trace.h"
#include "platform/storage/Storage.h"
#include "support/Uses.h"

namespace vt {
namespace {

class ShippedScene : public ::testing::Test {
 protected:
  void SetUp() override {
    Configuration::UnloadAll();
    res = std::make_unique<Resources>(VANTREL_DATA_DIR);
    uses.Data(res.get());
    saveDir =
        std::filesystem::temp_directory_path() / ("vantrel-pieces-shipped-" + std::to_string(::getpid()));
    std::filesystem::remove_all(saveDir);
    Storage::SetPersistentDataPath(saveDir.string());
    uses.Haptics(&haptics);
    trace = std::make_unique<Trace::Capture>();
    Trace::ConnectEventsAndLog(EventBus::Global());
    rt = std::make_unique<Runtime>();
    res->LoadScene("Main", rt->GetScene());
  }
  void TearDown() override {
    rt.reset();
    Trace::DisconnectEventsAndLog(EventBus::Global());
    trace.reset();
    uses.Haptics(nullptr);
    Configuration::UnloadAll();
    uses.Data(nullptr);
    res.reset();
    std::filesystem::remove_all(saveDir);
  }

  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) rt->Step(1.0 / 60);
  }
  // Steps until pred holds, at most `seconds` of game time; false when it never did.
  template <class Pred>
  bool StepUntil(Pred pred, double seconds) {
    for (int i = 0; i < seconds * 60; ++i) {
      if (pred()) return true;
      Step();
    }
    return pred();
  }
  void Pointer(Vec3 world, bool down) {
    Vec3 s = Camera::Main()->WorldToScreenPoint(world);
    rt->Input().SetMousePosition({s.x, s.y});
    rt->Input().SetMouseButton(down);
  }
  // Lifts the piece of `slot`, brings its centre over world x, y, lets go.
  void Drop(int slot, Vec2 centre) {
    BricksParent* piece = BricksSpawner::Instance()->PieceInSlot(slot);
    ASSERT_NE(piece, nullptr);
    Pointer(piece->Owner().GetTransform().Position(), true);
    Step(8);
    ASSERT_EQ(Controller()->SelectedObject(), piece);
    Vec3 aim{centre.x, centre.y - 0.5f, 0};
    for (int round = 0; round < 5; ++round) {
      Pointer(aim, true);
      Step(15);
      Vec3 at = piece->Owner().GetTransform().Position();
      aim.x += centre.x - at.x;
      aim.y += centre.y - at.y;
    }
    Step(20);
    Pointer(aim, false);
    Step(1);
  }
  BricksInputController* Controller() { return rt->GetScene().FindObjectOfType<BricksInputController>(); }
  size_t Count(std::string_view kind) { return trace->OfKind(kind).size(); }

  std::filesystem::path saveDir;
  std::unique_ptr<Resources> res;
  std::unique_ptr<Runtime> rt;
  RecordingHaptics haptics;
  std::unique_ptr<Trace::Capture> trace;
  vt::test::Uses uses;
};

TEST_F(ShippedScene, TheFirstTwoLevelsAreSolvedByDraggingAndEachWinBuildsTheNext) {
  auto playing = [&] { return GameManager::Instance()->GameState() == GameState::Gameplay; };
  ASSERT_TRUE(StepUntil(playing, 5));
  Step(60);  // the box and the tray slide in

  // Level 1: one red brick on a 1 x 1 box, centred at (0, -1).
  Drop(0, {0, -1});
  auto places = trace->OfKind("place");
  ASSERT_EQ(places.size(), 1u);
  EXPECT_EQ(places[0]["moves"], 1);
  EXPECT_FLOAT_EQ(places[0]["progress"].get<float>(), 1.0f);
  EXPECT_EQ(Count("win"), 1u);
  ASSERT_TRUE(StepUntil([&] { return Count("level") >= 2; }, 15));
  EXPECT_EQ(trace->OfKind("level").back()["counter"], 1);

  // Level 2: a red bar of two over a 2 x 1 box.
  ASSERT_TRUE(StepUntil(playing, 5));
  Step(60);
  Drop(0, {0, -1});
  places = trace->OfKind("place");
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[1]["moves"], 1);
  EXPECT_FLOAT_EQ(places[1]["progress"].get<float>(), 1.0f);
  EXPECT_EQ(Count("win"), 2u);
  EXPECT_TRUE(StepUntil([&] { return Count("level") >= 3; }, 15));
  for (auto& log : trace->OfKind("log")) EXPECT_NE(log["level"], "error") << log["text"];
}

TEST_F(ShippedScene, AMissedDropIsTracedWithAWarningPulse) {
  ASSERT_TRUE(StepUntil([&] { return GameManager::Instance()->GameState() == GameState::Gameplay; }, 5));
  Step(60);
  Drop(0, {3, 2});
  EXPECT_EQ(Count("drop_failed"), 1u);
  EXPECT_EQ(Count("place"), 0u);
  ASSERT_FALSE(haptics.Pulses().empty());
  EXPECT_EQ(haptics.Pulses().back(), HapticPulse::Warning);
}

}  // namespace
}  // namespace vt
