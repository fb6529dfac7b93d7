// The event bus's listener lists, its signature checks and the broadcast observer.
#include "platform/events/EventBus.h"

#include <cstdlib>

#include "platform/runtime/EngineContext.h"

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

namespace vt {

namespace {

// Keeps one argument list and an ordered list of listeners for each event name, and throws
// EventBusError when a caller comes with different argument types. The header's templates turn
// handlers into type-erased calls with keys and pass them to Add and Remove; Broadcast takes a
// Snapshot, reports through Observe if an observer is set, and then calls the listeners. Add and
// Remove swap in a new list instead of editing the old one, so a broadcast under way is not
// disturbed.
std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

}  // namespace

EventBus& EventBus::Global() { return EngineContext::Current().Part<EventBus>(); }

std::string EventBus::SignatureName(std::type_index signature) {
#if defined(__GNUG__)
  int status = 0;
  char* readable = abi::__cxa_demangle(signature.name(), nullptr, nullptr, &status);
  if (status == 0 && readable) {
    // The demangler returns a malloc'd buffer that the caller must free, so the text is copied out
    // first.
    std::string text(readable);
    std::free(readable);
    return text;
  }
#endif
  // The raw type name serves when demangling is unavailable or fails.
  return signature.name();
}

void EventBus::Add(std::string_view name, std::type_index signature, const void* owner, std::string key,
                   std::shared_ptr<const void> call) {
  auto found = events_.find(name);
  if (found == events_.end()) {
    auto list = std::make_shared<std::vector<Listener>>();
    list->push_back({owner, std::move(key), std::move(call)});
    // The first listener fixes the argument list for as long as the name has listeners.
    events_.emplace(std::string(name), Event{signature, std::move(list)});
    return;
  }
  Event& event = found->second;
  // Tested before anything changes, so a refused listener leaves the event as it was.
  if (event.signature != signature) {
    throw EventBusError("event " + Quoted(name) + ": cannot add a listener taking " +
                        SignatureName(signature) + "; its listeners take " + SignatureName(event.signature));
  }
  auto list = std::make_shared<std::vector<Listener>>(*event.listeners);
  list->push_back({owner, std::move(key), std::move(call)});
  event.listeners = std::move(list);
}

bool EventBus::Remove(std::string_view name, std::type_index signature, const void* owner,
                      const std::string& key) {
  auto found = events_.find(name);
  if (found == events_.end()) {
    throw EventBusError("event " + Quoted(name) + ": cannot remove a listener taking " +
                        SignatureName(signature) + "; the event has no listeners");
  }
  Event& event = found->second;
  if (event.signature != signature) {
    throw EventBusError("event " + Quoted(name) + ": cannot remove a listener taking " +
                        SignatureName(signature) + "; its listeners take " + SignatureName(event.signature));
  }
  const std::vector<Listener>& current = *event.listeners;
  // Goes from newest to oldest, so with registrations A, B, A the last A is removed and A, B
  // remain.
  for (auto it = current.rbegin(); it != current.rend(); ++it) {
    if (it->owner != owner || it->key != key) continue;
    if (current.size() == 1) {
      // This may free the list that `current` and `it` refer to, so neither may be used
      // afterwards.
      events_.erase(found);  // the name is forgotten with its last listener
      return true;
    }
    auto list = std::make_shared<std::vector<Listener>>(current);
    // Turns the reverse position into a forward index: with 3 listeners and the newest one
    // matched, rend - it is 3, so index 2 is erased.
    list->erase(list->begin() + (current.rend() - it - 1));
    event.listeners = std::move(list);
    return true;
  }
  return false;
}

std::shared_ptr<const std::vector<EventBus::Listener>> EventBus::Snapshot(std::string_view name,
                                                                          std::type_index signature) const {
  auto found = events_.find(name);
  // A name without listeners accepts any argument list; Broadcast still tells the observer and
  // then calls nobody.
  if (found == events_.end()) return nullptr;
  const Event& event = found->second;
  if (event.signature != signature) {
    throw EventBusError("event " + Quoted(name) + ": broadcast with " + SignatureName(signature) +
                        ", but its listeners take " + SignatureName(event.signature));
  }
  return event.listeners;
}

void EventBus::Observe(std::string_view name, const nlohmann::json& args) const {
  Observer observer = observer_;  // the observer may replace itself while it runs
  observer(name, args);
}

int EventBus::ListenerCount(std::string_view name) const {
  auto found = events_.find(name);
  return found == events_.end() ? 0 : static_cast<int>(found->second.listeners->size());
}

// A broadcast already running still reaches its listeners through its own snapshot. Afterwards
// each name may start again with another argument list.
void EventBus::Clear() { events_.clear(); }

}  // namespace vt
