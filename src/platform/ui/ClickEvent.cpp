// Callback lists with owner/key identity and snapshot invocation.
#include "platform/ui/ClickEvent.h"

#include <algorithm>

namespace vt {

// Listeners are kept as shared entries, so an Invoke in progress can go on holding one after it
// leaves the list. Removal therefore does two things: it takes the entry out and sets its removed
// flag, which the running Invoke checks. A listener added through this overload has no life token,
// so pruning never drops it and its owner must remove it.
void ClickEvent::AddListener(const void* owner, std::string key, std::function<void()> fn) {
  listeners_.push_back(std::make_shared<Listener>(Listener{owner, std::move(key), std::move(fn), nullptr}));
}

void ClickEvent::AddListener(const Object* owner, std::string key, std::function<void()> fn) {
  listeners_.push_back(std::make_shared<Listener>(
      Listener{owner, std::move(key), std::move(fn), owner ? owner->Life() : nullptr}));
}

bool ClickEvent::RemoveListener(const void* owner, std::string_view key) {
  for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
    if ((*it)->owner == owner && (*it)->key == key) {
      (*it)->removed = true;
      // A reverse iterator's base points one element further on, hence the step before converting.
      listeners_.erase(std::next(it).base());
      return true;
    }
  return false;
}

void ClickEvent::RemoveAllListeners() {
  for (auto& l : listeners_) l->removed = true;
  listeners_.clear();
}

void ClickEvent::Prune() const {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                  [](const auto& l) { return l->life && !l->life->alive; }),
                   listeners_.end());
}

int ClickEvent::ListenerCount() const {
  Prune();
  return static_cast<int>(listeners_.size());
}

void ClickEvent::Invoke() const {
  Prune();
  // Callbacks may add or remove listeners, which would invalidate iterators into listeners_
  // itself.
  auto snapshot = listeners_;
  for (const auto& l : snapshot)
    if (!l->removed && (!l->life || l->life->alive) && l->fn) l->fn();
}

}  // namespace vt
