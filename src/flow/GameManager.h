// The spine of the game: the player's record, the game state, the move counter and the level lifecycle
// (tear down, build, pre-gameplay, play, win, advance, theme, save, next level).
#pragma once

#include "flow/GameState.h"
#include "flow/PlayerProgress.h"
#include "platform/routine/Routine.h"
#include "platform/scene/SingletonBehaviour.h"

namespace vt {

class GameManager : public SingletonBehaviour<GameManager> {
  VT_COMPONENT(GameManager)
 public:
  static constexpr int kTargetFrameRate = 60;

  PlayerProgress Progress;  // read when created, kept for the app's lifetime
  int MovesCount = 0;       // pieces placed in the current level

  vt::GameState GameState() const { return _gameState; }
  vt::GameState PreviousGameState() const { return _previousGameState; }

  // Starts the level-start routine (its first step runs inside this call) and reports the level start.
  void StartLevel();
  // The win routine: win screen, WinScreenTime, GameOverWin, counter + 1 (not in debug mode),
  // "LevelChange", theme rotation, save, next level. The caller starts it.
  Routine OnLevelWin();
  // Saves Progress to the save file.
  void UpdateProgress();

  // The player's settings: each change applies at once (music starts or stops) and is saved at once.
  void SetSfxOn(bool on);
  void SetMusicOn(bool on);
  void SetHapticOn(bool on);
  void SetSymbolsOn(bool on);

  // The app's pause (true: sent to the background) and quit: both store the quit time and save.
  void OnApplicationPause(bool paused);
  void OnApplicationQuit();

  // The theme after a win: the last theme returns to 0; otherwise every levelChange-th level moves on.
  static int NextTheme(int actualTheme, int themeCount, int level, int levelChange);
  // The frame rate the game asked the engine for (0 before any game manager was created).
  static int TargetFrameRate();

  void OnCreate() override;
  void OnStart() override;
  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  void SetGameState(vt::GameState state);  // the two-phase change
  Routine StartLevelCoroutine();
  Routine DestroyCurrentLevel();
  void LoadLevel();
  void OnQuitTimeSave();

  vt::GameState _previousGameState = vt::GameState::SplashScreen;
  vt::GameState _gameState = vt::GameState::SplashScreen;
  bool duplicate_ = false;  // a second game manager: removed at creation, does nothing
};

}  // namespace vt
