// Reading authored field values: numbers, vectors, colours, rotations, curves and references by name or path.
#include "platform/resources/FieldReader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/resources/Material.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"

namespace vt {
namespace {
// A short view of a JSON value for messages ("a text", "a list of 2").
std::string KindOf(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "a true/false value";
    case nlohmann::json::value_t::string:
      return "a text";
    case nlohmann::json::value_t::array:
      // The length is given because a wrong count is a likely fault: [1, 2] read as a Vec3 reports
      // "a list of 3 numbers [x, y, z] (found a list of 2)".
      return "a list of " + std::to_string(j.size());
    case nlohmann::json::value_t::object:
      return "an object";
    default:
      return "a number";
  }
}

std::string Found(const nlohmann::json& j) { return " (found " + KindOf(j) + ")"; }
}  // namespace

// fields is kept by reference and asked_ holds addresses inside it, so the JSON must outlive the
// reader and stay unmodified. resolveObject may be empty for documents without objects; object
// references are then refused.
FieldReader::FieldReader(const nlohmann::json& fields, std::string file, std::string place,
                         Resources& resources,
                         std::function<GameObject*(std::string_view path)> resolveObject)
    : fields_(fields),
      file_(std::move(file)),
      place_(std::move(place)),
      resources_(resources),
      resolveObject_(std::move(resolveObject)) {
  if (fields_.is_object()) asked_.reserve(fields_.size());
}

bool FieldReader::Has(std::string_view name) const { return Field(name) != nullptr; }

// Has, Read, Require and ReadColor come through here, which is how a member gets counted as known.
// It is noted before its value is checked, and a member holding null counts as present. Require
// notes the same address twice, which does no harm since UnreadFields only looks for membership.
const nlohmann::json* FieldReader::Field(std::string_view name) const {
  if (!fields_.is_object()) return nullptr;
  auto it = fields_.find(name);
  if (it == fields_.end()) return nullptr;
  asked_.push_back(&*it);
  return &*it;
}

void FieldReader::ReadColor(std::string_view name, Vec4& value) const {
  if (const nlohmann::json* j = Field(name)) ReadColorValue(*j, PlaceOf(name), value);
}

// Compares addresses, not names, so it works only on the very JSON object that Field searched.
std::vector<std::string> FieldReader::UnreadFields() const {
  std::vector<std::string> out;
  if (walked_ || !fields_.is_object()) return out;
  for (auto it = fields_.begin(); it != fields_.end(); ++it)
    if (std::find(asked_.begin(), asked_.end(), &*it) == asked_.end()) out.push_back(it.key());
  return out;
}

void FieldReader::ReadValue(const nlohmann::json& j, const std::string& place, bool& v) const {
  if (!j.is_boolean()) throw DataError(file_, place, "true or false" + Found(j));
  v = j.get<bool>();
}

void FieldReader::ReadValue(const nlohmann::json& j, const std::string& place, int& v) const {
  if (!j.is_number_integer()) throw DataError(file_, place, "a whole number" + Found(j));
  // Each sign is compared in its own type. Read as long long, 18446744073709551615 would turn into
  // -1 and pass; as unsigned it is above 2147483647 and is refused. Negative numbers take the
  // second branch, where -3000000000 fails the lower bound.
  if (j.is_number_unsigned()
          ? j.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int>::max())
          : (j.get<long long>() < std::numeric_limits<int>::min() ||
             j.get<long long>() > std::numeric_limits<int>::max()))
    throw DataError(file_, place, "a whole number within the range of int");
  v = j.get<int>();
}

void FieldReader::ReadValue(const nlohmann::json& j, const std::string& place, double& v) const {
  if (!j.is_number()) throw DataError(file_, place, "a number" + Found(j));
  v = j.get<double>();
}

// Reads through double so that the range can be judged after narrowing: 1e39 is a finite double
// but becomes infinity as a float, and is refused. Tiny values such as 1e-50 round to 0 and are
// accepted.
void FieldReader::ReadValue(const nlohmann::json& j, const std::string& place, float& v) const {
  double d = 0;
  ReadValue(j, place, d);
  if (!std::isfinite(static_cast<float>(d))) throw DataError(file_, place, "a number within float range");
  v = static_cast<float>(d);
}

void FieldReader::ReadValue(const nlohmann::json& j, const std::string& place, std::string& v) const {
  if (!j.is_string()) throw DataError(file_, place, "a text" + Found(j));
  v = j.get<std::string>();
}

