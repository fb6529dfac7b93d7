// The win sequence: its three routines, the lid table and the lid's start point.
#include "board/WinManager.h"

#include <cmath>

#include "board/Brick.h"
#include "board/GridController.h"
#include "board/GridPlace.h"
#include "board/ThreeMaterials.h"
#include "flow/AssetsConfiguration.h"
#include "flow/CellGrid.h"
#include "flow/EditorConfiguration.h"
#include "flow/GameFeedback.h"
#include "flow/GameManager.h"
#include "flow/GameplayConfiguration.h"
#include "flow/LevelSO.h"
#include "flow/LevelsConfiguration.h"
#include "flow/Message.h"
#include "interface/GUIManager.h"
#include "interface/GUIScreenType.h"
#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/events/EventBus.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Template.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Trace.h"
#include "platform/tween/Tween.h"

namespace vt {

namespace {

// The brick lying on each place, rows from the bottom, columns from the left within a row; the bounds
// are read again on every pass.
GridPlace* PlaceAt(int visit, int& column, int& row) {
  GridController* grid = GridController::Instance();
  const auto& places = grid->Places;
  int columns = static_cast<int>(places.size());
  if (columns == 0) return nullptr;
  // The first column's height stands for all of them, so the columns must be equally tall.
  int rows = static_cast<int>(places[0].size());
  if (visit >= columns * rows) return nullptr;
  // On a board of 3 columns and 2 rows, visit 4 gives row 4 / 3 = 1 and column 4 % 3 = 1.
  row = visit / columns;
  column = visit % columns;
  return places[column][row].get();
}

// Runs f on the brick of the visited place before returning, so f may capture the caller's locals
// by reference. False means there is no place at that number; an empty place still gives true,
// with f not called.
template <class F>
auto Visit(int visit, F f) {
  int column = 0, row = 0;
  GridPlace* place = PlaceAt(visit, column, row);
  if (!place) return false;
  if (Brick* b = place->Brick()) f(*b);
  return true;
}

// The empty test must come first, as places[0] does not exist on an empty board. A count of 0 ends
// the brick loops before their first pass.
int PlaceCount() {
  const auto& places = GridController::Instance()->Places;
  return places.empty() ? 0 : static_cast<int>(places.size() * places[0].size());
}

// The names must match those in ChooseLid's table. Any other name gives an empty TemplateRef,
// which LidSequence takes as having no lid.
TemplateRef LidTemplate(const AssetsConfiguration& assets, std::string_view name) {
  if (name == "Lid1X1") return assets.Lid1X1;
  if (name == "Lid1X2") return assets.Lid1X2;
  if (name == "Lid1X3") return assets.Lid1X3;
  if (name == "Lid2X2") return assets.Lid2X2;
  if (name == "Lid2X3") return assets.Lid2X3;
  if (name == "Lid3X3") return assets.Lid3X3;
  return {};
}

}  // namespace

void WinManager::ReadFields(FieldReader& fields) {
  fields.Read("patternParent", patternParent);
  fields.Read("patternParentVisuals", patternParentVisuals);
  fields.Read("bottomElements", bottomElements);
}

// ---------------------------------------------------------------------------------------------------
// The lid

WinManager::LidChoice WinManager::ChooseLid(int columns, int rows) {
  // Keeps both sides within 1 to 3, and so the table indices below within 0 to 2.
  if (columns < 1 || rows < 1 || columns > 3 || rows > 3) return {};
  // Sorting the sides lets a board and its turned twin share one lid. 2 columns by 3 rows reads
  // kNames[1][2], "Lid2X3", with tall true; 3 by 2 reads the same entry with tall false.
  int shortSide = std::min(columns, rows), longSide = std::max(columns, rows);
  static constexpr std::string_view kNames[3][3] = {
      {"Lid1X1", "Lid1X2", "Lid1X3"}, {"", "Lid2X2", "Lid2X3"}, {"", "", "Lid3X3"}};
  return {kNames[shortSide - 1][longSide - 1], columns < rows};
}

// A square board is not tall, since ChooseLid compares columns < rows strictly, so it takes the
// flat turn.
Quat WinManager::LidRotation(bool tall) { return tall ? Quat::Euler(0, 90, 270) : Quat::Euler(-90, 0, 0); }

Vec3 WinManager::LidStartPoint() {
  Camera* camera = Camera::Main();
  if (!camera) {
    Log::Error("No main camera to place the lid above the screen; it starts above the box");
    return {0, 12, kLidDepth};
  }
  // The depth is the camera's distance to the board plane, so the point lies in front of the camera,
  // above the top edge of the screen.
  Vec3 viewport = kLidViewport;
  viewport.z = std::fabs(camera->GetTransform().Position().z);
  Vec3 p = camera->ViewportToWorldPoint(viewport);
  // Only x and y come from the camera. The z equals that of kLidRest, so the slide keeps a
  // constant depth.
  return {p.x, p.y, kLidDepth};
}

// ---------------------------------------------------------------------------------------------------
// The sequence

void WinManager::StartWinSequence() {
  GameFeedback::Pulse(HapticPulse::Medium);
  Trace::Emit("win", {});
  EventBus::Global().Broadcast(Message::LockInput, true);

  // Levels count from 0 here and tutorial screens from 1: level 0 closes TutorialLevel1. Later
  // levels have no tutorial screen to close.
  switch (GameManager::Instance()->Progress.Level) {
    case 0:
      GUIManager::Instance()->RemoveGUIScreen(GUIScreenType::TutorialLevel1);
      break;
    case 1:
      GUIManager::Instance()->RemoveGUIScreen(GUIScreenType::TutorialLevel2);
      break;
    case 2:
      GUIManager::Instance()->RemoveGUIScreen(GUIScreenType::TutorialLevel3);
      break;
    default:
      break;
  }

  // The two routines run side by side, each timed by its own delays, so the first bricks can drop
  // while later ones still rise. Only DownSequence leads on to the lid and the win handling.
  StartRoutine(UpSequence());
  StartRoutine(DownSequence());
}

Routine WinManager::UpSequence() {
  const GameplayConfiguration* config = GameplayConfiguration::Instance();
  if (!config) co_return;  // the configuration's loader has logged why
  co_await WaitForSeconds(config->UpStartDelay);
  // k counts places, not bricks, so an empty place still takes its delay and leaves a gap in the
  // rising notes.
  for (int k = 0; k < PlaceCount(); ++k) {
    Visit(k, [&](Brick& b) {
      Transform& t = b.GetTransform();
      // The target is taken from the brick's position at this moment: a brick resting at z = -0.25
      // rises to -2.25.
      tween::Move(t, t.Position() + Vec3{0, 0, -kBrickLift}, config->UpTime).SetEase(config->WinCurve);
      GameFeedback::PlayStep(GameSound::BrickPop, k);  // one note higher for each brick along the visit
    });
    co_await WaitForSeconds(config->NextUpStartDelay);
  }
  co_await NextFrame();
}

Routine WinManager::DownSequence() {
  const GameplayConfiguration* config = GameplayConfiguration::Instance();
  if (!config) co_return;  // the configuration's loader has logged why
  co_await WaitForSeconds(config->DownStartDelay);
  for (int k = 0; k < PlaceCount(); ++k) {
    Visit(k, [&](Brick& b) {
      Transform& t = b.GetTransform();
      // Undoes the lift relative to where the brick is now: -2.25 + 2 = -0.25. It ends at rest
      // only if its rise is over, so for each k, DownStartDelay + k * NextDownStartDelay must not
      // be less than UpStartDelay + k * NextUpStartDelay + UpTime.
      tween::Move(t, t.Position() + Vec3{0, 0, kBrickLift}, config->DownTime).SetEase(config->WinCurve);
    });
    GameFeedback::Pulse(HapticPulse::Medium);
    co_await WaitForSeconds(config->NextDownStartDelay);
  }
  // Awaiting each routine keeps the order: the lid lands and the box starts to leave before the
  // win handling begins.
  co_await StartRoutine(LidSequence());
  co_await StartRoutine(GameManager::Instance()->OnLevelWin());
}

Routine WinManager::LidSequence() {
  const GameplayConfiguration* config = GameplayConfiguration::Instance();
  if (!config) co_return;  // the configuration's loader has logged why
  const LevelsConfiguration* levels = LevelsConfiguration::Instance();
  const LevelSO* level = levels ? levels->GetReapitingLevel() : nullptr;
  // Without a level the choice stays empty, which ends in the same no-lid branch as a board size
  // that has none.
  LidChoice choice =
      level ? ChooseLid(level->WinningPattern.width(), level->WinningPattern.height()) : LidChoice{};
  const AssetsConfiguration* assets = AssetsConfiguration::Instance();
  TemplateRef lidTemplate = assets ? LidTemplate(*assets, choice.name) : TemplateRef{};
  GameObject& grid = GridController::Instance()->Owner();

  if (!lidTemplate) {
    Log::Error("No lid for this board; the box leaves open");
  } else {
    // The lid becomes a child of the grid object, which is where WinFlourish looks for it and why
    // it leaves together with the box.
    GameObject* lid =
        Instantiate(*lidTemplate.tmpl, &grid.GetTransform(), LidStartPoint(), LidRotation(choice.tall));
    const EditorConfiguration* editor = EditorConfiguration::Instance();
    if (editor && editor->ChangeLidMaterials) {
      if (auto* themed = lid->GetComponent<ThreeMaterials>())
        themed->ChangeTheme();
      else
        Log::Error("The lid " + lidTemplate->Name() + " has no ThreeMaterials to take the theme");
    }
    tween::Move(lid->GetTransform(), kLidRest, config->LidDownTime)
        .SetEase(config->LidSlideToBox)
        .OnComplete([] { GameFeedback::Play(GameSound::LidLanding); });
  }
  // Waits by the clock rather than for the tween, so the sequence goes on at the same pace when no
  // lid was made.
  co_await WaitForSeconds(config->LidDownTime + kLidSettle);

  const float leave = config->BoxEntersAndLeavingTime;
  auto leaveBy = [&](GameObject* go, Vec3 by) {
    // The scene references may be unset; such a part is skipped and the others still leave.
    if (!go) return;
    Transform& t = go->GetTransform();
    tween::Move(t, t.Position() + by, leave).SetEase(config->BoxLeaving);
  };
  leaveBy(patternParent.get(), {0, kLeaveDistance, 0});
  leaveBy(patternParentVisuals.get(), {0, kLeaveDistance, 0});
  leaveBy(bottomElements.get(), {0, -kLeaveDistance, 0});
  leaveBy(&grid, {kLeaveDistance, 0, 0});
  // Returns after a third of the leaving time, while the tweens run on: with 0.9 s, the win
  // handling starts after 0.3 s, with the box still moving.
  co_await WaitForSeconds(leave / 3);
}

}  // namespace vt
