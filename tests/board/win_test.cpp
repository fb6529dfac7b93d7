// The win sequence in the shipped scene: order and pulses of the bricks, the lid, the leaving tweens and
// the hand-over to the game manager; the lid table and the lid's start point on their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "board/Brick.h"
#include "board/GridController.h"
#include "board/GridPlace.h"
#include "board/LidFit.h"
#include "board/ThreeMaterials.h"
#include "board/WinManager.h"
#include "board/board_scene.h"
#include "flow/AssetsConfiguration.h"
#include "flow/EditorConfiguration.h"
#include "flow/GameManager.h"
#include "flow/GameplayConfiguration.h"
#include "flow/LevelsConfiguration.h"
#include "flow/MaterialsPairSO.h"
#include "interface/GUIManager.h"
#include "interface/GUIScreen.h"
#include "platform/camera/Camera.h"
#include "platform/events/EventBus.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/math_near.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"

namespace vt::test {
namespace {

TEST(WinLid, TheTableGivesEachBoardSizeItsLidAndTurn) {
  struct Case {
    int columns, rows;
    const char* lid;
    bool tall;
  };
  const std::vector<Case> cases = {
      {1, 1, "Lid1X1", false}, {2, 1, "Lid1X2", false}, {1, 2, "Lid1X2", true},  {3, 1, "Lid1X3", false},
      {1, 3, "Lid1X3", true},  {2, 2, "Lid2X2", false}, {3, 2, "Lid2X3", false}, {2, 3, "Lid2X3", true},
      {3, 3, "Lid3X3", false}, {4, 3, "", false},       {0, 2, "", false},       {3, 4, "", false},
  };
  for (const Case& c : cases) {
    WinManager::LidChoice choice = WinManager::ChooseLid(c.columns, c.rows);
    EXPECT_EQ(choice.name, c.lid) << c.columns << " x " << c.rows;
    if (*c.lid) {
      EXPECT_EQ(choice.tall, c.tall) << c.columns << " x " << c.rows;
    }
  }
}

TEST(WinLid, TheTallTurnStandsTheLongSideUpAndBothTurnsFaceTheTopToTheViewer) {
  Quat flat = WinManager::LidRotation(false), tall = WinManager::LidRotation(true);
  // Lids are authored lying flat: long side along x, short side along z, top towards +y.
  EXPECT_TRUE(Near(flat * Vec3{1, 0, 0}, {1, 0, 0}));
  EXPECT_TRUE(Near(flat * Vec3{0, 0, 1}, {0, 1, 0}));
  EXPECT_TRUE(Near(flat * Vec3{0, 1, 0}, {0, 0, -1}));
  EXPECT_TRUE(Near(tall * Vec3{1, 0, 0}, {0, -1, 0}));
  EXPECT_TRUE(Near(tall * Vec3{0, 0, 1}, {1, 0, 0}));
  EXPECT_TRUE(Near(tall * Vec3{0, 1, 0}, {0, 0, -1}));
  EXPECT_TRUE(SameRotation(tall, Quat::Euler(0, 90, 270)));
}

TEST(WinLid, TheLidStartsAboveTheTopEdgeOfTheScreenInFrontOfTheCamera) {
  Runtime rt;
  GameObject* go = rt.GetScene().CreateObject("Main Camera");
  go->SetTag("MainCamera");
  go->GetTransform().SetPosition({0, -0.9f, -13.5f});
  Camera* camera = go->AddComponent<Camera>();

  Vec3 start = WinManager::LidStartPoint();
  EXPECT_FLOAT_EQ(start.z, -1.4f);
  Vec3 onBoardPlane{start.x, start.y, 0};
  Vec3 viewport = camera->WorldToViewportPoint(onBoardPlane);
  EXPECT_NEAR(viewport.x, 0.5f, 1e-4f);
  EXPECT_NEAR(viewport.y, 1.6f, 1e-3f) << "0.6 of the screen height above its top edge";
  EXPECT_GT(viewport.z, 0) << "in front of the camera";
  EXPECT_GT(start.y, camera->ViewportToWorldPoint({0.5f, 1, 13.5f}).y);

  // The depth is the camera's distance to the board, not its signed z: a camera moved further back
  // keeps the lid above the screen.
  go->GetTransform().SetPosition({1, 2, -20});
  Vec3 further = WinManager::LidStartPoint();
  EXPECT_NEAR(camera->WorldToViewportPoint({further.x, further.y, 0}).y, 1.6f, 1e-3f);
  EXPECT_NEAR(further.x, 1, 1e-3f);
}

class WinTest : public BoardScene {
 protected:
  GridController& Grid() { return *GridController::Instance(); }
  const GameplayConfiguration& Config() { return *GameplayConfiguration::Instance(); }

