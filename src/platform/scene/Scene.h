// The scene: owns every scene object, runs the component lifecycle and carries out destruction.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"

namespace vt {

class Scene {
 public:
  Scene() = default;
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Creates an empty active object under parent (nullptr: top level), at the parent's origin.
  // With awake false the object (and what is later added below it) stays dormant, running no hooks,
  // until Awaken is called on its root: templates are assembled that way.
  GameObject* CreateObject(std::string name, Transform* parent = nullptr, bool awake = true);
  void Awaken(GameObject& root);

  // Destruction takes effect at the end of the frame; DestroyImmediate within the call.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  void DestroyImmediate(GameObject* object);
  void DestroyImmediate(Component* component);

  const std::vector<Transform*>& Roots() const { return roots_; }
  // Every live object, depth first in hierarchy order.
  std::vector<GameObject*> AllObjects(bool includeInactive = true) const;
  GameObject* FindByPath(std::string_view path) const;  // names from the root joined by '/'

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Transform* root : roots_)
      if (auto* c = root->Owner().GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
  }

  // Frame phases, called by the runtime in its frame order.
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void FlushDestroyed();  // end-of-frame destruction and release of memory

  size_t ObjectCount() const { return objects_.size(); }

  // Called for each component whose routines must stop (its object is deactivated or destroyed).
  std::function<void(Component&)> onComponentStopped;

 private:
  friend class GameObject;
  friend class Transform;
  friend class Component;

  void OnComponentAdded(Component& c);
  void ActivateTree(GameObject& go);    // run OnCreate/OnEnable where the object is active
  void DeactivateTree(GameObject& go);  // run OnDisable, children first
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void DestroyTree(GameObject& go);
  void RemoveRoot(Transform* t);

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Transform*> roots_;
  std::vector<Component*> components_;  // every live component, in creation order (null after destroy)
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  bool clearing_ = false;
};

}  // namespace vt
