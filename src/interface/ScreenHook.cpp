// Screen hooks: running the callbacks and reading their wiring from templates.
#include "interface/ScreenHook.h"

#include <nlohmann/json.hpp>

#include "platform/resources/AuthoredCalls.h"
#include "platform/resources/FieldReader.h"

namespace vt {

void ScreenHook::RefuseUnknownFields(const FieldReader& fields,
                                     std::initializer_list<std::string_view> known) {
  const nlohmann::json& entry = fields.Json();
  if (!entry.is_object()) return;
  for (auto it = entry.begin(); it != entry.end(); ++it) {
    if (it.key() == "type") continue;
    bool isKnown = false;
    for (std::string_view k : known) isKnown = isKnown || k == it.key();
    if (!isKnown) fields.Fail(it.key(), "a known field (there is no field \"" + it.key() + "\")");
  }
}

void ScreenHook::Invoke() const {
  // A callback may change the hook (or destroy its screen); run the list as it was.
  std::vector<std::function<void()>> snapshot = callbacks_;
  for (const auto& callback : snapshot)
    if (callback) callback();
}

void ScreenHook::Read(FieldReader& fields, std::string_view name) {
  if (!fields.Has(name)) return;
  callbacks_ = AuthoredCalls::Read(fields, name);
}

}  // namespace vt
