// The settings screen: the Sound, Music, Vibration and Symbols switches, bound to the player's sfxOn,
// musicOn, hapticOn and symbolsOn. A change applies and is saved at once, through the game manager.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace vt {

class Button;
class SettingsSwitch;

class SettingsUIController : public Component {
  VT_COMPONENT(SettingsUIController)
 public:
  Ref<SettingsSwitch> Sound;
  Ref<SettingsSwitch> Music;
  Ref<SettingsSwitch> Vibration;
  Ref<SettingsSwitch> Symbols;
  Ref<Button> CloseButton;

  void ToggleSound();
  void ToggleMusic();
  void ToggleVibration();
  void ToggleSymbols();
  // Removes the settings screen through the screen manager.
  void CloseSettings();

  void OnCreate() override;
  void OnEnable() override;
  void ReadFields(FieldReader& fields) override;

 private:
  void ShowSwitches();
};

}  // namespace vt
