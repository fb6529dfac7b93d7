// Collider stripping for a hierarchy.
#include "util/ComponentDestroyerScript.h"

#include "platform/physics/Collider.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/scene/Scene.h"

namespace vt {

void ComponentDestroyerScript::ReadFields(FieldReader& fields) { fields.Read("myObject", myObject); }

void ComponentDestroyerScript::DestroyColliders() {
  GameObject* root = myObject.get();
  if (!root) return;
  // The full list is gathered before the first removal, so destroying colliders cannot disturb the
  // walk through the hierarchy.
  childColliders = root->GetComponentsInChildren<Collider>();
  Scene& scene = root->GetScene();
  for (Collider* c : childColliders) scene.DestroyImmediate(c);
  // These pointers now refer to destroyed colliders and must not outlive the call.
  childColliders.clear();
}

}  // namespace vt
