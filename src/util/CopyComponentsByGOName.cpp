// Physics component copying between hierarchies, matched by object name.
#include "util/CopyComponentsByGOName.h"

#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"

namespace vt {

namespace {

// The root and its active descendants, depth first (nothing when the root itself is inactive).
void CollectActive(GameObject& go, std::vector<Ref<GameObject>>& out) {
  // An inactive object ends the descent, so its whole subtree is left out too.
  if (!go.ActiveInHierarchy()) return;
  // A parent goes in before its children; this order decides which of several namesakes FindByName
  // meets first.
  out.emplace_back(&go);
  for (Transform* child : go.GetTransform().Children()) CollectActive(child->Owner(), out);
}

}  // namespace

void CopyComponentsByGOName::ReadFields(FieldReader& fields) {
  fields.Read("fromGO", fromGO);
  fields.Read("toGO", toGO);
  fields.Read("copyBoxColl", copyBoxColl);
  fields.Read("copyCapsuleColl", copyCapsuleColl);
  fields.Read("copyRigidbody", copyRigidbody);
  fields.Read("copyHingeJoint", copyHingeJoint);
}

void CopyComponentsByGOName::CopyComponents() {
  // Both lists are rebuilt on each call; leftovers would make a target appear twice and receive
  // every copy twice.
  allFromTr.clear();
  allToTr.clear();
  // An unset root leaves its list empty, so nothing is copied, yet the closing message is still
  // logged.
  if (GameObject* from = fromGO.get()) CollectActive(*from, allFromTr);
  if (GameObject* to = toGO.get()) CollectActive(*to, allToTr);

  // Copying adds components to the targets, so walk a snapshot of the sources.
  std::vector<Ref<GameObject>> sources = allFromTr;
  for (const Ref<GameObject>& node : sources) {
    GameObject* go = node.get();
    if (!go) continue;
    const std::string& name = go->Name();
    if (copyBoxColl)
      if (auto* c = go->GetComponent<BoxCollider>()) CopyComponents(name, *c);
    if (copyCapsuleColl)
      if (auto* c = go->GetComponent<CapsuleCollider>()) CopyComponents(name, *c);
    if (copyRigidbody)
      if (auto* c = go->GetComponent<Rigidbody>()) CopyComponents(name, *c);
    if (copyHingeJoint)
      if (auto* c = go->GetComponent<HingeJoint>()) CopyComponents(name, *c);
  }
  Log::Info("Copy done!");
}

// Names must match exactly, and duplicates multiply: with two sources and three targets called
// Arm, each source gets all three targets, so every target receives two copies. No match gives an
// empty list, and the copy is skipped silently.
std::vector<GameObject*> CopyComponentsByGOName::TargetsNamed(const std::string& name) const {
  std::vector<GameObject*> out;
  for (const Ref<GameObject>& node : allToTr)
    if (GameObject* go = node.get(); go && go->Name() == name) out.push_back(go);
  return out;
}

void CopyComponentsByGOName::CopyComponents(const std::string& name, const BoxCollider& source) {
  for (GameObject* target : TargetsNamed(name)) {
    auto* c = target->AddComponent<BoxCollider>();
    // Only size and center are carried over; other settings stay as AddComponent leaves them.
    c->size = source.size;
    c->center = source.center;
  }
}

void CopyComponentsByGOName::CopyComponents(const std::string& name, const CapsuleCollider& source) {
  for (GameObject* target : TargetsNamed(name)) {
    auto* c = target->AddComponent<CapsuleCollider>();
    c->radius = source.radius;
    c->center = source.center;
    c->height = source.height;
    c->direction = source.direction;
  }
}

void CopyComponentsByGOName::CopyComponents(const std::string& name, const Rigidbody& source) {
  for (GameObject* target : TargetsNamed(name)) {
    auto* c = target->AddComponent<Rigidbody>();
    // The kinematic flag is the only body setting copied.
    c->isKinematic = source.isKinematic;
  }
}

void CopyComponentsByGOName::CopyComponents(const std::string& name, const HingeJoint& source) {
  // A joint without a connected body has no name to look for; it is copied attached to the world.
  Rigidbody* sourceBody = source.connectedBody.get();
  for (GameObject* target : TargetsNamed(name)) {
    // The connected body is looked up by name among the targets, so the new joint binds inside the
    // target hierarchy and not to the source's body. The lookup runs once per target, so a missing
    // name is logged for each.
    Rigidbody* body = sourceBody ? FindByName(sourceBody->Owner().Name()) : nullptr;
    auto* c = target->AddComponent<HingeJoint>();
    c->connectedBody = Ref<Rigidbody>(body);
    // The connected anchor is left to the physics engine and not copied from the source.
    c->autoConfigureConnectedAnchor = true;
    c->axis = source.axis;
    c->useLimits = source.useLimits;
    c->limits = source.limits;
  }
}

Rigidbody* CopyComponentsByGOName::FindByName(const std::string& name) {
  // The first namesake settles the search: if it has no rigid body the result is null, with no
  // error logged and no later namesake tried.
  for (const Ref<GameObject>& node : allToTr)
    if (GameObject* go = node.get(); go && go->Name() == name) return go->GetComponent<Rigidbody>();
  Log::Error("FindByName: Rigidbody " + name + " not found");
  return nullptr;
}

}  // namespace vt
