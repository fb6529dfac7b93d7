// What the renderer draws for a 3D object: a mesh by name and its materials, one per sub-mesh.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace vt {

struct Material;

// Final: the renderer finds it among an object's components by its exact type.
class MeshRenderer final : public Component {
  VT_COMPONENT(MeshRenderer)
 public:
  // The name of a mesh document; the renderer builds or loads it (an empty name draws nothing).
  std::string mesh;
  bool castShadows = true;

  // Materials are owned by the resources and live as long as they do; entries may be null (not drawn).
  const std::vector<const Material*>& Materials() const { return materials_; }
  void SetMaterials(std::vector<const Material*> materials) { materials_ = std::move(materials); }
  // The first material, or null when there is none.
  const Material* GetMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
  // Replaces the first material (adds one to an empty list).
  void SetMaterial(const Material* material);

  // Drawn while enabled on an active object.
  bool Visible() const { return IsActiveAndEnabled(); }

  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  std::vector<const Material*> materials_;
};

}  // namespace vt
