// Removes every collider from an object's hierarchy on request.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace vt {

class Collider;

class ComponentDestroyerScript : public Component {
  VT_COMPONENT(ComponentDestroyerScript)
 public:
  Ref<GameObject> myObject;  // root of the hierarchy whose colliders go

  // Destroys at once the colliders of myObject and its active descendants.
  void DestroyColliders();

  void ReadFields(FieldReader& fields) override;

 private:
  std::vector<Collider*> childColliders;  // valid within DestroyColliders only
};

}  // namespace vt
