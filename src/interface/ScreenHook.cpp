// Screen hooks: running the callbacks, reading template wiring, and the table of named calls.
#include "interface/ScreenHook.h"

#include <map>
#include <nlohmann/json.hpp>

#include "platform/resources/FieldReader.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace vt {

namespace {

std::map<std::string, ScreenHook::NamedCall, std::less<>>& Calls() {
  static std::map<std::string, ScreenHook::NamedCall, std::less<>> calls;
  return calls;
}

std::string Key(std::string_view typeName, std::string_view method) {
  return std::string(typeName) + "." + std::string(method);
}

}  // namespace

void ScreenHook::RegisterCall(std::string_view typeName, std::string_view method, NamedCall call) {
  Calls()[Key(typeName, method)] = std::move(call);
}

const ScreenHook::NamedCall* ScreenHook::FindCall(std::string_view typeName, std::string_view method) {
  auto it = Calls().find(Key(typeName, method));
  return it == Calls().end() ? nullptr : &it->second;
}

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
  const nlohmann::json& list = fields.Json().at(std::string(name));
  std::string place = fields.PlaceOf(name);
  if (!list.is_array()) throw DataError(fields.File(), place, "a list of {\"object\": path, \"call\": name}");
  std::vector<std::function<void()>> callbacks;
  for (size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& entry = list[i];
    std::string entryPlace = place + "/" + std::to_string(i);
    if (!entry.is_object() || !entry.contains("object") || !entry.contains("call") ||
        !entry["call"].is_string() || entry.size() != 2)
      throw DataError(fields.File(), entryPlace, "{\"object\": path, \"call\": name}");
    Ref<GameObject> target;
    fields.ReadValue(nlohmann::json{{"object", entry["object"]}}, entryPlace + "/object", target);
    if (!target) throw DataError(fields.File(), entryPlace + "/object", "an object of this document");
    std::string method = entry["call"].get<std::string>();
    Component* receiver = nullptr;
    const NamedCall* call = nullptr;
    for (const auto& c : target->Components()) {
      if (const NamedCall* found = FindCall(c->TypeName(), method)) {
        receiver = c.get();
        call = found;
        break;
      }
    }
    if (!call)
      throw DataError(fields.File(), entryPlace + "/call",
                      "a call offered by a component of \"" + target->Name() + "\", not \"" + method + "\"");
    callbacks.push_back([ref = Ref<Component>(receiver), fn = *call] {
      if (Component* c = ref.get()) fn(*c);
    });
  }
  callbacks_ = std::move(callbacks);
}

}  // namespace vt
