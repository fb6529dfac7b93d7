// Opening and removing the Example screen through the screen manager.
#include "interface/ExampleController.h"

#include "interface/GUIManager.h"
#include "interface/ScreenHook.h"
#include "platform/resources/ComponentRegistry.h"

namespace vt {

void ExampleController::ShowExampleGUI() {
  GUIManager::Instance()->GetGUIScreen(GUIScreenType::Example, true, true);
}

void ExampleController::RemoveExampleGUI() {
  GUIManager::Instance()->RemoveGUIScreen(GUIScreenType::Example);
}

}  // namespace vt
