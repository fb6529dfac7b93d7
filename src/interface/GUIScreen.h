// One interface screen: its kind, draw order, fade sequence with four hooks, and optional input lock.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "interface/GUIScreenType.h"
#include "interface/ScreenHook.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace vt {

class Canvas;
class CanvasGroup;

class GUIScreen : public Component {
  VT_COMPONENT(GUIScreen)
 public:
  vt::GUIScreenType GUIScreenType = vt::GUIScreenType::Gameplay;
  int SortOrder = 100;              // given to the screen's canvas at setup; higher draws on top
  float ShowAnimTime = 0.3f;        // fade-in seconds
  float CloseAnimTime = 0.3f;       // fade-out seconds
  bool LockInputWhileOpen = false;  // play input locked from the start of opening to the end of closing
  bool ScreenIsInteractable = true;
  ScreenHook PreOpenEvent;
  ScreenHook PostOpenEvent;
  ScreenHook PreCloseEvent;
  ScreenHook PostCloseEvent;

  // Finds the canvas and the fade group and hides the screen (opacity 0, no input, no blocking).
  void SetupPopup();
  // Fades in; needs SetupPopup.
  void OpenPopup();
  // Fades out, then destroys the screen's object.
  void ClosePopup();
  // Closes after delay seconds of real time (at once when delay <= 0).
  void ClosePopup(float delay);
  // Opacity 1 or 0 at once, flags untouched; nothing before setup.
  void ForceVisibility(bool guiVisible);
  // Takes the screen's input away while leaving it visible; needs SetupPopup.
  void LockInteractable();

  // The fade group found at setup (none before).
  CanvasGroup* ViewGroup() const { return viewCG.get(); }

  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  void OnPreShow();
  void OnPostShow();
  void OnPreClose();
  void OnPostClose();

  Ref<Canvas> canvas;
  Ref<CanvasGroup> viewCG;
};

}  // namespace vt
