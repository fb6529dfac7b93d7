// The kinds of interface screen: the key by which screen templates are found and open screens addressed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <nlohmann/detail/macro_scope.hpp>  // NLOHMANN_JSON_SERIALIZE_ENUM without the whole library
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace vt {

enum class GUIScreenType : int32_t {
  Gameplay = 0,
  GameoverWin = 1,
  GameoverLose = 2,
  CoinsCollection = 3,
  Reshuffle = 4,
  TutorialLevel1 = 5,
  TutorialLevel2 = 6,
  TutorialLevel3 = 7,
  Example = 9999,
  Settings = 10000,  // the player's sound, music and vibration switches, opened by the HUD's gear
};

NLOHMANN_JSON_SERIALIZE_ENUM(GUIScreenType, {
                                                {GUIScreenType::Gameplay, "Gameplay"},
                                                {GUIScreenType::GameoverWin, "GameoverWin"},
                                                {GUIScreenType::GameoverLose, "GameoverLose"},
                                                {GUIScreenType::CoinsCollection, "CoinsCollection"},
                                                {GUIScreenType::Reshuffle, "Reshuffle"},
                                                {GUIScreenType::TutorialLevel1, "TutorialLevel1"},
                                                {GUIScreenType::TutorialLevel2, "TutorialLevel2"},
                                                {GUIScreenType::TutorialLevel3, "TutorialLevel3"},
                                                {GUIScreenType::Example, "Example"},
                                                {GUIScreenType::Settings, "Settings"},
                                            })

// The member name, or the number for a value that has no member.
std::string ToString(GUIScreenType type);

}  // namespace vt
