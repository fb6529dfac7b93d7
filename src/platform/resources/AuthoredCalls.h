// Calls wired in documents: a button's clicks or a screen's hooks naming component methods to run.
//
// A wiring is a list of entries, each one of
//   {"object": "Path/To/Object", "call": "Method"}  a registered call of a component on that object of
//                                                   the same document;
//   {"scene": "ComponentType", "call": "Method"}     a registered call of the first active component of
//                                                   that type in the running scene, found when it runs
//                                                   (for a template's buttons that reach a scene-wide
//                                                   manager).
// Methods become callable by Register<Type, &Type::Method>("Method") at start-up (see
// RegisterGameComponents).
#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace vt {

class Component;
class FieldReader;

class AuthoredCalls {
 public:
  using NamedCall = std::function<void(Component&)>;

  static void Register(std::string_view typeName, std::string_view method, NamedCall call);
  // Type::Method (no arguments) under the name `method`.
  template <class Type, auto Method>
  static void Register(std::string_view method) {
    Register(Type::kTypeName, method, [](Component& c) { (static_cast<Type&>(c).*Method)(); });
  }
  static const NamedCall* Find(std::string_view typeName, std::string_view method);

  // Reads the list in field `name` (none when the field is absent) into no-argument callbacks, in list order;
  // a bad entry (unknown object, a call nobody offers) is a DataError naming the entry. A callback whose
  // receiver is gone does nothing; a scene entry with no receiver in the scene writes a warning to the log.
  static std::vector<std::function<void()>> Read(FieldReader& fields, std::string_view name);
};

}  // namespace vt
