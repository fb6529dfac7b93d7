// Dormant assembly of object entries and template instances, and the field-reading pass after it.
#include "platform/resources/Assembly.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"
#include "platform/scene/Scene.h"

namespace vt {
namespace {
// Builds objects in two passes. The build methods call one another down through children and
// nested templates, creating objects and queuing a field read per component entry; ReadAllFields
// then runs the queue, so a reference can name an object built later. The queue holds bare
// pointers to the entries' JSON, which must live until then. Without a call to Release, the
// destructor destroys what was built.
void ApplyMembers(const ObjectEntry& e, GameObject& go) {
  if (e.name) go.SetName(*e.name);
  if (e.tag) go.SetTag(*e.tag);
  if (e.layer) go.SetLayer(*e.layer);
  if (e.active) go.SetActive(*e.active);
  Transform& t = go.GetTransform();
  if (e.position) t.SetLocalPosition(*e.position);
  if (e.euler) t.SetLocalEulerAngles(*e.euler);
  if (e.scale) t.SetLocalScale(*e.scale);
}
}  // namespace

Assembly::~Assembly() {
  if (released_) return;
  // The first object built holds the others (or is a sibling top object, destroyed in its turn).
  for (auto& go : built_)
    if (go) scene_.DestroyImmediate(go.get());
}

// Takes one name per turn: "A/B" finds A below root, then B below A. A missing child ends the walk
// with nullptr.
GameObject* Assembly::FindBelow(GameObject& root, std::string_view path) {
  if (path.empty() || path == ".") return &root;
  GameObject* at = &root;
  while (at) {
    size_t slash = path.find('/');
    Transform* child = at->GetTransform().Find(path.substr(0, slash));
    at = child ? &child->Owner() : nullptr;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return at;
}

GameObject* Assembly::BuildTemplate(const Template& tmpl, Transform* parent) {
  // A template already under construction would recurse forever; nullptr reports the cycle, and
  // BuildInstance turns it into a DataError.
  if (std::find(building_.begin(), building_.end(), tmpl.Name()) != building_.end()) return nullptr;
  building_.push_back(tmpl.Name());
  GameObject* root = BuildEntry(tmpl.Root(), tmpl.File(), parent, nullptr);
  building_.pop_back();
  return root;
}

GameObject* Assembly::BuildEntry(const ObjectEntry& entry, const std::string& file, Transform* parent,
                                 std::shared_ptr<Resolver> resolver) {
  if (entry.IsInstance()) return BuildInstance(entry, file, parent, std::move(resolver));
  GameObject* go = scene_.CreateObject(*entry.name, parent, false);
  // Recorded before any component is created, so a throw further down still leaves the destructor
  // this object to destroy.
  built_.emplace_back(go);
  ApplyMembers(entry, *go);
  // Without a resolver, this object becomes the root for paths. Its children share the resolver,
  // so their paths start here too. Holding a Ref makes lookups give nullptr once the root is gone.
  if (!resolver) {
    Ref<GameObject> root(go);
    resolver = std::make_shared<Resolver>(
        [root](std::string_view path) -> GameObject* { return root ? FindBelow(*root, path) : nullptr; });
  }
  for (const ComponentEntry& c : entry.components) {
    std::unique_ptr<Component> component = ComponentRegistry::Instance().Create(c.type);
    if (!component)
      throw DataError(file, c.place + "/type", "a registered component type (\"" + c.type + "\" is not one)");
    Component* added = go->AddComponent(std::move(component));
    reads_.push_back({Ref<Component>(added), c.fields, file, c.place, resolver, false});
  }
  for (const ObjectEntry& child : entry.children) BuildEntry(child, file, &go->GetTransform(), resolver);
  return go;
}

GameObject* Assembly::BuildInstance(const ObjectEntry& entry, const std::string& file, Transform* parent,
                                    std::shared_ptr<Resolver> resolver) {
  const Template& tmpl = resources_.GetTemplate(entry.templateName, file, entry.place + "/template");
  // Counts only templates still being built, not finished siblings: with 32 open, the next one is
  // refused.
  if (building_.size() >= kMaxTemplateNesting)
    throw DataError(file, entry.place + "/template",
                    "templates nested at most " + std::to_string(kMaxTemplateNesting) +
                        " deep (an instance of an instance of ...)");
  GameObject* go = BuildTemplate(tmpl, parent);
  if (!go)
    throw DataError(
        file, entry.place + "/template",
        "a template that does not contain itself (\"" + tmpl.Name() + "\" is already being built)");
  // Runs after the template's own root members were applied, so only the members this entry gives
  // replace them.
  ApplyMembers(entry, *go);
  // Overrides: the n-th entry of a type goes to the n-th component of that type on the instance's root.
  std::vector<std::string> seen;
  for (const ComponentEntry& c : entry.components) {
    // For entries of types A, B, A the counts are 0, 0, 1, so the last one goes to the second A.
    size_t nth = std::count(seen.begin(), seen.end(), c.type);
    seen.push_back(c.type);
    Component* target = nullptr;
    size_t index = 0;
    // index advances only on a type match, so when no target is found it holds the number of such
    // components for the message below.
    for (auto& owned : go->Components())
      if (owned->TypeName() == c.type && index++ == nth) {
        target = owned.get();
        break;
      }
    if (!target)
      throw DataError(file, c.place + "/type",
                      "a component of the root of template \"" + tmpl.Name() + "\" (it has " +
                          (index == 0 ? std::string("no ") + c.type : std::to_string(index) + " " + c.type) +
                          ")");
    // Queued behind the template's own reads, so the override's values land last. Its paths go
    // through the enclosing document's resolver, not the instance's root.
    reads_.push_back({Ref<Component>(target), c.fields, file, c.place, resolver, true});
  }
  return go;
}

void Assembly::ReadAllFields() {
  for (const FieldsRead& read : reads_) {
    Component* c = read.component.get();
    if (!c) continue;
    FieldReader fields(*read.fields, read.file, read.place, resources_, *read.resolver);
    fields.SetOverride(read.isOverride);
    // The result is dropped: asking for "type" counts it as read, so the check for unread fields
    // below lets it pass.
    fields.Has("type");
    try {
      c->ReadFields(fields);
    } catch (const nlohmann::json::exception& e) {
      // A component that walks the JSON itself and meets something unexpected.
      throw DataError(read.file, read.place,
                      std::string("fields ") + std::string(c->TypeName()) + " can read (" + e.what() + ")");
    }
    for (const std::string& unknown : fields.UnreadFields())
      fields.Fail(unknown,
                  "a field of " + std::string(c->TypeName()) + " (it has no field \"" + unknown + "\")");
  }
}

}  // namespace vt
