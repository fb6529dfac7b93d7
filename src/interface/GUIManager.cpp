// Screen creation from the catalogue, the open list, and the reaction to game-state changes.
#include "interface/GUIManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "flow/Message.h"
#include "interface/GUIConfiguration.h"
#include "interface/GUIScreen.h"
#include "interface/Orv_GUIEventSystemLock.h"
#include "interface/ScreenHook.h"
#include "platform/core/DataError.h"
#include "platform/core/Log.h"
#include "platform/events/EventBus.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Template.h"
#include "platform/scene/GameObject.h"

namespace vt {

void GUIManager::OnEnable() {
  EventBus::Global().AddListener(Message::PreGameStateChange, this, &GUIManager::OnGameStatePreChange);
}

void GUIManager::OnDisable() {
  // Event, listener and method must match the registration in OnEnable for the pair to cancel out.
  EventBus::Global().RemoveListener(Message::PreGameStateChange, this, &GUIManager::OnGameStatePreChange);
}

void GUIManager::DumpFields(nlohmann::json& out) const {
  // Lists the kinds of the screens still alive, in order of creation; dead entries are skipped.
  nlohmann::json open = nlohmann::json::array();
  for (const Ref<GUIScreen>& s : AllOpenedUIScreens)
    if (s) open.push_back(s->GUIScreenType);
  out["AllOpenedUIScreens"] = std::move(open);
}

GUIScreen* GUIManager::GetGUIScreen(GUIScreenType _guiScreenType, bool autoSetup, bool autoOpen) {
  // A screen destroyed behind the manager's back (its own ClosePopup) leaves a dead entry: drop it.
  std::erase_if(AllOpenedUIScreens, [](const Ref<GUIScreen>& s) { return !s; });
  // Entries can be dereferenced without a test here because the dead ones were just erased.
  for (const Ref<GUIScreen>& s : AllOpenedUIScreens)
    if (s->GUIScreenType == _guiScreenType) return s.get();

  GUIConfiguration* configuration = GUIConfiguration::instance();
  // A missing configuration is handled like a missing template: one error in the log and a null
  // result.
  const Template* tmpl = configuration ? configuration->GetGUIScreen(_guiScreenType) : nullptr;
  if (!tmpl) {
    Log::Error("No GUIScreen prefab with _panelType: " + ToString(_guiScreenType));
    return nullptr;
  }
  GameObject* go = nullptr;
  // Bad data in a template costs only this screen: the error is logged and the caller gets null
  // instead of an exception in the middle of a state change.
  try {
    go = Instantiate(*tmpl, nullptr);
  } catch (const DataError& e) {
    Log::Error(e.what());
    return nullptr;
  }
  GUIScreen* screen = go ? go->GetComponent<GUIScreen>() : nullptr;
  if (!screen) {  // the catalogue is checked at load, so only a changed template gets here
    Log::Error("No GUIScreen prefab with _panelType: " + ToString(_guiScreenType));
    // Without this the new object would stay in the scene with no entry in the open list.
    if (go) go->GetScene().Destroy(go);
    return nullptr;
  }
  // The entry is added before the screen opens because OpenPopup invokes PreOpenEvent. A handler
  // that asks for the same kind then finds this screen instead of creating a second one.
  AllOpenedUIScreens.emplace_back(screen);
  // Setup must precede opening: it stores the canvas group that OpenPopup fades.
  if (autoSetup) screen->SetupPopup();
  if (autoOpen) screen->OpenPopup();
  return screen;
}

void GUIManager::RemoveGUIScreen(GUIScreenType _guiScreenType) {
  for (const Ref<GUIScreen>& entry : AllOpenedUIScreens) {
    if (!entry || entry->GUIScreenType != _guiScreenType) continue;
    // A copy is needed because entry refers into the vector, and a close hook that opens another
    // screen can reallocate it.
    Ref<GUIScreen> screen = entry;
    // Closing only starts a fade, yet the entry is dropped right after it. A request for this kind
    // during the fade therefore creates a new screen instead of reviving the closing one.
    screen->ClosePopup();
    // The close hooks may have changed the list; take out this screen's entry wherever it is now.
    auto it = std::find(AllOpenedUIScreens.begin(), AllOpenedUIScreens.end(), screen);
    if (it != AllOpenedUIScreens.end()) AllOpenedUIScreens.erase(it);
    // The loop has to end here, since the erase and the hooks may have invalidated its iterators.
    return;
  }
}

void GUIManager::OnGameStatePreChange(GameState newGameState, [[maybe_unused]] GameState previousGameState) {
  switch (newGameState) {
    case GameState::SplashScreen:
      break;
    case GameState::Gameplay:
      GetGUIScreen(GUIScreenType::Gameplay, true, true);
      RemoveGUIScreen(GUIScreenType::GameoverWin);
      // Unlocking comes after the HUD has opened, so it overrides a lock that a screen with
      // LockInputWhileOpen broadcasts while opening.
      EventBus::Global().Broadcast(Message::LockInput, false);
      break;
    // These states all lock play input and leave the open screens alone; SplashScreen above
    // changes neither.
    case GameState::Settings:
    case GameState::PreGameplay:
    case GameState::Pause:
    case GameState::Menu:
    case GameState::GameOverWin:
    case GameState::GameOverLose:
      EventBus::Global().Broadcast(Message::LockInput, true);
      break;
  }
}

void GUIManager::ButtonOnClick() {
  // Without a lock object in place the click is simply not followed by a pause.
  if (Orv_GUIEventSystemLock* lock = Orv_GUIEventSystemLock::instance()) lock->LockForTime();
}

}  // namespace vt
