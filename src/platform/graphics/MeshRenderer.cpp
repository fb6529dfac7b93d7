// The mesh renderer's fields.
#include "platform/graphics/MeshRenderer.h"

#include <nlohmann/json.hpp>

#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/resources/FieldReaderTemplates.h"
#include "platform/resources/Material.h"

namespace vt {

// Holds a renderer's mesh name and its list of unowned material pointers, replaces just the first
// slot so the other sub-meshes keep theirs, and dumps both as names.
void MeshRenderer::SetMaterial(const Material* material) {
  if (materials_.empty())
    materials_.push_back(material);
  else
    materials_.front() = material;
}

void MeshRenderer::ReadFields(FieldReader& fields) {
  fields.Read("mesh", mesh);
  fields.Read("materials", materials_);
  fields.Read("castShadows", castShadows);
}

void MeshRenderer::DumpFields(nlohmann::json& out) const {
  out["mesh"] = mesh;
  nlohmann::json names = nlohmann::json::array();
  // A null entry is written as JSON null, not skipped, so positions still match the sub-meshes.
  for (const Material* m : materials_) names.push_back(m ? nlohmann::json(m->name) : nlohmann::json());
  out["materials"] = std::move(names);
}

}  // namespace vt
