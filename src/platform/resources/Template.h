// A template: an authored object hierarchy with components and their fields, and instancing it.
//
// Document data/templates/<name>.json (name e.g. "bricks/Red", "screens/Gameplay"):
//   {"name": "Tile", "tag": "Untagged", "layer": 0, "active": true,
//    "position": [0, 0, 0], "euler": [0, 0, 0], "scale": [1, 1, 1],
//    "components": [{"type": "GridPlace", "highlight": {"object": "Highlight"}},
//                   {"type": "MeshRenderer", "mesh": "tile", "materials": ["paper_a", "paper_b"]}],
//    "children": [{"name": "Highlight", "active": false, "components": [...], "children": [...]},
//                 {"template": "bricks/Red", "name": "Brick", "position": [0, 0, -0.25],
//                  "components": [{"type": "Brick", "model": 2}]}]}
// - Every member but "name" may be left out (tag "Untagged", layer 0, active, zero position and
//   rotation, unit scale, no components, no children). Members not listed here are refused.
// - position, euler (degrees) and scale are local, relative to the parent object.
// - A component entry has "type" (a registered component type) and that component's fields (see
//   FieldReader.h); the component must know every field given.
// - A child entry with "template" is an instance of that template: it may override name, tag, layer,
//   active, position, euler and scale of the template's root, and give "components" entries that are
//   matched by type (in order, the n-th entry of a type to the n-th such component of the template's
//   root) and replace only the fields they give. An instance entry has no "children".
// - {"object": "A/B"} references are paths of names from the document's root object ("" or "." is the
//   root itself); in an override they are paths in the document that holds the override.
// - Limits: a document is a regular file of at most 64 MiB nesting lists and objects at most 128 deep;
//   object entries go at most 32 levels below the root (ObjectEntry::kMaxDepth), and instances of
//   templates holding instances at most 32 templates deep (Assembly::kMaxTemplateNesting).
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/resources/ObjectEntry.h"

namespace vt {

class GameObject;
class Resources;
class Transform;

class Template {
 public:
  // Checks the document's structure (the fields are checked when it is instanced); throws DataError.
  Template(std::string name, std::string file, const nlohmann::json& document, Resources& resources);

  const std::string& Name() const { return name_; }
  const std::string& File() const { return file_; }  // the document's path, for messages
  const ObjectEntry& Root() const { return root_; }
  Resources& GetResources() const { return *resources_; }

 private:
  std::string name_;
  std::string file_;
  ObjectEntry root_;
  Resources* resources_;
};

// Instances a template in parent's scene (the running scene when parent is nullptr): the hierarchy is
// built dormant, every component is created, then every field read (so references to any object or
// component of the instance resolve), the root posed, and then the instance awakened: the creation and
// enabling steps of all its components run inside this call, parent first, in hierarchy order. The root
// takes worldPosition / worldRotation when given, else the template's local pose relative to parent.
// A bad document throws DataError and leaves nothing behind.
GameObject* Instantiate(const Template& tmpl, Transform* parent, std::optional<Vec3> worldPosition = {},
                        std::optional<Quat> worldRotation = {});
// At the top level of the running scene, with the template's own pose.
GameObject* Instantiate(const Template& tmpl);

}  // namespace vt
