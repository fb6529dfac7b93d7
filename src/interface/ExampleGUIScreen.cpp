// Wiring the Example screen's close button.
#include "interface/ExampleGUIScreen.h"

#include "interface/GUIManager.h"
#include "interface/GUIScreen.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"

namespace vt {

void ExampleGUIScreen::ReadFields(FieldReader& fields) { fields.Read("CloseButton", CloseButton); }

void ExampleGUIScreen::OnCreate() {
  // The member GUIScreen hides the class of the same name here, hence the vt:: qualification.
  GUIScreen = Ref<vt::GUIScreen>(Owner().GetComponent<vt::GUIScreen>());
  // The button is optional; without one nothing is wired.
  if (Button* button = CloseButton.get())
    button->onClick.AddListener(this, "Example_CloseGuiScreen", [this] { Example_CloseGuiScreen(); });
}

void ExampleGUIScreen::Example_CloseGuiScreen() {
  // Going through the manager, not straight to ClosePopup, also takes the screen off the manager's
  // open list.
  if (vt::GUIScreen* screen = GUIScreen.get()) GUIManager::Instance()->RemoveGUIScreen(screen->GUIScreenType);
}

}  // namespace vt