namespace {
// Reads an array of between minSize and maxSize numbers into out; returns how many there were.
size_t ReadNumbers(const FieldReader& r, const nlohmann::json& j, const std::string& place, size_t minSize,
                   size_t maxSize, float* out, const std::string& expected) {
  // The size is checked before anything is written, because out has room for just maxSize floats.
  if (!j.is_array() || j.size() < minSize || j.size() > maxSize)
    throw DataError(r.File(), place, expected + Found(j));
  // The index joins the place, so a text in the second slot of "/position" is reported at
  // "/position/1".
  for (size_t i = 0; i < j.size(); ++i) r.ReadValue(j[i], place + "/" + std::to_string(i), out[i]);
  return j.size();
}
}  // namespace

void FieldReader::ReadValue(const nlohmann::json& j, const std::string& place, Vec2& v) const {
  float n[2];
  ReadNumbers(*this, j, place, 2, 2, n, "a list of 2 numbers [x, y]");
  v = {n[0], n[1]};
}

void FieldReader::ReadValue(const nlohmann::json& j, const std::string& place, Vec3& v) const {
  float n[3];
  ReadNumbers(*this, j, place, 3, 3, n, "a list of 3 numbers [x, y, z]");
  v = {n[0], n[1], n[2]};
}

// The fourth number is preset to 1 and survives a list of three: [0.2, 0.4, 0.6] gives (0.2, 0.4,
// 0.6, 1). Values are not limited to 0..1 here; ReadColorValue does that.
void FieldReader::ReadValue(const nlohmann::json& j, const std::string& place, Vec4& v) const {
  float n[4] = {0, 0, 0, 1};
  ReadNumbers(*this, j, place, 3, 4, n, "a list of 4 numbers (or a colour [r, g, b])");
  v = {n[0], n[1], n[2], n[3]};
}

void FieldReader::ReadColorValue(const nlohmann::json& j, const std::string& place, Vec4& v) const {
  float n[4] = {0, 0, 0, 1};
  size_t count = ReadNumbers(*this, j, place, 3, 4, n, "a colour [r, g, b] or [r, g, b, a]");
  // Only the channels given are checked; a preset alpha of 1 is in range already.
  for (size_t i = 0; i < count; ++i)
    if (n[i] < 0 || n[i] > 1)
      throw DataError(file_, place + "/" + std::to_string(i), "a colour channel from 0 to 1");
  v = {n[0], n[1], n[2], n[3]};
}

void FieldReader::ReadValue(const nlohmann::json& j, const std::string& place, Quat& v) const {
  float n[3];
  ReadNumbers(*this, j, place, 3, 3, n, "Euler angles in degrees [x, y, z]");
  v = Quat::Euler(n[0], n[1], n[2]);
}

void FieldReader::ReadValue(const nlohmann::json& j, const std::string& place, AnimationCurve& v) const {
  v = ReadCurve(j, file_, place);
}

// An explicit null clears the reference, so an override can take away what the template set;
// leaving the field out keeps it.
void FieldReader::ReadValue(const nlohmann::json& j, const std::string& place, TemplateRef& v) const {
  if (j.is_null()) {
    v = {};
    return;
  }
  // Exactly one member is allowed, so an extra or misspelt key next to "template" is refused here.
  // UnreadFields would not see it, as it looks only at the top members of the entry.
  auto name = j.is_object() && j.size() == 1 ? j.find("template") : j.end();
  if (name == j.end() || !name->is_string())
    throw DataError(file_, place, "a template reference {\"template\": \"name\"}" + Found(j));
  // This may load the template's document on first use, so faults in that document can surface
  // while this field is read. The pointer belongs to the Resources cache.
  v.tmpl = &resources_.GetTemplate(name->get<std::string>(), file_, place + "/template");
}

// The pointer refers to the material cached in Resources, not to a copy, so it is good only as
// long as that cache keeps it.
void FieldReader::ReadValue(const nlohmann::json& j, const std::string& place, const Material*& v) const {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (!j.is_string()) throw DataError(file_, place, "the name of a material" + Found(j));
  v = &resources_.GetMaterial(j.get<std::string>(), file_, place);
}

void FieldReader::ReadValue(const nlohmann::json& j, const std::string& place, Ref<GameObject>& v) const {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  auto path = j.is_object() && j.size() == 1 ? j.find("object") : j.end();
  if (path == j.end() || !path->is_string())
    throw DataError(file_, place, "an object reference {\"object\": \"Child/Path\"}" + Found(j));
  // Calling an empty std::function would throw std::bad_function_call, without the file and place
  // a DataError carries.
  if (!resolveObject_) throw DataError(file_, place, "no object reference (this document has no objects)");
  // The target has to exist by now, so objects must be created before fields are read, as
  // Resources::BuildScene does with its entries.
  GameObject* go = resolveObject_(path->get_ref<const std::string&>());
  if (!go)
    throw DataError(
        file_, place + "/object",
        "the path of an object of this document (nothing at \"" + path->get<std::string>() + "\")");
  v = Ref<GameObject>(go);
}

}  // namespace vt
