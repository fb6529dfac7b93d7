// The names of the game's events on the event bus (argument lists in the comments).
#pragma once

#include <string_view>

namespace vt {

struct Message {
  static constexpr std::string_view PreGameStateChange =
      "PreGameStateChange";  // (GameState new, GameState previous)
  static constexpr std::string_view PostGameStateChange =
      "PostGameStateChange";                                            // (GameState new, GameState previous)
  static constexpr std::string_view GUIPanelChange = "GUIPanelChange";  // unused
  static constexpr std::string_view OnStopTime = "OnBulletShoot";       // unused
  static constexpr std::string_view LockInput = "LockInput";            // (bool lock)
  static constexpr std::string_view LevelChange = "LevelChange";        // (int32 level counter)
  static constexpr std::string_view ProgressChange = "ProgressChange";  // (float share 0..1)
  static constexpr std::string_view ResetGui = "ResetGui";              // ()
};

}  // namespace vt
