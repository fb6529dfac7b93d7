// Reads a component's authored fields from its JSON object in a template or scene document.
//
// A component entry looks like {"type": "GridPlace", "highlight": {"object": "Highlight"}, "speed": 2}.
// Fields are optional unless read with Require; a field of the wrong kind is a DataError naming the
// document, the JSON place and what was expected. References:
//   {"object": "Child/Grandchild"}  an object of the same document, by path from the document's root
//                                   object (in a scene: from the top level, first name = a root object);
//                                   read into Ref<GameObject>, Ref<Transform-owner>, or Ref<C> for a
//                                   component C on that object;
//   {"template": "bricks/Red"}      a template by name (data/templates/bricks/Red.json);
//   "name"                          materials, meshes and sprites are read by name from their folders.
// Numbers: integers are accepted where a float is read; vectors are arrays of 2, 3 or 4 numbers; Vec4
// also takes [r,g,b] (alpha 1); colours read with ReadColor are [r,g,b] or [r,g,b,a] in 0..1; a Quat is
// Euler degrees [x,y,z]; an AnimationCurve is {"keys": [...]} (see math/AnimationCurve.h).
//
// Every field of an entry must be known to its component: a field the component never asked for
// (through Has, Read or Require) is reported after ReadFields as an error, so typos do not pass
// unnoticed. A component that walks Json() itself takes over that check.
// An instance of a template may override some fields of a component of the template's root: the
// component's ReadFields then runs once more on the override entry alone (IsOverride() is true, and
// Require accepts a missing field). ReadFields should therefore assign, not append.
#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/DataError.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace vt {

class Template;
class Resources;
struct Material;

// A template reference as a field value (null when the field is absent or null).
struct TemplateRef {
  const Template* tmpl = nullptr;
  explicit operator bool() const { return tmpl != nullptr; }
  const Template* operator->() const { return tmpl; }
  bool operator==(const TemplateRef&) const = default;
};

class FieldReader {
 public:
  // resolveObject maps a document path to the object created for it (nullptr when there is none).
  FieldReader(const nlohmann::json& fields, std::string file, std::string place, Resources& resources,
              std::function<GameObject*(std::string_view path)> resolveObject);

  bool Has(std::string_view name) const;
  const nlohmann::json& Json() const {
    walked_ = true;
    return fields_;
  }
  // One field's JSON (nullptr when absent), counted as read: for fields a component parses itself
  // without giving up the unknown-field check.
  const nlohmann::json* Field(std::string_view name) const;
  const std::string& File() const { return file_; }
  std::string PlaceOf(std::string_view name) const { return place_ + "/" + std::string(name); }
  Resources& GetResources() const { return resources_; }
  [[noreturn]] void Fail(std::string_view name, std::string expected) const {
    throw DataError(file_, PlaceOf(name), std::move(expected));
  }

  // Reads the field into value when present (value keeps its default otherwise).
  template <class T>
  void Read(std::string_view name, T& value) const {
    if (const nlohmann::json* j = Field(name)) ReadValue(*j, PlaceOf(name), value);
  }
  // Like Read, but a missing field is an error.
  template <class T>
  void Require(std::string_view name, T& value) const {
    if (!Has(name)) {
      if (override_) return;
      Fail(name, "a value is required here");
    }
    Read(name, value);
  }
  // A colour [r,g,b] or [r,g,b,a], each in 0..1 (alpha 1 when left out).
  void ReadColor(std::string_view name, Vec4& value) const;

  // True while reading a template instance's override of fields already read from the template.
  bool IsOverride() const { return override_; }
  void SetOverride(bool override) { override_ = override; }
  // Members of the entry nobody asked for, in name order; empty once Json() was taken.
  std::vector<std::string> UnreadFields() const;

  // Value readers; each throws DataError at place when the JSON does not fit.
  void ReadValue(const nlohmann::json& j, const std::string& place, bool& v) const;
  void ReadValue(const nlohmann::json& j, const std::string& place, int& v) const;
  void ReadValue(const nlohmann::json& j, const std::string& place, float& v) const;
  void ReadValue(const nlohmann::json& j, const std::string& place, double& v) const;
  void ReadValue(const nlohmann::json& j, const std::string& place, std::string& v) const;
  void ReadValue(const nlohmann::json& j, const std::string& place, Vec2& v) const;
  void ReadValue(const nlohmann::json& j, const std::string& place, Vec3& v) const;
  void ReadValue(const nlohmann::json& j, const std::string& place, Vec4& v) const;  // also colours [r,g,b,a]
  void ReadValue(const nlohmann::json& j, const std::string& place, Quat& v) const;  // Euler degrees [x,y,z]
  void ReadColorValue(const nlohmann::json& j, const std::string& place, Vec4& v) const;
  void ReadValue(const nlohmann::json& j, const std::string& place, AnimationCurve& v) const;
  void ReadValue(const nlohmann::json& j, const std::string& place, TemplateRef& v) const;
  void ReadValue(const nlohmann::json& j, const std::string& place, const Material*& v) const;
  void ReadValue(const nlohmann::json& j, const std::string& place, Ref<GameObject>& v) const;
  template <class C>
  requires std::is_base_of_v<Component, C>
  void ReadValue(const nlohmann::json& j, const std::string& place, Ref<C>& v) const {
    Ref<GameObject> go;
    ReadValue(j, place, go);
    if (!go) {
      v = nullptr;
      return;
    }
    C* c = go->GetComponent<C>();
    if (!c) throw DataError(file_, place, "an object with a " + std::string(C::kTypeName) + " component");
    v = Ref<C>(c);
  }
  // Enumerations declared with NLOHMANN_JSON_SERIALIZE_ENUM: the member name as text. Defined with the
  // list reader in FieldReaderTemplates.h, which needs the full JSON header.
  template <class E>
  requires std::is_enum_v<E>
  void ReadValue(const nlohmann::json& j, const std::string& place, E& v) const;
  template <class T>
  void ReadValue(const nlohmann::json& j, const std::string& place, std::vector<T>& v) const;

 private:
  const nlohmann::json& fields_;
  std::string file_;
  std::string place_;
  Resources& resources_;
  std::function<GameObject*(std::string_view)> resolveObject_;
  bool override_ = false;
  mutable bool walked_ = false;
  // The members asked for (Has, Field, Read, Require), by their place in the document: what
  // UnreadFields leaves out. A name asked for but absent needs no note.
  mutable std::vector<const nlohmann::json*> asked_;
};

}  // namespace vt
