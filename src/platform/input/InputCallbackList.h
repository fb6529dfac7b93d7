// The listeners of one action notification; delivery works on a snapshot, so listeners may add or remove
// listeners (or themselves) while it runs.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/input/InputCallbackContext.h"

namespace vt {

class InputCallbackList {
 public:
  using Callback = std::function<void(const InputCallbackContext&)>;

  InputCallbackList() = default;
  ~InputCallbackList() { Clear(); }  // a delivery in progress must not reach listeners of a dead list
  InputCallbackList(const InputCallbackList&) = delete;
  InputCallbackList& operator=(const InputCallbackList&) = delete;

  // Returns the subscription id (never 0) to pass to Remove.
  int Add(Callback callback);
  // False when the id is not subscribed (already removed, or never given out).
  bool Remove(int id);
  void Clear();
  size_t size() const { return entries_.size(); }

  // Calls the listeners subscribed when delivery begins, in subscription order. One removed during the
  // delivery is not called any more; one added during it waits for the next notification. The list may be
  // destroyed by a listener: delivery touches only its own snapshot.
  void Invoke(const InputCallbackContext& context) const;

 private:
  struct Entry {
    int id;
    Callback callback;
    bool subscribed = true;
  };

  std::vector<std::shared_ptr<Entry>> entries_;
  int nextId_ = 1;
};

}  // namespace vt
