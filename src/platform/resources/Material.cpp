// Reading a material document, with a message for each thing out of place.
#include "platform/resources/Material.h"

#include "platform/resources/FieldReader.h"

namespace vt {
namespace {
// Called after each Read, so a field left out is tested on its default, which passes. Without
// bounded only the lower limit holds: an emission of 3 passes, a gloss of 3 does not.
void CheckUnit(const FieldReader& fields, std::string_view name, float value, bool bounded) {
  if (value < 0 || (bounded && value > 1))
    fields.Fail(name, bounded ? "a number from 0 to 1" : "a number of 0 or more");
}
}  // namespace

Material Material::Read(const nlohmann::json& document, const std::string& name, const std::string& file,
                        Resources& resources) {
  if (!document.is_object()) throw DataError(file, "", "a material: an object with \"kind\" and \"color\"");
  FieldReader fields(document, file, "", resources, nullptr);
  Material m;
  m.name = name;
  fields.Require("kind", m.kind);
  // Require is content with any text, so an empty one is caught here.
  if (m.kind.empty()) fields.Fail("kind", "the name of a kind of surface (\"paper\", \"candy\", ...)");
  // ReadColor silently skips a missing field, so the required colour needs this test.
  if (!fields.Has("color")) fields.Fail("color", "a colour [r,g,b] or [r,g,b,a] is required here");
  fields.ReadColor("color", m.color);
  fields.ReadColor("secondaryColor", m.secondaryColor);
  fields.Read("gloss", m.gloss);
  CheckUnit(fields, "gloss", m.gloss, true);
  fields.Read("metallic", m.metallic);
  CheckUnit(fields, "metallic", m.metallic, true);
  fields.Read("emission", m.emission);
  CheckUnit(fields, "emission", m.emission, false);
  fields.Read("texture", m.texture);
  // Must follow the last read, since a member counts as known once it was asked for. Fail throws,
  // so the first unknown name ends the loop.
  for (const std::string& unknown : fields.UnreadFields())
    fields.Fail(unknown,
                "a member of a material (kind, color, secondaryColor, gloss, metallic, emission, texture)");
  return m;
}

}  // namespace vt
