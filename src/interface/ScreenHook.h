// A screen hook: no-argument callbacks run in list order. In a template it is a list of
// {"object": "Path/To/Object", "call": "MethodName"} entries naming a registered call of a component on
// that object, or {"scene": "ComponentType", "call": "MethodName"} for one found in the running scene
// (see platform/resources/AuthoredCalls.h; the calls are registered in RegisterGameComponents).
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources/AuthoredCalls.h"

namespace vt {

class FieldReader;

class ScreenHook {
 public:
  void AddListener(std::function<void()> callback) { callbacks_.push_back(std::move(callback)); }
  void RemoveAllListeners() { callbacks_.clear(); }
  size_t Count() const { return callbacks_.size(); }
  // Calls the callbacks present when it starts, in order.
  void Invoke() const;

  // Reads the field `name` (a list of entries) when present, replacing the callbacks. An entry whose
  // object has no component with that call registered is a DataError naming the entry.
  void Read(FieldReader& fields, std::string_view name);

  // Reading a hook walks the entry's JSON, which ends the reader's own unknown-field check; a
  // component with hooks calls this with every field it knows instead.
  static void RefuseUnknownFields(const FieldReader& fields, std::initializer_list<std::string_view> known);

 private:
  std::vector<std::function<void()>> callbacks_;
};

}  // namespace vt
