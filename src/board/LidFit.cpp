// Turns the lid's world offset into its body's local position.
#include "board/LidFit.h"

#include <nlohmann/json.hpp>

#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"

namespace vt {

void LidFit::ReadFields(FieldReader& fields) {
  fields.Read("body", body);
  fields.Read("worldOffset", worldOffset);
}

void LidFit::DumpFields(nlohmann::json&) const {}

void LidFit::Fit() {
  if (!body || &body->GetTransform() == &GetTransform()) return;
  Transform& t = body->GetTransform();
  t.SetPosition(GetTransform().Position() + worldOffset);
}

}  // namespace vt
