// The live action system built from the game's action-map document, evaluated once per frame.
#include "platform/input/InputActionAsset.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/DataError.h"
#include "platform/core/LowerCase.h"
#include "platform/resources/DocumentFile.h"

namespace vt {

// Builds the live actions from a document and drives them once per frame. The constructor creates
// the maps and then fixes the order in which their actions are updated. Update samples the enabled
// actions before any listener runs, then processes them in that order. The binding mask and device
// list only decide which bindings are read. The maps share the alive_ flag, which lets a call
// still on the stack notice that a listener destroyed the asset.
std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(const nlohmann::json& document,
                                                             const std::string& fileName) {
  return std::make_unique<InputActionAsset>(InputActionDocument::FromJson(document, fileName));
}

std::unique_ptr<InputActionAsset> InputActionAsset::LoadFromFile(const std::string& path) {
  return FromJson(LoadDocument(path), path);
}

InputActionAsset::InputActionAsset(const InputActionDocument& document)
    : name_(document.name),
      fileName_(document.fileName),
      alive_(std::make_shared<bool>(true)),
      controlSchemes_(document.controlSchemes) {
  for (size_t i = 0; i < document.maps.size(); ++i)
    maps_.emplace_back(InputActionMap::Key(), *this, document.maps[i], i, alive_);
  // Actions with a tap come first, then the others, each group in document order. This waits until
  // all maps exist, because the list holds raw pointers to their actions.
  for (bool withInteraction : {true, false})
    for (InputAction* a : Actions())
      if (a->Tap().has_value() == withInteraction) updateOrder_.push_back(a);
}

// Fire and Update hold their own references to the flag, so they can still read it after the asset
// is gone.
InputActionAsset::~InputActionAsset() { *alive_ = false; }

int InputActionAsset::FindControlSchemeIndex(std::string_view name) const {
  for (size_t i = 0; i < controlSchemes_.size(); ++i)
    if (LowerCase(controlSchemes_[i].name) == LowerCase(name)) return static_cast<int>(i);
  return -1;
}

std::vector<InputAction*> InputActionAsset::Actions() {
  std::vector<InputAction*> out;
  for (InputActionMap& m : maps_)
    for (InputAction& a : m.Actions()) out.push_back(&a);
  return out;
}

std::vector<InputBinding> InputActionAsset::Bindings() const {
  std::vector<InputBinding> out;
  for (const InputActionMap& m : maps_) out.insert(out.end(), m.Bindings().begin(), m.Bindings().end());
  return out;
}

bool InputActionAsset::Contains(const InputAction& action) const {
  return &action.ActionMap().Asset() == this;
}

// "Player/Jump" searches only the map Player; plain "Jump" takes the first match in map order, so
// a name used in several maps needs the prefix.
InputAction* InputActionAsset::FindAction(std::string_view nameOrId, bool throwIfNotFound) {
  size_t slash = nameOrId.find('/');
  if (slash != std::string_view::npos) {
    InputActionMap* map = FindActionMap(nameOrId.substr(0, slash));
    if (InputAction* a = map ? map->FindAction(nameOrId.substr(slash + 1)) : nullptr) return a;
  } else {
    for (InputActionMap& m : maps_)
      if (InputAction* a = m.FindAction(nameOrId)) return a;
  }
  if (throwIfNotFound)
    throw DataError(fileName_, "/maps", "an action named \"" + std::string(nameOrId) + "\"");
  return nullptr;
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId, bool throwIfNotFound) {
  for (InputActionMap& m : maps_)
    if (LowerCase(m.Name()) == LowerCase(nameOrId) || LowerCase(m.Id()) == LowerCase(nameOrId)) return &m;
  if (throwIfNotFound) throw DataError(fileName_, "/maps", "a map named \"" + std::string(nameOrId) + "\"");
  return nullptr;
}

// The index returned counts within the found action's own bindings, not across the asset. Without
// a match it is -1 and action is null.
int InputActionAsset::FindBinding(const InputBinding& mask, InputAction*& action) {
  for (InputAction* a : Actions()) {
    for (size_t i = 0; i < a->Bindings().size(); ++i) {
      if (mask.Matches(a->Bindings()[i])) {
        action = a;
        return static_cast<int>(i);
      }
    }
  }
  action = nullptr;
  return -1;
}

void InputActionAsset::SetBindingMask(std::optional<InputBinding> mask) {
  bindingMask_ = std::move(mask);
  RefreshLiveBindings();
}

void InputActionAsset::SetDevices(std::optional<std::vector<InputDevice>> devices) {
  devices_ = std::move(devices);
  RefreshLiveBindings();
}

void InputActionAsset::RefreshLiveBindings() {
  for (InputAction* a : Actions()) {
    for (size_t i = 0; i < a->controls_.size(); ++i) {
      // No mask, or no device list, excludes nothing, while an empty device list switches every
      // binding off. Readings are not refreshed here; the change shows at the next Sample.
      bool live = !bindingMask_ || bindingMask_->Matches(a->bindings_[i]);
      if (devices_)
        live = live && std::find(devices_->begin(), devices_->end(), a->controls_[i].control.Device()) !=
                           devices_->end();
      a->controls_[i].live = live;
    }
  }
}

void InputActionAsset::Enable() {
  for (InputActionMap& m : maps_) m.Enable();
}

void InputActionAsset::Disable() {
  for (InputAction* a : Actions())
    if (!a->DisableChecked()) return;
}

bool InputActionAsset::Enabled() const {
  return std::any_of(maps_.begin(), maps_.end(), [](const InputActionMap& m) { return m.Enabled(); });
}

void InputActionAsset::Update(const InputState& state, double realTime) {
  // A listener that calls Update is ignored; a nested pass would replace the samples the outer one
  // is still processing.
  if (updating_) return;
  updating_ = true;
  // Enable reads its baseline from this state, and Disable stamps its cancelled call with this
  // time.
  lastState_ = state;
  lastTime_ = realTime;
  std::shared_ptr<bool> alive = alive_;
  try {
    // Sampling everything first lets a listener read values of the same frame from other enabled
    // actions, whatever their order.
    for (InputAction* a : updateOrder_)
      if (a->Enabled()) a->Sample(state);
    for (InputAction* a : updateOrder_)
      if (!a->Process(realTime)) return;  // a listener destroyed the asset: touch nothing more
  } catch (...) {
    // Left set after an exception, updating_ would make every later Update return at once; it may
    // be written only if the asset still exists.
    if (*alive) updating_ = false;
    throw;
  }
  updating_ = false;
}

}  // namespace vt
