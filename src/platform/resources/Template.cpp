// Templates and instancing them into the running scene.
#include "platform/resources/Template.h"

#include <nlohmann/json.hpp>

#include "platform/core/DataError.h"
#include "platform/resources/Assembly.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/Scene.h"

namespace vt {

Template::Template(std::string name, std::string file, const nlohmann::json& document, Resources& resources)
    : name_(std::move(name)), file_(std::move(file)), resources_(&resources) {
  // Refused here, before root_ is filled, because only child entries may be instances.
  if (document.is_object() && document.contains("template"))
    throw DataError(file_, "/template",
                    "the root object of the template itself (a template's root is no instance)");
  root_ = ObjectEntry::Parse(document, file_, "", resources);
}

GameObject* Instantiate(const Template& tmpl, Transform* parent, std::optional<Vec3> worldPosition,
                        std::optional<Quat> worldRotation) {
  // Without a parent, a Runtime must be current, since its scene receives the root.
  Scene& scene = parent ? parent->Owner().GetScene() : Runtime::Current().GetScene();
  Assembly assembly(scene, tmpl.GetResources());
  GameObject* root = assembly.BuildTemplate(tmpl, parent);
  assembly.ReadAllFields();
  // Posed while still dormant, so component code run by Awaken sees the final pose. Given only a
  // position, the root keeps the template's rotation.
  if (worldPosition) root->GetTransform().SetPosition(*worldPosition);
  if (worldRotation) root->GetTransform().SetRotation(*worldRotation);
  assembly.Release();
  // Component code run by Awaken may destroy the new root; the Ref then yields null, so callers
  // can get nullptr back.
  Ref<GameObject> alive(root);
  scene.Awaken(*root);
  return alive.get();
}

GameObject* Instantiate(const Template& tmpl) { return Instantiate(tmpl, nullptr); }

}  // namespace vt
