// Children of a scene object: listing them and destroying them at the end of the frame or at once.
#include "util/TransformExtensions.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace vt {

std::vector<Transform*> Orv_GetFirstLevelChildren(Transform& parent, bool includeInactive) {
  // The descendants the engine lists (inactive ones only on request) whose parent is parent: the
  // direct children, each taken when it is active in the hierarchy or inactive ones are asked for.
  std::vector<Transform*> out;
  for (Transform* child : parent.Children())
    if (includeInactive || child->Owner().ActiveInHierarchy()) out.push_back(child);
  return out;
}

Transform& Orv_DestroyAllChildren(Transform& transform) {
  Scene& scene = transform.Owner().GetScene();
  std::vector<Transform*> children = transform.Children();  // a copy: destruction is queued anyway
  for (Transform* child : children) scene.Destroy(&child->Owner());
  return transform;
}

Transform& Orv_DestroyImmediateAllChildren(Transform& transform) {
  Scene& scene = transform.Owner().GetScene();
  std::vector<Ref<GameObject>> children;
  for (Transform* child : Orv_GetFirstLevelChildren(transform, true)) children.emplace_back(&child->Owner());
  for (Ref<GameObject>& child : children)
    if (GameObject* go = child.get()) scene.DestroyImmediate(go);
  return transform;
}

}  // namespace vt
