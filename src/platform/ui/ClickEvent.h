// A list of no-argument callbacks, run in the order they were added (a button's onClick).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Object.h"

namespace vt {

class ClickEvent {
 public:
  // A listener is told apart by its owner's address and a key of the caller's choosing. One owned by an
  // Object (a component, say) is skipped once that object is destroyed.
  void AddListener(const void* owner, std::string key, std::function<void()> fn);
  void AddListener(const Object* owner, std::string key, std::function<void()> fn);
  // Removes the most recent listener of owner and key; false when there is none.
  bool RemoveListener(const void* owner, std::string_view key);
  void RemoveAllListeners();
  int ListenerCount() const;

  // Calls the listeners present when it starts; one removed meanwhile is not called.
  void Invoke() const;

 private:
  struct Listener {
    const void* owner;
    std::string key;
    std::function<void()> fn;
    std::shared_ptr<LifeToken> life;  // set when owned by an Object
    bool removed = false;
  };
  void Prune() const;
  mutable std::vector<std::shared_ptr<Listener>> listeners_;
};

}  // namespace vt
