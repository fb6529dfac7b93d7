// Checking object entries: known members only, values of the right kind, registered component types.
#include "platform/resources/ObjectEntry.h"

#include <nlohmann/json.hpp>

#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"

namespace vt {
namespace {
// Turns the JSON of an object entry and its descendants into a checked ObjectEntry tree. Parse
// starts ParseEntry at depth 0, which reads members through a FieldReader, hands components to
// ParseComponents and calls itself for children. The result points into the JSON, so the document
// must stay loaded while the entries are used. These two lists serve the messages alone; what is
// accepted follows from the names the reader was asked for.
constexpr const char* kObjectMembers =
    "name, tag, layer, active, position, euler, scale, components, children";
constexpr const char* kInstanceMembers =
    "template, name, tag, layer, active, position, euler, scale, components (an instance has no children)";

// Leaves out unset when the member is absent, so an instance can tell "not overridden" from a
// value equal to the default. A null counts as present and is refused by the value reader.
template <class T>
void ReadOptional(const FieldReader& r, std::string_view name, std::optional<T>& out) {
  if (!r.Has(name)) return;
  T value{};
  r.Read(name, value);
  out = std::move(value);
}

std::vector<ComponentEntry> ParseComponents(const nlohmann::json& list, const std::string& file,
                                            const std::string& place) {
  if (!list.is_array()) throw DataError(file, place, "a list of component entries [{\"type\": ...}, ...]");
  std::vector<ComponentEntry> out;
  for (size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& c = list[i];
    std::string at = place + "/" + std::to_string(i);
    if (!c.is_object()) throw DataError(file, at, "a component entry {\"type\": \"Name\", ...}");
    auto type = c.find("type");
    if (type == c.end() || !type->is_string())
      throw DataError(file, at + "/type", "the component's type name, as a text");
    const std::string& name = type->get_ref<const std::string&>();
    if (!ComponentRegistry::Instance().Has(name))
      throw DataError(file, at + "/type", "a registered component type (\"" + name + "\" is not one)");
    // Only the type is checked at this point; the other fields wait until the component reads them
    // through the kept pointer.
    out.push_back({name, &c, at});
  }
  return out;
}
// place is the entry's JSON pointer; it is extended for each child and cut back after it, so the
// places are built without copying the parent's text at every level.
ObjectEntry ParseEntry(const nlohmann::json& j, const std::string& file, std::string& place,
                       Resources& resources, int depth) {
  if (!j.is_object()) throw DataError(file, place, "an object entry {\"name\": ..., \"components\": [...]}");
  // The reader takes its own copy of place, so its messages still name this entry while place is
  // being extended for children.
  FieldReader r(j, file, place, resources, nullptr);
  ObjectEntry e;
  e.place = place;
  if (r.Has("template")) {
    r.Read("template", e.templateName);
    if (e.templateName.empty()) r.Fail("template", "the name of a template");
  }
  // IsInstance looks at templateName, so "template" must have been read before this.
  if (!e.IsInstance() && !r.Has("name")) r.Fail("name", "the object's name (every object entry has one)");
  ReadOptional(r, "name", e.name);
  if (e.name && (e.name->empty() || e.name->find('/') != std::string::npos))
    r.Fail("name", "a name that is not empty and has no '/' (paths are names joined by '/')");
  ReadOptional(r, "tag", e.tag);
  ReadOptional(r, "layer", e.layer);
  ReadOptional(r, "active", e.active);
  ReadOptional(r, "position", e.position);
  ReadOptional(r, "euler", e.euler);
  ReadOptional(r, "scale", e.scale);
  if (r.Has("components")) e.components = ParseComponents(j["components"], file, r.PlaceOf("components"));
  // For an instance "children" is not even asked for, so it turns up among the unread members
  // below and is refused there.
  if (!e.IsInstance() && r.Has("children")) {
    const nlohmann::json& children = j["children"];
    if (!children.is_array()) r.Fail("children", "a list of object entries");
    // The top entry has depth 0, so entries at depth 32 are still accepted, but one of them with a
    // child is not, as 33 exceeds kMaxDepth. An empty list passes at that depth.
    if (!children.empty() && depth + 1 > ObjectEntry::kMaxDepth)
      r.Fail("children", "object entries nested at most " + std::to_string(ObjectEntry::kMaxDepth) + " deep");
    const size_t keep = place.size();
    for (size_t i = 0; i < children.size(); ++i) {
      // With place "/objects/0", the third child is parsed at "/objects/0/children/2"; the resize
      // then restores "/objects/0".
      place.append("/children/").append(std::to_string(i));
      e.children.push_back(ParseEntry(children[i], file, place, resources, depth + 1));
      place.resize(keep);
    }
  }
  for (const std::string& unknown : r.UnreadFields())
    r.Fail(unknown, std::string("a member of ") +
                        (e.IsInstance() ? "a template instance (" : "an object entry (") +
                        (e.IsInstance() ? kInstanceMembers : kObjectMembers) + ")");
  return e;
}
}  // namespace

ObjectEntry ObjectEntry::Parse(const nlohmann::json& j, const std::string& file, const std::string& place,
                               Resources& resources) {
  // ParseEntry edits its place, and an exception can leave it extended, so it works on a copy.
  std::string at = place;
  return ParseEntry(j, file, at, resources, 0);
}

}  // namespace vt
