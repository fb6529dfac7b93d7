// Reading a material document, with a message for each thing out of place.
#include "platform/resources/Material.h"

#include <nlohmann/json.hpp>

#include "platform/math/ColorVision.h"
#include "platform/resources/FieldReader.h"
#include "platform/resources/Resources.h"

namespace vt {
namespace {
// Builds a Material from its document by starting from the defaults, or from a copy of the base,
// and laying the given members over it. A base comes from Resources::GetMaterial, which calls
// Material::Read again when it is not cached yet. The range checks therefore see merged values.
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
  std::string base;
  fields.Read("base", base);
  // Asks for presence, not for a non-empty text, so that "base": "" is refused instead of passing
  // as no base.
  if (fields.Has("base")) {
    if (base.empty() || base == name) fields.Fail("base", "the name of another material");
    // A chain of bases that comes back to itself would never end.
    static thread_local int depth = 0;
    // Counts the base loads under way on this thread. A material enters the cache only after its
    // Read returns, so a loop such as A, B, A keeps recursing until this limit stops it.
    if (depth >= 8) fields.Fail("base", "a chain of at most 8 bases that does not loop");
    ++depth;
    try {
      m = resources.GetMaterial(base, file, "/base");
    } catch (...) {
      // Without this, each failed load would use up one of the 8 levels for good on this thread.
      --depth;
      throw;
    }
    --depth;
  }
  // Set after the copy, which brought the base's name along.
  m.name = name;
  if (base.empty() || fields.Has("kind")) fields.Require("kind", m.kind);
  if (m.kind.empty()) fields.Fail("kind", "the name of a kind of surface (\"paper\", \"candy\", ...)");
  if (base.empty() && !fields.Has("color"))
    fields.Fail("color", "a colour [r,g,b] or [r,g,b,a] is required here");
  fields.ReadColor("color", m.color);
  float lightness = 0;
  fields.Read("lightness", lightness);
  if (lightness < -100 || lightness > 100) fields.Fail("lightness", "a number from -100 to 100");
  // Works on the merged colour, so it must follow ReadColor. A base's colour is already shifted: a
  // tone of -20 on a base that itself has -20 is moved twice. Alpha is kept.
  if (lightness != 0) {
    Vec3 shifted = ShiftLightness(m.color.xyz(), lightness);
    m.color = {shifted.x, shifted.y, shifted.z, m.color.w};
  }
  fields.ReadColor("secondaryColor", m.secondaryColor);
  fields.Read("gloss", m.gloss);
  CheckUnit(fields, "gloss", m.gloss, true);
  fields.Read("metallic", m.metallic);
  CheckUnit(fields, "metallic", m.metallic, true);
  fields.Read("emission", m.emission);
  CheckUnit(fields, "emission", m.emission, false);
  fields.Read("texture", m.texture);
  for (const std::string& unknown : fields.UnreadFields())
    fields.Fail(unknown,
                "a member of a material (base, kind, color, lightness, secondaryColor, gloss, metallic, "
                "emission, texture)");
  return m;
}

}  // namespace vt
