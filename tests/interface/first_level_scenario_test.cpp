// The shipped scene played headless through the first level with the pointer, as a player would: the
// screens the interface opens and closes, the HUD's label and the level-finished report.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "board/GridController.h"
#include "board/GridPlace.h"
#include "flow/Configuration.h"
#include "flow/GameManager.h"
#include "interface/GUIManager.h"
#include "interface/GUIScreen.h"
#include "interface/GameplayUIController.h"
#include "interface/ShowAfterScreen.h"
#include "interface/TutorialHand.h"
#include "pieces/BricksParent.h"
#include "pieces/BricksSpawner.h"
#include "platform/camera/Camera.h"
#include "platform/events/EventBus.h"
#include "platform/input/InputState.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/Analytics.h"
#include "platform/services/Trace.h"
#include "platform/storage/Storage.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/Uses.h"

namespace vt {
namespace {

// Drives the whole runtime from pointer input and reads the outcome back from the trace, the
// analytics recorder and live scene objects. SetUp puts the save folder, resources and recorders
// in place before it loads the scene, and the tests then advance time only through Step. PointAt
// changes nothing but the input state, so it needs a Step after it to take effect.
class FirstLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    saveDir = std::filesystem::temp_directory_path() / ("vantrel-ui-scenario-" + std::to_string(::getpid()));
    std::filesystem::remove_all(saveDir);
    Storage::SetPersistentDataPath(saveDir.string());
    Configuration::UnloadAll();
    uses.Data(&resources);
    uses.Analytics(&analytics);
    // Connected before the scene is loaded, so that events raised during loading are covered too.
    Trace::ConnectEventsAndLog(EventBus::Global());
    rt = std::make_unique<Runtime>();
    resources.LoadScene("Main", rt->GetScene());
  }
  void TearDown() override {
    // The runtime goes first, while the resources, the recorder and the event connection are still
    // there for whatever its scene does on the way out.
    rt.reset();
    Trace::DisconnectEventsAndLog(EventBus::Global());
    uses.Analytics(nullptr);
    Configuration::UnloadAll();
    uses.Data(nullptr);
    std::filesystem::remove_all(saveDir);
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) rt->Step(1.0 / 60);
  }
  void PointAt(Vec3 world, bool held) {
    Vec3 s = Camera::Main()->WorldToScreenPoint(world);
    rt->Input().SetMousePosition({s.x, s.y});
    rt->Input().SetMouseButton(held);
  }
  // Lifts the piece of slot 0, steers it until it stands over the place, and lets go.
  void DragFirstPieceOnto(GridPlace& place) {
    BricksParent* piece = BricksSpawner::Instance()->PieceInSlot(0);
    // A fatal assertion here leaves only this helper, so the calling test runs on after it.
    ASSERT_NE(piece, nullptr);
    PointAt(piece->Owner().GetTransform().Position(), true);
    Step(8);
    Vec3 goal = place.Owner().GetTransform().Position();
    Vec3 aim{goal.x, goal.y - 0.5f, 0};
    // The held piece need not stand exactly at the pointer, so each round lets it settle for 15
    // frames and shifts the aim by the distance still missing. With the goal at y 3 and the piece
    // at 3.2, an aim of 2.5 becomes 2.3.
    for (int round = 0; round < 5; ++round) {
      PointAt(aim, true);
      Step(15);
      Vec3 at = piece->Owner().GetTransform().Position();
      aim.x += goal.x - at.x;
      aim.y += goal.y - at.y;
    }
    Step(30);
    PointAt(aim, false);
    Step(1);
  }
  std::vector<std::string> Screens() {
    std::vector<std::string> out;
    for (auto& r : trace.OfKind("screen"))
      out.push_back(r["action"].get<std::string>() + " " + r["type"].get<std::string>());
    return out;
  }
  // Gives the first position, or -1 when the entry is absent. Since -1 is below every real
  // position, a caller must rule it out before comparing order.
  long Index(const std::vector<std::string>& list, const std::string& entry) {
    auto it = std::find(list.begin(), list.end(), entry);
    return it == list.end() ? -1 : it - list.begin();
  }

  std::filesystem::path saveDir;
  Resources resources{VANTREL_DATA_DIR};
  RecordingAnalytics analytics;
  Trace::Capture trace;
  vt::test::Uses uses;
  std::unique_ptr<Runtime> rt;
};

