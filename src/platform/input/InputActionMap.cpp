// A named group of actions and the bindings that feed them.
#include "platform/input/InputActionMap.h"

#include <algorithm>

#include "platform/core/DataError.h"
#include "platform/core/LowerCase.h"
#include "platform/input/InputActionAsset.h"

namespace vt {

// Builds the live actions of one map from its checked record, then looks them up and switches them
// as a group. The actions are created first, since each binding record picks its action by index,
// and each binding goes both to the map's own list and to that action.
InputActionMap::InputActionMap(Key, InputActionAsset& asset, const InputActionMapRecord& record, size_t index,
                               std::shared_ptr<const bool> alive)
    : asset_(&asset), name_(record.name), id_(record.id), index_(index) {
  for (const InputActionRecord& a : record.actions)
    actions_.emplace_back(InputAction::Key(), *this, a, alive);
  for (const InputBindingRecord& b : record.bindings) {
    bindings_.push_back(b.binding);
    actions_[b.actionIndex].AddBinding(b);
  }
}

InputAction* InputActionMap::FindAction(std::string_view nameOrId, bool throwIfNotFound) {
  // The first match in document order wins, and ids ignore case as names do.
  for (InputAction& a : actions_)
    if (LowerCase(a.Name()) == LowerCase(nameOrId) || LowerCase(a.Id()) == LowerCase(nameOrId)) return &a;
  if (throwIfNotFound)
    throw DataError(asset_->FileName(), "/maps/" + std::to_string(index_) + "/actions",
                    "an action named \"" + std::string(nameOrId) + "\" in the map \"" + name_ + "\"");
  return nullptr;
}

void InputActionMap::Enable() {
  for (InputAction& a : actions_) a.Enable();
}

void InputActionMap::Disable() {
  for (InputAction& a : actions_)
    if (!a.DisableChecked()) return;
}

bool InputActionMap::Enabled() const {
  return std::any_of(actions_.begin(), actions_.end(), [](const InputAction& a) { return a.Enabled(); });
}

}  // namespace vt
