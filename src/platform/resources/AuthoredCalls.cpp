// Reading call wirings from documents and the table of callable component methods.
#include "platform/resources/AuthoredCalls.h"

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/DataError.h"
#include "platform/core/Log.h"
#include "platform/resources/FieldReader.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace vt {

namespace {

// Turns lists of wirings in documents into callbacks, by way of a table from type and method names
// to functions. Register fills the table; Read checks the shape of each entry and passes it to one
// of two readers. An object entry is bound to a component while reading, whereas a scene entry
// keeps the type name and searches the running scene at each call. Both copy the function, so a
// method must be registered before it is read, and registering it again leaves existing callbacks
// alone. The table is created on first use, so registration may run during static initialization.
std::map<std::string, AuthoredCalls::NamedCall, std::less<>>& Calls() {
  static std::map<std::string, AuthoredCalls::NamedCall, std::less<>> calls;
  return calls;
}

// "Door" and "Open" give "Door.Open". Register and Find must both build keys here to meet.
std::string Key(std::string_view typeName, std::string_view method) {
  return std::string(typeName) + "." + std::string(method);
}

// The first active and enabled component of that type in the running scene.
Component* FindInScene(std::string_view typeName) {
  if (!Runtime::Exists()) return nullptr;
  for (GameObject* go : Runtime::Current().GetScene().AllObjects(false))
    for (const auto& c : go->Components())
      if (c->TypeName() == typeName && c->IsActiveAndEnabled()) return c.get();
  return nullptr;
}

std::function<void()> ReadObjectEntry(FieldReader& fields, const nlohmann::json& entry,
                                      const std::string& place) {
  Ref<GameObject> target;
  // Resolved while reading, so the target object has to exist by then; Assembly builds its objects
  // before it reads any fields.
  fields.ReadValue(nlohmann::json{{"object", entry["object"]}}, place + "/object", target);
  if (!target) throw DataError(fields.File(), place + "/object", "an object of this document");
  std::string method = entry["call"].get<std::string>();
  // Components are tried in their order on the object, and the first whose type offers the method
  // is bound, even if a later one offers it too.
  for (const auto& c : target->Components())
    if (const AuthoredCalls::NamedCall* call = AuthoredCalls::Find(c->TypeName(), method))
      return [ref = Ref<Component>(c.get()), fn = *call] {
        // Tested at each call, so the callback does nothing once its component is gone.
        if (Component* receiver = ref.get()) fn(*receiver);
      };
  throw DataError(fields.File(), place + "/call",
                  "a call offered by a component of \"" + target->Name() + "\", not \"" + method + "\"");
}

std::function<void()> ReadSceneEntry(FieldReader& fields, const nlohmann::json& entry,
                                     const std::string& place) {
  // Read has checked that "call" is a string but only that "scene" is present, so its type is
  // checked here.
  if (!entry["scene"].is_string()) throw DataError(fields.File(), place + "/scene", "a component type name");
  std::string typeName = entry["scene"].get<std::string>();
  std::string method = entry["call"].get<std::string>();
  const AuthoredCalls::NamedCall* call = AuthoredCalls::Find(typeName, method);
  // A wrong type or method name fails while reading. A missing component only logs a warning at
  // the call, as it may appear in the scene later.
  if (!call)
    throw DataError(fields.File(), place + "/call",
                    "a call offered by the component type \"" + typeName + "\", not \"" + method + "\"");
  return [typeName, method, fn = *call] {
    if (Component* receiver = FindInScene(typeName))
      fn(*receiver);
    else
      Log::Warning("No " + typeName + " in the scene to call " + method + " on");
  };
}

}  // namespace

void AuthoredCalls::Register(std::string_view typeName, std::string_view method, NamedCall call) {
  // Registering the same type and method again replaces the earlier function.
  Calls()[Key(typeName, method)] = std::move(call);
}

const AuthoredCalls::NamedCall* AuthoredCalls::Find(std::string_view typeName, std::string_view method) {
  auto it = Calls().find(Key(typeName, method));
  // Adding other entries does not move this one in a std::map, so the pointer stays usable.
  return it == Calls().end() ? nullptr : &it->second;
}

std::vector<std::function<void()>> AuthoredCalls::Read(FieldReader& fields, std::string_view name) {
  // Stands in for an absent field, which therefore gives no callbacks and no error. It is static
  // so that list can refer to it.
  static const nlohmann::json kNone = nlohmann::json::array();
  const nlohmann::json* field = fields.Field(name);
  const nlohmann::json& list = field ? *field : kNone;
  std::string place = fields.PlaceOf(name);
  const char* shape = "{\"object\": path, \"call\": name} or {\"scene\": type, \"call\": name}";
  if (!list.is_array()) throw DataError(fields.File(), place, std::string("a list of ") + shape);
  std::vector<std::function<void()>> callbacks;
  for (size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& entry = list[i];
    std::string entryPlace = place + "/" + std::to_string(i);
    // Two keys, one of them "call", leave room for just one of "object" and "scene", so an entry
    // with both is refused. The contains test comes before the lookup because [] on a const object
    // needs the key to exist.
    bool wellFormed = entry.is_object() && entry.size() == 2 && entry.contains("call") &&
                      entry["call"].is_string() && (entry.contains("object") || entry.contains("scene"));
    if (!wellFormed) throw DataError(fields.File(), entryPlace, shape);
    callbacks.push_back(entry.contains("object") ? ReadObjectEntry(fields, entry, entryPlace)
                                                 : ReadSceneEntry(fields, entry, entryPlace));
  }
  return callbacks;
}

}  // namespace vt
