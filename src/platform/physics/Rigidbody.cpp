// The rigid body's fields.
#include "platform/physics/Rigidbody.h"

#include <nlohmann/json.hpp>

#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"

namespace vt {

// Carries the same three settings from JSON into the component and back, under the same names.
void Rigidbody::ReadFields(FieldReader& fields) {
  fields.Read("isKinematic", isKinematic);
  fields.Read("useGravity", useGravity);
  fields.Read("mass", mass);
  // Negated so that NaN fails as well as 0 and negatives.
  if (!(mass > 0)) fields.Fail("mass", "a mass above 0");
}

void Rigidbody::DumpFields(nlohmann::json& out) const {
  out["isKinematic"] = isKinematic;
  out["useGravity"] = useGravity;
  out["mass"] = mass;
}

}  // namespace vt
