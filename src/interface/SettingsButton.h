// The head-up display's gear: opens the settings screen through the screen manager while the board takes
// input, and fades with the display it sits on.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace vt {

class CanvasGroup;

class SettingsButton : public Component {
  VT_COMPONENT(SettingsButton)
 public:
  // Opens the Settings screen; does nothing while the board's input is locked (a win is playing, a
  // screen holds the board), since closing the screen gives the board its input back.
  void OpenSettings();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  void OnLockInput(bool locked) { boardLocked_ = locked; }

  // The gear takes clicks on a display that takes none: its own fade group ignores the display's, and
  // copies the display's opacity.
  Ref<CanvasGroup> group_;
  bool boardLocked_ = true;  // until play begins
  bool listening_ = false;
};

}  // namespace vt
