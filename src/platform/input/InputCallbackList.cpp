// The listeners of one action notification, delivered from a snapshot.
#include "platform/input/InputCallbackList.h"

#include <algorithm>

namespace vt {

int InputCallbackList::Add(Callback callback) {
  int id = nextId_++;
  entries_.push_back(std::make_shared<Entry>(Entry{id, std::move(callback)}));
  return id;
}

bool InputCallbackList::Remove(int id) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [id](const auto& e) { return e->id == id; });
  if (it == entries_.end()) return false;
  (*it)->subscribed = false;
  entries_.erase(it);
  return true;
}

void InputCallbackList::Clear() {
  // Clearing the flag before dropping the entries matters because a running Invoke holds its own
  // pointers to them and checks only this flag.
  for (auto& e : entries_) e->subscribed = false;
  entries_.clear();
}

void InputCallbackList::Invoke(const InputCallbackContext& context) const {
  // Copying the shared pointers keeps a callback alive while it runs, even when it removes itself
  // from the list.
  std::vector<std::shared_ptr<Entry>> snapshot = entries_;
  for (const auto& e : snapshot)
    if (e->subscribed && e->callback) e->callback(context);
}

}  // namespace vt
