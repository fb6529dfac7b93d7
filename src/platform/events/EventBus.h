// Publish/subscribe keyed by event name with typed listeners: snapshot broadcasts in registration order,
// reentrant, and one argument list per name.
#pragma once

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/core/JsonNumber.h"

namespace vt {

// A broken signature rule: the message names the event and the argument lists involved.
class EventBusError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Rules: every listener of one name takes the same argument list (compared after dropping const and
// references, so a handler may take `const T&` or `T`); adding, broadcasting or removing with another
// list throws EventBusError, and so does removing from a name that has no listeners. When the last
// listener of a name goes, the name is forgotten and may later be used with another list.
// A broadcast calls the listeners present when it starts, in the order they were added; listeners
// added or removed meanwhile do not change it. Main thread only.
class EventBus {
 public:
  using Observer = std::function<void(std::string_view name, const nlohmann::json& args)>;

  EventBus() = default;
  EventBus(const EventBus&) = delete;
  EventBus& operator=(const EventBus&) = delete;

  // The game's one bus, alive for the whole program. Tests may make their own buses instead.
  static EventBus& Global();

  // A member handler of an object. Listeners are told apart by the object's address and the handler
  // itself, so RemoveListener with a freshly written `&Class::Handler` finds the listener. The object
  // must stay alive until it is removed. Adding the same listener twice registers it twice.
  template <class Obj, class... Args>
  void AddListener(std::string_view name, std::type_identity_t<Obj>* object, void (Obj::*handler)(Args...)) {
    CheckParameters<Args...>();
    Add(name, SignatureOf<Args...>(), object, MemberKey<Obj>(handler),
        MakeCall<Args...>(
            [object, handler](const std::decay_t<Args>&... args) { (object->*handler)(args...); }));
  }
  template <class Obj, class... Args>
  void AddListener(std::string_view name, const std::type_identity_t<Obj>* object,
                   void (Obj::*handler)(Args...) const) {
    CheckParameters<Args...>();
    Add(name, SignatureOf<Args...>(), object, MemberKey<Obj>(handler),
        MakeCall<Args...>(
            [object, handler](const std::decay_t<Args>&... args) { (object->*handler)(args...); }));
  }

  // Removes the most recent registration of that object and handler. Returns false when the name's
  // listeners (of the same argument list) do not include it.
  template <class Obj, class... Args>
  bool RemoveListener(std::string_view name, std::type_identity_t<Obj>* object,
                      void (Obj::*handler)(Args...)) {
    return Remove(name, SignatureOf<Args...>(), object, MemberKey<Obj>(handler));
  }
  template <class Obj, class... Args>
  bool RemoveListener(std::string_view name, const std::type_identity_t<Obj>* object,
                      void (Obj::*handler)(Args...) const) {
    return Remove(name, SignatureOf<Args...>(), object, MemberKey<Obj>(handler));
  }

  // A plain callable, told apart by an owner address and a key of the caller's choosing:
  // bus.AddListener<float>("ProgressChange", this, "bar", [](float share) { ... });
  template <class... Args>
  void AddListener(std::string_view name, const void* owner, std::string key,
                   std::type_identity_t<std::function<void(Args...)>> listener) {
    CheckParameters<Args...>();
    Add(name, SignatureOf<Args...>(), owner, CallableKey(key),
        MakeCall<Args...>(
            [listener = std::move(listener)](const std::decay_t<Args>&... args) { listener(args...); }));
  }
  template <class... Args>
  bool RemoveListener(std::string_view name, const void* owner, std::string_view key) {
    return Remove(name, SignatureOf<Args...>(), owner, CallableKey(key));
  }

  // Calls every listener of the name with the arguments before returning; a name with no listeners
  // does nothing. The argument list is the decayed types of `args` (write Broadcast<float>(...) to
  // choose it explicitly).
  template <class... Args>
  void Broadcast(std::string_view name, Args... args) {
    std::shared_ptr<const std::vector<Listener>> snapshot = Snapshot(name, SignatureOf<Args...>());
    if (observer_) Observe(name, nlohmann::json::array({ArgumentToJson(args)...}));
    if (!snapshot) return;
    using Call = std::function<void(const std::decay_t<Args>&...)>;
    for (const Listener& listener : *snapshot) (*static_cast<const Call*>(listener.call.get()))(args...);
  }

  int ListenerCount(std::string_view name) const;
  // Forgets every listener of every name.
  void Clear();

  // Called at every broadcast that passes the signature check, before the listeners, with the
  // arguments as JSON (an enumeration with NLOHMANN_JSON_SERIALIZE_ENUM shows its member name, floats
  // their shortest text). Empty to stop; the JSON is only built while an observer is set.
  void SetBroadcastObserver(Observer observer) { observer_ = std::move(observer); }

  // The text used in error messages for an argument list, e.g. "void (float)".
  static std::string SignatureName(std::type_index signature);

 private:
  struct Listener {
    const void* owner;
    std::string key;
    std::shared_ptr<const void> call;  // a std::function of the name's argument list
  };
  struct Event {
    std::type_index signature;
    // Replaced, never changed in place, so a broadcast keeps the list it started with.
    std::shared_ptr<const std::vector<Listener>> listeners;
  };

  template <class... Args>
  static std::type_index SignatureOf() {
    return std::type_index(typeid(void(std::decay_t<Args>...)));
  }

  template <class... Args>
  static constexpr void CheckParameters() {
    static_assert(((!std::is_reference_v<Args> ||
                    (std::is_lvalue_reference_v<Args> && std::is_const_v<std::remove_reference_t<Args>>)) &&
                   ...),
                  "event handlers take their arguments by value or by const reference");
  }

  template <class... Args, class F>
  static std::shared_ptr<const void> MakeCall(F&& f) {
    return std::make_shared<const std::function<void(const std::decay_t<Args>&...)>>(std::forward<F>(f));
  }

  // The class and the bytes of the member-function pointer: equal for equal handlers however the
  // pointer was obtained.
  template <class Obj, class Handler>
  static std::string MemberKey(Handler handler) {
    std::string key = "\x01";
    key += typeid(Obj).name();
    key += '\0';
    key.append(reinterpret_cast<const char*>(&handler), sizeof handler);
    return key;
  }
  static std::string CallableKey(std::string_view key) { return "\x02" + std::string(key); }

  template <class T>
  static nlohmann::json ArgumentToJson(const T& value) {
    if constexpr (std::is_floating_point_v<T>) {
      return JsonNumber(value);
    } else if constexpr (std::is_constructible_v<nlohmann::json, const T&>) {
      return nlohmann::json(value);
    } else {
      return "<" + SignatureName(std::type_index(typeid(T))) + ">";
    }
  }

  void Add(std::string_view name, std::type_index signature, const void* owner, std::string key,
           std::shared_ptr<const void> call);
  bool Remove(std::string_view name, std::type_index signature, const void* owner, const std::string& key);
  // Null when the name has no listeners; throws when the name's listeners take another list.
  std::shared_ptr<const std::vector<Listener>> Snapshot(std::string_view name,
                                                        std::type_index signature) const;
  void Observe(std::string_view name, const nlohmann::json& args) const;

  std::map<std::string, Event, std::less<>> events_;
  Observer observer_;
};

}  // namespace vt
