// Wiring the settings switches to the player's record.
#include "interface/SettingsUIController.h"

#include "flow/GameFeedback.h"
#include "flow/GameManager.h"
#include "interface/GUIManager.h"
#include "interface/SettingsSwitch.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"

namespace vt {

// Turns button presses into changes of the player's settings and keeps the switches in step with
// them. OnCreate hangs a handler on the button of each switch; a press hands GameManager the
// opposite of the current value, asks for feedback, then calls ShowSwitches. The switches are not
// the source of the settings: ShowSwitches copies the values from Progress into them, also
// whenever the screen is enabled.
void SettingsUIController::ReadFields(FieldReader& fields) {
  fields.Read("Sound", Sound);
  fields.Read("Music", Music);
  fields.Read("Vibration", Vibration);
  fields.Read("Symbols", Symbols);
  fields.Read("CloseButton", CloseButton);
}

void SettingsUIController::OnCreate() {
  // The targets are refs to different types, hence the generic parameter; what they share is an
  // owner object, on which the Button is looked up. An unset target, or one without a Button, is
  // left unwired.
  auto wire = [this](const auto& target, const char* key, void (SettingsUIController::*call)()) {
    if (!target) return;
    if (Button* button = target->Owner().template GetComponent<Button>())
      button->onClick.AddListener(this, key, [this, call] { (this->*call)(); });
  };
  wire(Sound, "ToggleSound", &SettingsUIController::ToggleSound);
  wire(Music, "ToggleMusic", &SettingsUIController::ToggleMusic);
  wire(Vibration, "ToggleVibration", &SettingsUIController::ToggleVibration);
  wire(Symbols, "ToggleSymbols", &SettingsUIController::ToggleSymbols);
  wire(CloseButton, "CloseSettings", &SettingsUIController::CloseSettings);
}

void SettingsUIController::OnEnable() { ShowSwitches(); }

void SettingsUIController::ShowSwitches() {
  GameManager* manager = GameManager::CachedInstance();
  // Without a game manager there is nothing to read, so the switches keep the look they had.
  if (!manager) return;
  if (Sound) Sound->Show(manager->Progress.sfxOn);
  if (Music) Music->Show(manager->Progress.musicOn);
  if (Vibration) Vibration->Show(manager->Progress.hapticOn);
  if (Symbols) Symbols->Show(manager->Progress.symbolsOn);
}

void SettingsUIController::ToggleSound() {
  // The setting changes before the sound is requested, so the request already meets the new value.
  if (GameManager* manager = GameManager::CachedInstance()) manager->SetSfxOn(!manager->Progress.sfxOn);
  GameFeedback::Play(GameSound::Turn);  // the switch's own tick, heard only when sound is now on
  ShowSwitches();
}

void SettingsUIController::ToggleMusic() {
  if (GameManager* manager = GameManager::CachedInstance()) manager->SetMusicOn(!manager->Progress.musicOn);
  GameFeedback::Play(GameSound::Turn);
  ShowSwitches();
}

void SettingsUIController::ToggleVibration() {
  if (GameManager* manager = GameManager::CachedInstance()) manager->SetHapticOn(!manager->Progress.hapticOn);
  GameFeedback::Pulse(HapticPulse::Light);  // felt only when vibration is now on
  GameFeedback::Play(GameSound::Turn);
  ShowSwitches();
}

void SettingsUIController::ToggleSymbols() {
  if (GameManager* manager = GameManager::CachedInstance())
    manager->SetSymbolsOn(!manager->Progress.symbolsOn);
  GameFeedback::Play(GameSound::Turn);
  ShowSwitches();
}

void SettingsUIController::CloseSettings() {
  if (GUIManager* manager = GUIManager::Instance()) manager->RemoveGUIScreen(GUIScreenType::Settings);
}

}  // namespace vt