  // Makes the first level of that size the one in play and rebuilds it with every place already
  // holding the brick the pattern asks for.
  void PlayWonBoard(int columns, int rows) {
    const auto& all = LevelsConfiguration::Instance()->AllLevels;
    int index = -1;
    for (size_t i = 0; i < all.size() && index < 0; ++i)
      if (all[i]->WinningPattern.width() == columns && all[i]->WinningPattern.height() == rows)
        index = static_cast<int>(i);
    ASSERT_GE(index, 0) << "the level list has a " << columns << " x " << rows << " level";
    GameManager::Instance()->Progress.Level = index;
    winning = *LevelsConfiguration::Instance()->GetReapitingLevel();
    winning.PlacedBricks = winning.WinningPattern;
    Grid().DestroyLevel();
    Grid().GenerateGrid(winning);
    RunFor(Config().BoxEntersAndLeavingTime + 0.05);
  }
  // Board places in the order the sequence visits them: rows from the bottom, columns from the left.
  std::vector<Ref<Brick>> BricksInVisitingOrder() {
    std::vector<Ref<Brick>> out;
    for (size_t row = 0; row < Grid().Places[0].size(); ++row)
      for (size_t column = 0; column < Grid().Places.size(); ++column)
        out.emplace_back(Grid().Places[column][row]->Brick());
    return out;
  }
  int MediumPulses() {
    return static_cast<int>(
        std::count(haptics.Pulses().begin(), haptics.Pulses().end(), HapticPulse::Medium));
  }
  GameObject* FindLid() {
    for (Transform* child : Grid().GetTransform().Children())
      if (child->Owner().Name().rfind("Lid", 0) == 0) return &child->Owner();
    return nullptr;
  }

