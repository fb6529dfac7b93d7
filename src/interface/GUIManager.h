// The screen manager: creates screens from the catalogue on demand, keeps the open ones, closes them,
// and opens the HUD, closes the win panel and locks or unlocks play input as the game changes state.
#pragma once

#include <vector>

#include "flow/GameState.h"
#include "interface/GUIScreenType.h"
#include "platform/scene/Object.h"
#include "platform/scene/SingletonBehaviour.h"

namespace vt {

class GUIScreen;

class GUIManager : public SingletonBehaviour<GUIManager> {
  VT_COMPONENT(GUIManager)
 public:
  // Screens this manager created and has not removed yet, in order of creation.
  std::vector<Ref<GUIScreen>> AllOpenedUIScreens;

  // The open screen of that kind as it is; else a new one from the catalogue, set up and opened as asked.
  // None (and an error in the log) when the catalogue has no template of that kind.
  GUIScreen* GetGUIScreen(GUIScreenType _guiScreenType, bool autoSetup = true, bool autoOpen = true);
  // Closes the first open screen of that kind and forgets it; nothing when none is open.
  void RemoveGUIScreen(GUIScreenType _guiScreenType);
  // Listener of "PreGameStateChange".
  void OnGameStatePreChange(GameState newGameState, GameState previousGameState);
  // For buttons: ignores interface input for a moment so a double tap is not taken twice.
  void ButtonOnClick();

  void OnEnable() override;
  void OnDisable() override;
  void DumpFields(nlohmann::json& out) const override;
};

}  // namespace vt