TEST_F(FirstLevel, TheTutorialGivesWayToTheWinPanelAndTheHudMovesOnToLevelTwo) {
  Step(120);  // the level builds, slides in and play begins
  std::vector<std::string> s = Screens();
  ASSERT_GE(s.size(), 2u);
  EXPECT_EQ(s[0], "open TutorialLevel1");
  EXPECT_EQ(s[1], "open Gameplay");
  GUIScreen* hud = GUIManager::Instance()->GetGUIScreen(GUIScreenType::Gameplay, true, true);
  auto* controller = hud->Owner().GetComponent<GameplayUIController>();
  EXPECT_EQ(controller->Level->GetText(), "LEVEL 1");

  DragFirstPieceOnto(*GridController::Instance()->Places[0][0]);
  ASSERT_EQ(GameManager::Instance()->MovesCount, 1);
  // Waits at most 900 frames, 15 seconds of game time, and stops as soon as the level counter
  // moves. The counter starts at 0, so 1 stands for the level shown as LEVEL 2.
  for (int f = 0; f < 60 * 15 && GameManager::Instance()->Progress.Level < 1; ++f) Step();
  ASSERT_EQ(GameManager::Instance()->Progress.Level, 1);
  Step(120);  // the second level builds and play resumes

  s = Screens();
  long tutorialClosed = Index(s, "close TutorialLevel1");
  long winOpened = Index(s, "open GameoverWin");
  long winClosed = Index(s, "close GameoverWin");
  ASSERT_GE(tutorialClosed, 0);
  EXPECT_GT(winOpened, tutorialClosed);
  EXPECT_GT(winClosed, winOpened);
  EXPECT_GE(Index(s, "open TutorialLevel2"), 0);
  EXPECT_EQ(std::count(s.begin(), s.end(), "open Gameplay"), 1);  // the HUD is opened once
  // Read through the pointer taken during level one, which relies on the HUD having stayed open.
  EXPECT_EQ(controller->Level->GetText(), "LEVEL 2");
  EXPECT_EQ(controller->ProgressBar->FillAmount(), 0);

  // One move on a level whose three-star limit is 1: three stars, reported for level "0".
  bool reported = false;
  for (const auto& r : analytics.Reports())
    if (r.kind == RecordingAnalytics::Report::Kind::LevelFinished) {
      EXPECT_EQ(r.level, "0");
      EXPECT_TRUE(r.completed);
      EXPECT_EQ(r.score, 3);
      reported = true;
    }
  // Without a matching report the loop checks nothing, so the flag makes that case fail.
  EXPECT_TRUE(reported);
}

// Walks the scene's objects and returns the first component of the type, or null when none has it,
// so the result is checked before use.
template <class T>
T* Find(Runtime& rt) {
  for (GameObject* go : rt.GetScene().AllObjects(false))
    if (auto* c = go->GetComponent<T>()) return c;
  return nullptr;
}

TEST_F(FirstLevel, TheTutorialHandDragsStepsAsideWhileHeldAndTheNextHintWaitsForTheWinPanel) {
  Step(120);
  TutorialHand* hand = Find<TutorialHand>(*rt);
  ASSERT_NE(hand, nullptr) << "the first tutorial has a hand";
  auto* image = hand->Owner().GetComponent<Image>();
  auto* rect = hand->Owner().GetComponent<RectTransform>();
  // Over one period the finger travels from the tray up to the box.
  float low = 1e9f, high = -1e9f;
  // A period of 1.5 seconds gives 90 samples. The extremes start far outside the range, so the
  // first sample replaces both.
  for (int f = 0; f < 60 * hand->period; ++f) {
    Step();
    low = std::min(low, rect->AnchoredPosition().y);
    high = std::max(high, rect->AnchoredPosition().y);
  }
  EXPECT_GT(high - low, 300.0f) << "interface units between the tray and the box";

  BricksParent* piece = BricksSpawner::Instance()->PieceInSlot(0);
  ASSERT_NE(piece, nullptr);
  PointAt(piece->Owner().GetTransform().Position(), true);
  Step(30);
  EXPECT_EQ(image->Color().w, 0) << "out of the way while a piece is held";
  PointAt(piece->Owner().GetTransform().Position(), false);
  Step(30);
  EXPECT_GT(image->Color().w, 0.5f) << "back once it is let go";

  DragFirstPieceOnto(*GridController::Instance()->Places[0][0]);
  // Until the next level's hint shows, no frame has it over a win panel.
  bool panelSeen = false, hintShown = false;
  for (int f = 0; f < 60 * 15 && !hintShown; ++f) {
    Step();
    // Settled in a full pass before the hints are looked at, so the check below does not depend on
    // the order of objects in the scene.
    bool panel = false;
    for (GameObject* go : rt->GetScene().AllObjects(false))
      if (auto* screen = go->GetComponent<GUIScreen>();
          screen && screen->GUIScreenType == GUIScreenType::GameoverWin)
        panel = true;
    panelSeen = panelSeen || panel;
    for (GameObject* go : rt->GetScene().AllObjects(false))
      if (auto* wait = go->GetComponent<ShowAfterScreen>();
          wait &&
          wait->Owner().GetComponentInParent<GUIScreen>()->GUIScreenType == GUIScreenType::TutorialLevel2) {
        float alpha = wait->Owner().GetComponent<CanvasGroup>()->Alpha();
        if (panel) {
          ASSERT_EQ(alpha, 0) << "a hint over the win panel, frame " << f;
        }
        // Only a fully opaque hint ends the wait; at alpha 0.4 the frames go on being checked.
        hintShown = hintShown || alpha >= 1;
      }
  }
  // Backs up the alpha assertion above, which would never have run if no panel had appeared.
  EXPECT_TRUE(panelSeen);
  EXPECT_TRUE(hintShown) << "the second tutorial's hint shows once the panel is gone";
}

}  // namespace
}  // namespace vt
