// The live action system built from the game's action-map document: maps, actions, bindings and control
// schemes, evaluated once per frame in the engine's input step.
#pragma once

#include <deque>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputActionMap.h"
#include "platform/input/InputControlScheme.h"
#include "platform/input/InputState.h"

namespace vt {

class InputActionAsset {
 public:
  // Builds the asset from a checked document. Throws DataError (file, place, expected) when any part of the
  // document breaks the format; nothing is built then. The asset starts with every action disabled.
  static std::unique_ptr<InputActionAsset> FromJson(const nlohmann::json& document,
                                                    const std::string& fileName);
  // Reads a JSON file; an unreadable file or broken JSON is a DataError too.
  static std::unique_ptr<InputActionAsset> LoadFromFile(const std::string& path);

  explicit InputActionAsset(const InputActionDocument& document);
  InputActionAsset(const InputActionAsset&) = delete;
  InputActionAsset& operator=(const InputActionAsset&) = delete;
  // Listeners running when the asset is destroyed (from inside a notification) finish; no further
  // notification of that update is delivered.
  ~InputActionAsset();

  const std::string& Name() const { return name_; }
  const std::string& FileName() const { return fileName_; }
  std::deque<InputActionMap>& ActionMaps() { return maps_; }
  const std::deque<InputActionMap>& ActionMaps() const { return maps_; }
  const std::vector<InputControlScheme>& ControlSchemes() const { return controlSchemes_; }
  // Index of the scheme with that name (case does not matter), or -1.
  int FindControlSchemeIndex(std::string_view name) const;

  // Every action of every map, in document order; pointers live as long as the asset.
  std::vector<InputAction*> Actions();
  // Every binding of every map, in document order.
  std::vector<InputBinding> Bindings() const;
  bool Contains(const InputAction& action) const;

  // By name, id or "Map/Action" (case does not matter). A miss gives null, or throws DataError naming the
  // file when throwIfNotFound is set.
  InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false);
  InputActionMap* FindActionMap(std::string_view nameOrId, bool throwIfNotFound = false);
  // The first binding the mask matches: its index in the action's bindings(), and the action; -1 and null
  // when none matches.
  int FindBinding(const InputBinding& mask, InputAction*& action);

  // With no mask every binding is live; with one, only the bindings it matches (see InputBinding::Matches).
  const std::optional<InputBinding>& BindingMask() const { return bindingMask_; }
  void SetBindingMask(std::optional<InputBinding> mask);
  // With no device list every binding is live; with one, only bindings to those devices.
  const std::optional<std::vector<InputDevice>>& Devices() const { return devices_; }
  void SetDevices(std::optional<std::vector<InputDevice>> devices);

  // Switch every action of every map, in document order. Disabling cancels and switches off one action
  // after the other, so a cancelled listener sees the actions before its own already off (reading zero):
  // a press cut short by disabling never looks like a press still held.
  void Enable();
  void Disable();
  bool Enabled() const;  // any action enabled

  // The engine's input step, once per frame before the frame's routines: reads the device state and
  // delivers notifications. Actions whose bindings carry an interaction are evaluated first, then the
  // others, each group in document order; every value is read before any notification goes out, so
  // listeners see this frame's values of all actions. A nested call from a listener is ignored.
  void Update(const InputState& state, double realTime);

  // The state and real time of the last Update; before the first, devices at rest (nothing held, zero
  // positions) at time 0.
  const InputState& LastState() const { return lastState_; }
  double LastTime() const { return lastTime_; }

 private:
  void RefreshLiveBindings();

  std::string name_, fileName_;
  std::shared_ptr<bool> alive_;
  std::deque<InputActionMap> maps_;
  std::vector<InputControlScheme> controlSchemes_;
  std::vector<InputAction*> updateOrder_;
  std::optional<InputBinding> bindingMask_;
  std::optional<std::vector<InputDevice>> devices_;
  InputState lastState_;
  double lastTime_ = 0;
  bool updating_ = false;
};

}  // namespace vt
