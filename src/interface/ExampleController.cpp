// Opening and removing the Example screen through the screen manager.
#include "interface/ExampleController.h"

#include "interface/GUIManager.h"
#include "interface/ScreenHook.h"
#include "platform/resources/ComponentRegistry.h"

namespace vt {

VT_REGISTER_COMPONENT(ExampleController)
VT_REGISTER_HOOK_CALL(ExampleController, ShowExampleGUI)
VT_REGISTER_HOOK_CALL(ExampleController, RemoveExampleGUI)

void ExampleController::ShowExampleGUI() {
  GUIManager::Instance()->GetGUIScreen(GUIScreenType::Example, true, true);
}

void ExampleController::RemoveExampleGUI() {
  GUIManager::Instance()->RemoveGUIScreen(GUIScreenType::Example);
}

}  // namespace vt
