// The game manager: creation and first frame, the level-start, level-destroy and win routines, the
// theme rotation, and saving on pause and quit.
#include "flow/GameManager.h"

#include <nlohmann/json.hpp>
#include <string>

#include "board/GridController.h"
#include "flow/AssetsConfiguration.h"
#include "flow/Configuration.h"
#include "flow/DateTime.h"
#include "flow/EditorConfiguration.h"
#include "flow/GameFeedback.h"
#include "flow/GameplayConfiguration.h"
#include "flow/LevelsConfiguration.h"
#include "flow/Message.h"
#include "flow/PlayerProgressHelper.h"
#include "interface/GUIManager.h"
#include "interface/GUIScreenType.h"
#include "pieces/BricksSpawner.h"
#include "platform/core/Log.h"
#include "platform/events/EventBus.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/EngineContext.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/Analytics.h"
#include "platform/services/Trace.h"

namespace vt {
namespace {

// The frame rate the game asked the engine for (0 until a manager is created).
struct RequestedFrameRate {
  int perSecond = 0;
};
// Returns a reference, so OnCreate assigns through it. The value is a part of the current engine
// context and not a static, so it goes with that context.
int& FrameRate() { return EngineContext::Current().Part<RequestedFrameRate>().perSecond; }

}  // namespace

int GameManager::TargetFrameRate() { return FrameRate(); }

void GameManager::ReadFields(FieldReader& fields) {
  // The game does not start on broken data: reading the manager's scene entry checks every
  // configuration document and everything it names, so a fault stops the scene load with its place
  // (unless these very bytes passed the same checks before).
  if (!fields.IsOverride() && !fields.GetResources().CheckedBefore()) Configuration::CheckAll();
}

// Decides first whether this is the one manager, and only then reads the record. A duplicate
// therefore keeps a default Progress, which is why the setters and the pause and quit hooks test
// duplicate_: without that test it would save the defaults over the player's record.
void GameManager::OnCreate() {
  if (Instance() != this) {
    duplicate_ = true;
    // Destroys the whole game object, including any other components on it, not just this one.
    Owner().GetScene().Destroy(&Owner());
    return;
  }
  Progress = PlayerProgressHelper::ReadPlayerProgress();
  Progress.FillData();
  // An update may have shortened the theme list since the record was saved.
  if (const AssetsConfiguration* assets = AssetsConfiguration::Instance()) {
    // With three themes 0 to 2 are valid, so a saved 3 becomes 0. With an empty list every index
    // becomes 0, and without the configuration the index stays as read.
    if (Progress.ActualTheme < 0 || Progress.ActualTheme >= static_cast<int>(assets->Themes.size()))
      Progress.ActualTheme = 0;
  }
  FrameRate() = kTargetFrameRate;
  // The game has a single scene that is never replaced, so surviving scene loads needs nothing more.
}

void GameManager::OnStart() {
  if (duplicate_) return;
  // Set before the call so that SetGameState copies Menu as the previous state too: listeners hear
  // Menu to Menu, not SplashScreen to Menu.
  _gameState = vt::GameState::Menu;
  SetGameState(vt::GameState::Menu);
  GameFeedback::UpdateMusic();
  StartLevel();
}

// During the first broadcast GameState() still gives the old state, during the second the new one,
// and both carry the new state and the one it replaces. Setting the same state again is not
// filtered out: it broadcasts as well.
void GameManager::SetGameState(vt::GameState state) {
  _previousGameState = _gameState;
  EventBus::Global().Broadcast(Message::PreGameStateChange, state, _previousGameState);
  _gameState = state;
  EventBus::Global().Broadcast(Message::PostGameStateChange, state, _previousGameState);
}

void GameManager::StartLevel() {
  StartRoutine(StartLevelCoroutine());
  // Reports the raw counter, which starts at 0 and keeps growing, not the index of the level in
  // the list.
  Analytics::Current().LevelStarted(std::to_string(Progress.Level));
}

Routine GameManager::StartLevelCoroutine() {
  MovesCount = 0;
  EventBus::Global().Broadcast(Message::ResetGui);
  // Waits for the teardown, which itself ends a frame later, so the new level is not built in the
  // frame that removes the old one.
  co_await StartRoutine(DestroyCurrentLevel());
  LoadLevel();
  SetGameState(vt::GameState::PreGameplay);
  // PreGameplay lasts one frame, with the new level already built, before play opens.
  co_await NextFrame();
  SetGameState(vt::GameState::Gameplay);
}

// Needs both a GridController and a BricksSpawner, even on the first start when there is no level
// to remove yet.
Routine GameManager::DestroyCurrentLevel() {
  GridController::Instance()->DestroyLevel();
  BricksSpawner::Instance()->DestroyLevel();
  co_await NextFrame();
}

void GameManager::LoadLevel() {
  LevelsConfiguration* levels = LevelsConfiguration::Instance();
  const LevelSO* level = levels ? levels->GetReapitingLevel() : nullptr;
  if (!level) {
    Log::Error("No level to build: the levels configuration is missing");
    return;
  }
  Trace::Emit("level", {{"counter", Progress.Level},
                        {"index", levels->RepeatingIndex(Progress.Level)},
                        {"width", level->WinningPattern.width()},
                        {"height", level->WinningPattern.height()},
                        {"theme", Progress.ActualTheme}});
  GridController::Instance()->GenerateGrid(*level);
  BricksSpawner::Instance()->LevelMaker(*levels->GetReapitingLevel());
  // Goes by the counter and not the repeating index, so the tutorials do not return when the level
  // list wraps round to its start.
  switch (Progress.Level) {
    case 0:
      GUIManager::Instance()->GetGUIScreen(GUIScreenType::TutorialLevel1, true, true);
      break;
    case 1:
      GUIManager::Instance()->GetGUIScreen(GUIScreenType::TutorialLevel2, true, true);
      break;
    case 2:
      GUIManager::Instance()->GetGUIScreen(GUIScreenType::TutorialLevel3, true, true);
      break;
    default:
      break;
  }
}

Routine GameManager::OnLevelWin() {
  GUIManager::Instance()->GetGUIScreen(GUIScreenType::GameoverWin, true, true);
  const GameplayConfiguration* gameplay = GameplayConfiguration::Instance();
  co_await WaitForSeconds(gameplay ? gameplay->WinScreenTime : 0.0);
  SetGameState(vt::GameState::GameOverWin);
  const EditorConfiguration* editor = EditorConfiguration::Instance();
  // In debug mode the same level is built again, but the broadcast, the theme step and the save
  // below still run.
  if (!(editor && editor->DebugMode)) Progress.AdvanceLevel();
  EventBus::Global().Broadcast<int32_t>(Message::LevelChange, Progress.Level);
  if (const AssetsConfiguration* assets = AssetsConfiguration::Instance())
    Progress.ActualTheme = NextTheme(Progress.ActualTheme, static_cast<int>(assets->Themes.size()),
                                     Progress.Level, assets->LevelChange);
  // Must follow the counter and theme changes and precede StartLevel, so that an app closed during
  // the next level comes back to that level and its theme.
  UpdateProgress();
  StartLevel();
}

// With 4 themes and levelChange 3, theme 0 moves to 1 at level 3, stays at levels 4 and 5, and
// moves to 2 at level 6. From theme 3, the last, any win gives 0 whatever the level.
int GameManager::NextTheme(int actualTheme, int themeCount, int level, int levelChange) {
  if (themeCount <= 1 || actualTheme >= themeCount - 1 || actualTheme < 0) return 0;
  if (levelChange < 1) levelChange = 1;  // refused at load; kept harmless here
  return level % levelChange == 0 ? actualTheme + 1 : actualTheme;
}

void GameManager::UpdateProgress() { PlayerProgressHelper::SavePlayerProgress(&Progress); }

void GameManager::SetSfxOn(bool on) {
  // An unchanged value returns early and spares a write of the file. Nothing has to be told of a
  // change, since GameFeedback looks at the record each time it is asked to play.
  if (duplicate_ || Progress.sfxOn == on) return;
  Progress.sfxOn = on;
  UpdateProgress();
}

void GameManager::SetMusicOn(bool on) {
  if (duplicate_ || Progress.musicOn == on) return;
  Progress.musicOn = on;
  // The loop may be playing already, so it has to be told. This must come after the assignment
  // because UpdateMusic reads musicOn from the record.
  GameFeedback::UpdateMusic();
  UpdateProgress();
}

void GameManager::SetHapticOn(bool on) {
  if (duplicate_ || Progress.hapticOn == on) return;
  Progress.hapticOn = on;
  UpdateProgress();
}

void GameManager::SetSymbolsOn(bool on) {
  if (duplicate_ || Progress.symbolsOn == on) return;
  Progress.symbolsOn = on;
  UpdateProgress();
}

// Changes only the record in memory; both callers save right after it.
void GameManager::OnQuitTimeSave() { Progress.appQuitTime = DateTime::Now().TotalMinutes(); }

void GameManager::OnApplicationPause(bool paused) {
  // Coming back to the foreground stores nothing. Saving on the way out matters because a system
  // may end a background app without a quit call.
  if (duplicate_ || !paused) return;
  OnQuitTimeSave();
  UpdateProgress();
}

void GameManager::OnApplicationQuit() {
  if (duplicate_) return;
  OnQuitTimeSave();
  UpdateProgress();
}

void GameManager::DumpFields(nlohmann::json& out) const {
  // Written as text such as "Gameplay", through the name table in GameState.h.
  out["gameState"] = _gameState;
  out["previousGameState"] = _previousGameState;
  out["movesCount"] = MovesCount;
  out["level"] = Progress.Level;
  out["theme"] = Progress.ActualTheme;
  out["sfxOn"] = Progress.sfxOn;
  out["musicOn"] = Progress.musicOn;
  out["hapticOn"] = Progress.hapticOn;
  out["symbolsOn"] = Progress.symbolsOn;
}

}  // namespace vt
