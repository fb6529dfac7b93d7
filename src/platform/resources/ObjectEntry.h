// One object entry of a template or scene document, checked when its document is loaded.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Vector.h"

namespace vt {

class Resources;

struct ComponentEntry {
  std::string type;
  const nlohmann::json* fields = nullptr;  // the whole entry, "type" included (owned by the document cache)
  std::string place;                       // JSON pointer of the entry in its document
};

struct ObjectEntry {
  std::string place;         // JSON pointer of the entry in its document ("" for a template's root)
  std::string templateName;  // not empty: an instance of that template, the members below override it
  std::optional<std::string> name, tag;
  std::optional<int> layer;
  std::optional<bool> active;
  std::optional<Vec3> position, euler, scale;
  std::vector<ComponentEntry> components;  // of an instance: overrides, matched by type in order
  std::vector<ObjectEntry> children;

  // Deeper object entries are refused: building and destroying a hierarchy recurse once per level.
  static constexpr int kMaxDepth = 32;

  bool IsInstance() const { return !templateName.empty(); }

  // Checks the members and their kinds, the nesting depth (kMaxDepth) and that every component type is
  // registered; throws DataError.
  static ObjectEntry Parse(const nlohmann::json& j, const std::string& file, const std::string& place,
                           Resources& resources);
};

}  // namespace vt
