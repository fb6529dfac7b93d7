// Object tags; pieces carry BRICK_PARENT, and input accepts a touched object as a piece only by it.
#pragma once

#include <string_view>

namespace vt {

struct Tags {
  static constexpr std::string_view UNTAGGED = "Untagged";
  static constexpr std::string_view RESPAWN = "Respawn";
  static constexpr std::string_view FINISH = "Finish";
  static constexpr std::string_view EDITOR_ONLY = "EditorOnly";
  static constexpr std::string_view MAIN_CAMERA = "MainCamera";
  static constexpr std::string_view PLAYER = "Player";
  static constexpr std::string_view GAME_CONTROLLER = "GameController";
  static constexpr std::string_view BRICK_PARENT = "BrickParent";
};

}  // namespace vt
