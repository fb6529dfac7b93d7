// The action map wrapper: builds the asset, finds the map and its actions, registers with the engine.
#include "pieces/InputActions.h"

#include "platform/core/DataError.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Runtime.h"

namespace vt {

namespace {
// Loads the action-map document into a live asset, keeps plain pointers to the map and its four
// actions, and registers the asset with the runtime when there is one. The asset owns what those
// pointers refer to, so Dispose, also run by the destructor, unregisters it, clears the pointers
// and destroys it last. The control scheme is looked up at the first request.
constexpr std::string_view kDocumentName = "input/InputActions";  // in the data folder
}

InputActions::InputActions() {
  const std::string path = std::string(kDocumentName) + ".json";
  if (!Resources::Exists()) throw DataError(path, "", "a data folder set before the input is made");
  Resources& resources = Resources::Current();
  Build(resources.LoadJson(path), resources.Path(path));
}

InputActions::InputActions(const nlohmann::json& document, const std::string& fileName) {
  Build(document, fileName);
}

InputActions::~InputActions() { Dispose(); }

// Registration comes last, so a document that makes a lookup throw is not registered with the
// runtime.
void InputActions::Build(const nlohmann::json& document, const std::string& fileName) {
  asset = InputActionAsset::FromJson(document, fileName);
  m_Actions = asset->FindActionMap("Actions", true);
  m_Actions_TouchPosition = m_Actions->FindAction("TouchPosition", true);
  m_Actions_TouchHold = m_Actions->FindAction("TouchHold", true);
  m_Actions_TouchTap = m_Actions->FindAction("TouchTap", true);
  m_Actions_DEBUG = m_Actions->FindAction("DEBUG", true);
  m_controlSchemeIndex = -1;
  if (Runtime::Exists()) Runtime::Current().RegisterActions(asset.get());
}

void InputActions::Dispose() {
  // A second call finds no asset and does nothing.
  if (!asset) return;
  if (Runtime::Exists()) Runtime::Current().UnregisterActions(asset.get());
  callbackIds_.clear();
  m_ActionsActionsCallbackInterface = nullptr;
  m_Actions = nullptr;
  m_Actions_TouchPosition = m_Actions_TouchHold = m_Actions_TouchTap = m_Actions_DEBUG = nullptr;
  asset.reset();
}

const InputControlScheme& InputActions::controlScheme() {
  // Here -1 means not looked up yet; a negative result throws below, and after a -1 the next call
  // searches again.
  if (m_controlSchemeIndex == -1) m_controlSchemeIndex = asset->FindControlSchemeIndex("control");
  if (m_controlSchemeIndex < 0)
    throw DataError(asset->FileName(), "/controlSchemes", "a control scheme named \"control\"");
  return asset->ControlSchemes()[m_controlSchemeIndex];
}

}  // namespace vt
