// Copies physics components (box and capsule colliders, rigid bodies, hinge joints) from one hierarchy to
// another, matching objects by name.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace vt {

class BoxCollider;
class CapsuleCollider;
class Rigidbody;
class HingeJoint;

class CopyComponentsByGOName : public Component {
  VT_COMPONENT(CopyComponentsByGOName)
 public:
  Ref<GameObject> fromGO;  // root of the source hierarchy
  Ref<GameObject> toGO;    // root of the target hierarchy
  bool copyBoxColl = false;
  bool copyCapsuleColl = false;
  bool copyRigidbody = false;
  bool copyHingeJoint = false;

  // For every source object, adds copies of the chosen kinds to every target object of the same name.
  void CopyComponents();

  void ReadFields(FieldReader& fields) override;

 private:
  void CopyComponents(const std::string& name, const BoxCollider& source);
  void CopyComponents(const std::string& name, const CapsuleCollider& source);
  void CopyComponents(const std::string& name, const Rigidbody& source);
  void CopyComponents(const std::string& name, const HingeJoint& source);
  // The rigid body of the first target node named name; logs an error when no node has that name.
  Rigidbody* FindByName(const std::string& name);
  std::vector<GameObject*> TargetsNamed(const std::string& name) const;

  std::vector<Ref<GameObject>> allFromTr;
  std::vector<Ref<GameObject>> allToTr;
};

}  // namespace vt
