// The list of the game's types that documents name.
#include "flow/GameComponents.h"

#include <mutex>

#include "board/Brick.h"
#include "board/BrickSymbol.h"
#include "board/GridController.h"
#include "board/GridPlace.h"
#include "board/LidFit.h"
#include "board/OneMaterial.h"
#include "board/ThemeColour.h"
#include "board/ThreeMaterials.h"
#include "board/TwoMaterials.h"
#include "board/WinFlourish.h"
#include "board/WinManager.h"
#include "flow/AssetsConfiguration.h"
#include "flow/AudioConfiguration.h"
#include "flow/EditorConfiguration.h"
#include "flow/GameManager.h"
#include "flow/GameplayConfiguration.h"
#include "flow/LevelsConfiguration.h"
#include "interface/ExampleController.h"
#include "interface/ExampleGUIScreen.h"
#include "interface/GUIConfiguration.h"
#include "interface/GUIManager.h"
#include "interface/GUIScreen.h"
#include "interface/GameplayUIController.h"
#include "interface/MovesCounter.h"
#include "interface/Orv_GUICollection.h"
#include "interface/Orv_GUIEventSystemLock.h"
#include "interface/Orv_SafeAreaPanel.h"
#include "interface/SettingsButton.h"
#include "interface/SettingsSwitch.h"
#include "interface/SettingsUIController.h"
#include "interface/ShowAfterScreen.h"
#include "interface/StarGoOut.h"
#include "interface/StarsPopIn.h"
#include "interface/TurnBadges.h"
#include "interface/TutorialHand.h"
#include "interface/UA_Hand.h"
#include "interface/WinUIController.h"
#include "pieces/BricksInputController.h"
#include "pieces/BricksParent.h"
#include "pieces/BricksSpawner.h"
#include "pieces/DropPreview.h"
#include "pieces/OneTray.h"
#include "pieces/Tray.h"
#include "platform/resources/AuthoredCalls.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/EngineComponents.h"
#include "util/ComponentDestroyerScript.h"
#include "util/CopyComponentsByGOName.h"
#include "util/DestroyGO.h"
#include "util/FreeRotateHandle.h"

namespace vt {

// Fills the tables through which documents reach C++ types and methods by name. The engine's own
// components go in first, then the game's components, the configuration kinds and last the methods
// that buttons and screen hooks may call. All of it sits in one guarded block, so callers need
// only this function and need not prepare the engine part themselves. A class added to the game
// must be added to the group it belongs to before a document can name it.
void RegisterGameComponents() {
  static std::once_flag once;
  // The first caller runs the whole list while any concurrent caller waits, so nobody returns to
  // half-filled tables. If the list throws, the flag stays unset and the next call starts again
  // from the top.
  std::call_once(once, [] {
    RegisterEngineComponents();
    ComponentRegistry& registry = ComponentRegistry::Instance();
    // Only the type is given here, no name, unlike the calls at the end. The list is kept in plain
    // character order (capitals before small letters, so GUIScreen precedes GameManager), which
    // makes a missing class easy to spot.
    registry.Register<Brick>();
    registry.Register<BrickSymbol>();
    registry.Register<BricksInputController>();
    registry.Register<BricksParent>();
    registry.Register<BricksSpawner>();
    registry.Register<ComponentDestroyerScript>();
    registry.Register<CopyComponentsByGOName>();
    registry.Register<DestroyGO>();
    registry.Register<DropPreview>();
    registry.Register<ExampleController>();
    registry.Register<ExampleGUIScreen>();
    registry.Register<FreeRotateHandle>();
    registry.Register<GUIManager>();
    registry.Register<GUIScreen>();
    registry.Register<GameManager>();
    registry.Register<GameplayUIController>();
    registry.Register<GridController>();
    registry.Register<GridPlace>();
    registry.Register<LidFit>();
    registry.Register<MovesCounter>();
    registry.Register<OneMaterial>();
    registry.Register<OneTray>();
    registry.Register<Orv_GUICollection>();
    registry.Register<Orv_GUIEventSystemLock>();
    registry.Register<Orv_SafeAreaPanel>();
    registry.Register<SettingsButton>();
    registry.Register<SettingsSwitch>();
    registry.Register<SettingsUIController>();
    registry.Register<ShowAfterScreen>();
    registry.Register<StarGoOut>();
    registry.Register<StarsPopIn>();
    registry.Register<ThemeColour>();
    registry.Register<ThreeMaterials>();
    registry.Register<Tray>();
    registry.Register<TurnBadges>();
    registry.Register<TutorialHand>();
    registry.Register<TwoMaterials>();
    registry.Register<UA_Hand>();
    registry.Register<WinFlourish>();
    registry.Register<WinManager>();
    registry.Register<WinUIController>();

    // Classes derived from Configuration go through RegisterKind, not through the component
    // registry, because they are documents of their own and not parts of a game object.
    Configuration::RegisterKind<AssetsConfiguration>();
    Configuration::RegisterKind<AudioConfiguration>();
    Configuration::RegisterKind<EditorConfiguration>();
    Configuration::RegisterKind<GUIConfiguration>();
    Configuration::RegisterKind<GameplayConfiguration>();
    Configuration::RegisterKind<LevelsConfiguration>();

    // Each entry ties a class and one of its methods to the text that documents use. The compiler
    // checks the method but not the text: renaming a method breaks the build here, while changing
    // the string builds and silently parts it from the documents that use it.
    AuthoredCalls::Register<ExampleController, &ExampleController::RemoveExampleGUI>("RemoveExampleGUI");
    AuthoredCalls::Register<ExampleController, &ExampleController::ShowExampleGUI>("ShowExampleGUI");
    AuthoredCalls::Register<GUIManager, &GUIManager::ButtonOnClick>("ButtonOnClick");
    AuthoredCalls::Register<Orv_GUIEventSystemLock, &Orv_GUIEventSystemLock::LockForTime>("LockForTime");
    AuthoredCalls::Register<Orv_GUIEventSystemLock, &Orv_GUIEventSystemLock::Unlock>("Unlock");
    AuthoredCalls::Register<SettingsButton, &SettingsButton::OpenSettings>("OpenSettings");
  });
}

}  // namespace vt
