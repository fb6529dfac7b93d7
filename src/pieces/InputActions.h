// The game's action map wrapper: builds the live actions from the action-map document and gives typed
// access to the "Actions" map and its four actions.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pieces/ActionsActions.h"
#include "platform/input/InputActionAsset.h"

namespace vt {

class IActionsActions;

class InputActions {
 public:
  // The shipped document, "input/InputActions" of the game's data. Throws DataError when it is missing
  // or broken, or when the map or one of its four actions is not in it.
  InputActions();
  // From a given document (fileName names it in messages). Same errors.
  InputActions(const nlohmann::json& document, const std::string& fileName);
  ~InputActions();
  InputActions(const InputActions&) = delete;
  InputActions& operator=(const InputActions&) = delete;

  // The live actions; null after Dispose. Registered with the running engine so its input step updates them.
  InputActionAsset* Asset() const { return asset.get(); }
  // Destroys the asset (and with it every action and subscription).
  void Dispose();

  const std::optional<InputBinding>& bindingMask() const { return asset->BindingMask(); }
  void SetBindingMask(std::optional<InputBinding> mask) { asset->SetBindingMask(std::move(mask)); }
  const std::optional<std::vector<InputDevice>>& devices() const { return asset->Devices(); }
  void SetDevices(std::optional<std::vector<InputDevice>> devices) { asset->SetDevices(std::move(devices)); }
  const std::vector<InputControlScheme>& controlSchemes() const { return asset->ControlSchemes(); }
  bool Contains(const InputAction& action) const { return asset->Contains(action); }
  std::vector<InputAction*> actions() const { return asset->Actions(); }  // enumeration, document order
  std::vector<InputBinding> bindings() const { return asset->Bindings(); }
  InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const {
    return asset->FindAction(nameOrId, throwIfNotFound);
  }
  int FindBinding(const InputBinding& mask, InputAction*& action) const {
    return asset->FindBinding(mask, action);
  }

  // Every action of the asset at once: the only switches the game uses.
  void Enable() { asset->Enable(); }
  void Disable() { asset->Disable(); }

  ActionsActions Actions() { return ActionsActions(*this); }
  // The scheme named "control" (looked up once).
  const InputControlScheme& controlScheme();

 private:
  friend class ActionsActions;

  void Build(const nlohmann::json& document, const std::string& fileName);

  std::unique_ptr<InputActionAsset> asset;
  InputActionMap* m_Actions = nullptr;
  IActionsActions* m_ActionsActionsCallbackInterface = nullptr;
  InputAction* m_Actions_TouchPosition = nullptr;
  InputAction* m_Actions_TouchHold = nullptr;
  InputAction* m_Actions_TouchTap = nullptr;
  InputAction* m_Actions_DEBUG = nullptr;
  int m_controlSchemeIndex = -1;
  std::vector<std::pair<InputCallbackList*, int>> callbackIds_;  // what SetCallbacks attached
};

}  // namespace vt
