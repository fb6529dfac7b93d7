// The registry of component types.
#include "platform/resources/ComponentRegistry.h"

namespace vt {

// Keeps one table from type names to factories, created on first use, so registration can run at
// any point during start-up.
ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::Register(std::string_view typeName, Factory factory) {
  // Registering a name again replaces its factory.
  factories_[std::string(typeName)] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) const {
  auto it = factories_.find(typeName);
  return it == factories_.end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view typeName) const {
  return factories_.find(typeName) != factories_.end();
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> out;
  // The map is ordered, so the names come out sorted.
  for (auto& [name, f] : factories_) out.push_back(name);
  return out;
}

}  // namespace vt
