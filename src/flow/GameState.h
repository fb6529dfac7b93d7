// The game's states; the game enters Menu, PreGameplay, Gameplay and GameOverWin.
#pragma once

#include <algorithm>
#include <cstdint>
#include <nlohmann/detail/macro_scope.hpp>  // NLOHMANN_JSON_SERIALIZE_ENUM without the whole library
#include <nlohmann/json_fwd.hpp>

namespace vt {

// Gives the game's phases fixed 32-bit values and a text form for JSON, which GameManager
// broadcasts and dumps.
enum class GameState : int32_t {
  SplashScreen = 0,
  Settings = 1,
  PreGameplay = 2,
  Gameplay = 3,
  Pause = 4,
  Menu = 5,
  GameOverWin = 6,
  GameOverLose = 7,
};

// The first pair is also the library's fallback: unknown text reads as SplashScreen, and a state
// without a pair here is written as "SplashScreen". A new state therefore needs its own pair.
NLOHMANN_JSON_SERIALIZE_ENUM(GameState, {{GameState::SplashScreen, "SplashScreen"},
                                         {GameState::Settings, "Settings"},
                                         {GameState::PreGameplay, "PreGameplay"},
                                         {GameState::Gameplay, "Gameplay"},
                                         {GameState::Pause, "Pause"},
                                         {GameState::Menu, "Menu"},
                                         {GameState::GameOverWin, "GameOverWin"},
                                         {GameState::GameOverLose, "GameOverLose"}})

}  // namespace vt
