// Writing the scene dump: object paths, world poses, component names and component fields.
#include "platform/resources/SceneDump.h"

#include "platform/core/JsonNumber.h"
#include "platform/scene/Scene.h"

namespace vt {
namespace {
// Turns live scene objects into JSON. DumpScene filters the scene's objects and hands each one to
// DumpObject, which writes the fixed members first and then lets the components add their own.
// That order matters, because a component's member is renamed when its key is already taken.
nlohmann::json Triple(Vec3 v) {
  return nlohmann::json::array({JsonNumber(v.x), JsonNumber(v.y), JsonNumber(v.z)});
}

// Walks up the parents and prepends each name: "Highlight" becomes "Tile/Highlight", then
// "Board/Tile/Highlight".
std::string PathOf(const GameObject& object) {
  std::string path = object.Name();
  for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
    path = t->Owner().Name() + "/" + path;
  return path;
}
}  // namespace

nlohmann::json DumpObject(const GameObject& object) {
  const Transform& t = object.GetTransform();
  nlohmann::json entry = {{"path", PathOf(object)},
                          {"active", object.ActiveInHierarchy()},
                          {"tag", object.Tag()},
                          {"position", Triple(t.Position())},
                          {"euler", Triple(t.EulerAngles())},
                          {"scale", Triple(t.LocalScale())}};
  nlohmann::json names = nlohmann::json::array();
  for (auto& c : object.Components())
    if (c->Alive()) names.push_back(std::string(c->TypeName()));
  entry["components"] = std::move(names);
  for (auto& c : object.Components()) {
    if (!c->Alive()) continue;
    nlohmann::json fields = nlohmann::json::object();
    c->DumpFields(fields);
    // DumpFields gets a mutable reference and may leave something other than an object there; such
    // a result is skipped.
    if (!fields.is_object()) continue;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      // Component order decides who gets the plain key: if two components both add "speed", the
      // first writes "speed" and a second of type Mover writes "Mover.speed".
      std::string key = entry.contains(it.key()) ? std::string(c->TypeName()) + "." + it.key() : it.key();
      entry[key] = it.value();
    }
  }
  return entry;
}

nlohmann::json DumpScene(const Scene& scene, long long frame, double t) {
  nlohmann::json objects = nlohmann::json::array();
  for (const GameObject* go : scene.AllObjects(true))
    if (go->Alive() && !go->Destroying()) objects.push_back(DumpObject(*go));
  return {{"frame", frame}, {"t", JsonNumber(t)}, {"objects", std::move(objects)}};
}

}  // namespace vt
