// A named group of actions and the bindings that feed them ("Actions" in the game's document).
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputAction.h"

namespace vt {

class InputActionAsset;

class InputActionMap {
 public:
  // Only an asset creates maps.
  class Key {
    Key() = default;
    friend class InputActionAsset;
  };
  InputActionMap(Key, InputActionAsset& asset, const InputActionMapRecord& record, size_t index,
                 std::shared_ptr<const bool> alive);
  InputActionMap(const InputActionMap&) = delete;
  InputActionMap& operator=(const InputActionMap&) = delete;

  const std::string& Name() const { return name_; }
  const std::string& Id() const { return id_; }
  InputActionAsset& Asset() const { return *asset_; }

  // The actions in document order; they live as long as the asset.
  std::deque<InputAction>& Actions() { return actions_; }
  const std::deque<InputAction>& Actions() const { return actions_; }
  auto begin() { return actions_.begin(); }
  auto end() { return actions_.end(); }
  // All the map's bindings in document order.
  const std::vector<InputBinding>& Bindings() const { return bindings_; }

  // By name (case does not matter) or id. A miss gives null, or throws DataError naming the asset's file
  // when throwIfNotFound is set.
  InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false);

  // Switches all of the map's actions in document order; see InputActionAsset::Disable.
  void Enable();
  void Disable();
  // Whether any action of the map is enabled.
  bool Enabled() const;

 private:
  friend class InputActionAsset;

  InputActionAsset* asset_;
  std::string name_, id_;
  std::deque<InputAction> actions_;
  std::vector<InputBinding> bindings_;
  size_t index_ = 0;  // in the asset, for error places
};

}  // namespace vt