  LevelSO winning;
};

TEST_F(WinTest, BricksRiseAndFallInRowOrderWithOnePulseEachThenTheLidClosesAndTheBoxLeaves) {
  PlayWonBoard(3, 3);
  const GameplayConfiguration& c = Config();
  std::vector<Ref<Brick>> bricks = BricksInVisitingOrder();
  const int n = static_cast<int>(bricks.size());
  std::vector<float> restZ;
  for (auto& b : bricks) restZ.push_back(b->GetTransform().Position().z);

  Vec3 gridRest = Grid().GetTransform().Position();
  WinManager& win = *WinManager::Instance();
  Vec3 patternRest = win.patternParent->GetTransform().Position();
  Vec3 visualsRest = win.patternParentVisuals->GetTransform().Position();
  Vec3 bottomRest = win.bottomElements->GetTransform().Position();
  int levelBefore = GameManager::Instance()->Progress.Level;

  std::vector<bool> locks;
  EventBus::Global().AddListener<bool>("LockInput", this, "win test",
                                       [&](bool lock) { locks.push_back(lock); });
  haptics.Clear();
  trace->Clear();

  const double t0 = Now();
  win.StartWinSequence();
  EXPECT_EQ(MediumPulses(), 1) << "one pulse at the start";
  EXPECT_EQ(trace->OfKind("win").size(), 1u);
  ASSERT_FALSE(locks.empty());
  EXPECT_TRUE(locks.front());

  const double lidAt = c.DownStartDelay + n * c.NextDownStartDelay;
  const double leaveAt = lidAt + c.LidDownTime + 0.3;
  const double frame = 1.0 / 60;
  std::vector<double> rose(n, -1);
  std::vector<double> pulseTimes;
  double lidCreated = -1;
  Vec3 lidFirstSeen{};
  while (Now() - t0 < leaveAt - frame) {
    rt->Step(frame);
    double t = Now() - t0;
    for (int k = 0; k < n; ++k)
      if (rose[k] < 0 && bricks[k] && bricks[k]->GetTransform().Position().z < restZ[k] - 1e-4f) rose[k] = t;
    while (static_cast<int>(pulseTimes.size()) < MediumPulses() - 1) pulseTimes.push_back(t);
    if (lidCreated < 0)
      if (GameObject* lid = FindLid()) {
        lidCreated = t;
        lidFirstSeen = lid->GetTransform().Position();
      }
  }
  EventBus::Global().RemoveListener<bool>("LockInput", this, "win test");

  // Each brick starts rising when its turn comes (it first moves on the frame after its tween starts).
  for (int k = 0; k < n; ++k) {
    SCOPED_TRACE("brick " + std::to_string(k));
    ASSERT_GE(rose[k], 0);
    EXPECT_NEAR(rose[k], c.UpStartDelay + k * c.NextUpStartDelay, 2.5 * frame);
    if (k > 0) {
      EXPECT_GE(rose[k], rose[k - 1]);
    }
  }
  // One medium pulse per falling brick, in step with the falls.
  ASSERT_EQ(static_cast<int>(pulseTimes.size()), n);
  for (int k = 0; k < n; ++k)
    EXPECT_NEAR(pulseTimes[k], c.DownStartDelay + k * c.NextDownStartDelay, 1.5 * frame);
  EXPECT_EQ(MediumPulses(), 10);

  // The lid appears above the screen when the last fall has had its turn, and lands on the box.
  EXPECT_NEAR(lidCreated, lidAt, 1.5 * frame);
  EXPECT_FLOAT_EQ(lidFirstSeen.z, -1.4f);
  EXPECT_GT(Camera::Main()->WorldToViewportPoint(lidFirstSeen).y, 1.0f);
  GameObject* lid = FindLid();
  ASSERT_TRUE(lid);
  EXPECT_TRUE(Near(lid->GetTransform().Position(), {0, -1.48f, -1.4f}));
  EXPECT_EQ(lid->Name(), "Lid3X3");
  EXPECT_EQ(lid->GetTransform().Parent(), &Grid().GetTransform());

  // Bricks whose rise ended before their fall began are back at rest.
  for (int k = 0; k < n; ++k) {
    if (c.UpStartDelay + k * c.NextUpStartDelay + c.UpTime <= c.DownStartDelay + k * c.NextDownStartDelay) {
      EXPECT_NEAR(bricks[k]->GetTransform().Position().z, restZ[k], 1e-3f) << "brick " << k;
    }
  }

  // The leaving tweens, while the game manager's win handling has begun.
  RunUntil(t0 + leaveAt + c.BoxEntersAndLeavingTime + 0.05);
  if (c.WinScreenTime > c.BoxEntersAndLeavingTime * 2 / 3 + 0.1) {
    EXPECT_TRUE(Near(Grid().GetTransform().Position(), gridRest + Vec3{8, 0, 0}));
    EXPECT_TRUE(Near(lid->GetTransform().Position(), {8, -1.48f, -1.4f}));
    EXPECT_TRUE(Near(win.patternParent->GetTransform().Position(), patternRest + Vec3{0, 8, 0}));
    EXPECT_TRUE(Near(win.patternParentVisuals->GetTransform().Position(), visualsRest + Vec3{0, 8, 0}));
    EXPECT_TRUE(Near(win.bottomElements->GetTransform().Position(), bottomRest + Vec3{0, -8, 0}));
  }

  // The game manager takes over: the level counter moves on and the next board is built.
  RunFor(c.WinScreenTime + 0.5);
  EXPECT_EQ(GameManager::Instance()->Progress.Level, levelBefore + 1);
}

TEST_F(WinTest, EachBoardGetsALidOfItsSizeTurnedToFitAndLandingOnTheBox) {
  struct Case {
    int columns, rows;
    const char* lid;
    bool tall;
  };
  const std::vector<Case> cases = {
      {2, 3, "Lid2X3", true},  {3, 2, "Lid2X3", false}, {1, 3, "Lid1X3", true},
      {2, 1, "Lid1X2", false}, {1, 1, "Lid1X1", false}, {2, 2, "Lid2X2", false},
  };
  EditorConfiguration& editor = *EditorConfiguration::Instance();
  bool themed = false;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.lid + std::string(k.tall ? " tall" : " flat"));
    themed = !themed;  // every other lid takes the theme
    editor.ChangeLidMaterials = themed;
    PlayWonBoard(k.columns, k.rows);
    const MaterialsPairSO* theme = AssetsConfiguration::Instance()->GetRepeatingTheme();  // wins rotate it
    const GameplayConfiguration& c = Config();
    const int n = k.columns * k.rows;
    WinManager::Instance()->StartWinSequence();
    RunFor(c.DownStartDelay + n * c.NextDownStartDelay + c.LidDownTime + 0.1);
    GameObject* lid = FindLid();
    ASSERT_TRUE(lid);
    EXPECT_EQ(lid->Name(), k.lid);
    EXPECT_TRUE(Near(lid->GetTransform().Position(), {0, -1.48f, -1.4f}));
    EXPECT_TRUE(SameRotation(lid->GetTransform().Rotation(), WinManager::LidRotation(k.tall), 0.05f));
    // The renderer the theme paints: on the lid itself or on a body that the lid keeps over the box.
    auto* three = lid->GetComponent<ThreeMaterials>();
    ASSERT_TRUE(three);
    MeshRenderer* renderer = three->renderer1.get();
    ASSERT_TRUE(renderer);
    if (auto* fit = lid->GetComponent<LidFit>()) {
      Vec3 body = fit->body->GetTransform().Position();
      EXPECT_NEAR(body.x, 0, 0.02f);
      EXPECT_NEAR(body.y, -1, 0.02f) << "the lid's body lies over the box's centre";
    }
    ASSERT_EQ(renderer->Materials().size(), 2u);
    if (themed) {
      EXPECT_EQ(renderer->Materials()[1], theme->Material2);
    } else {
      EXPECT_EQ(renderer->Materials()[1], &res->GetMaterial("box_paper_2")) << "keeps its own materials";
    }
    RunFor(c.LidDownTime + c.BoxEntersAndLeavingTime + c.WinScreenTime + 1.5);  // on to the next level
    EXPECT_FALSE(FindLid()) << "gone with the old board";
  }
}

TEST_F(WinTest, WinningTheFirstLevelClosesItsTutorialScreen) {
  ASSERT_EQ(GameManager::Instance()->Progress.Level, 0);
  auto tutorialOpen = [] {
    for (auto& s : GUIManager::Instance()->AllOpenedUIScreens)
      if (s && s->GUIScreenType == GUIScreenType::TutorialLevel1) return true;
    return false;
  };
  ASSERT_TRUE(tutorialOpen()) << "the first level opens its tutorial screen";
  WinManager::Instance()->StartWinSequence();
  EXPECT_FALSE(tutorialOpen());
}

}  // namespace
}  // namespace vt::test
