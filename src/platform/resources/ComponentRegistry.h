// Creates components from their type names (the "type" of a component entry in a template or scene).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"

namespace vt {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  static ComponentRegistry& Instance();

  void Register(std::string_view typeName, Factory factory);
  template <class T>
  void Register() {
    Register(T::kTypeName, [] { return std::make_unique<T>(); });
  }
  // nullptr when no component of that name is registered.
  std::unique_ptr<Component> Create(std::string_view typeName) const;
  bool Has(std::string_view typeName) const;
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace vt
