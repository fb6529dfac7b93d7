// A scene object: name, tag, active flag, its transform and its components.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace vt {

// Holds a scene object's own state and answers component lookups on it, its ancestors and its
// descendants. The object owns its components, while the scene owns the object and drives its
// flags during activation and destruction. Lookups match by dynamic_cast, so a base class or
// interface finds derived components, and destroyed components are passed over.
class Scene;

class GameObject : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  Scene& GetScene() const { return *scene_; }
  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);
  bool Destroying() const { return destroying_; }

  // Adds a component; on an awake, active object its OnCreate and OnEnable run at once.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component* AddComponent(std::unique_ptr<Component> component);

  // Adding or removing a component can invalidate iterators into this list, so loops that run
  // hooks should go by index.
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && t->Alive()) return t;
    return nullptr;
  }
  // This object, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    // Activity is not checked here, so a component on an inactive ancestor is found too.
    for (const Transform* t = &transform_; t; t = t->Parent())
      if (auto* c = t->Owner().GetComponent<T>()) return c;
    return nullptr;
  }
  // This object and its descendants, depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    // Gathers every match in the subtree before taking the first, so the cost grows with the
    // subtree.
    auto all = GetComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(*this, includeInactive, out);
    return out;
  }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;

  template <class T>
  static void CollectInChildren(const GameObject& go, bool includeInactive, std::vector<T*>& out) {
    // Stops at an inactive object, since everything below it is inactive as well. Only the
    // object's activity counts: disabled components are still collected.
    if (!includeInactive && !go.ActiveInHierarchy()) return;
    for (auto& c : go.components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && t->Alive()) out.push_back(t);
    for (Transform* child : go.transform_.Children())
      CollectInChildren<T>(child->Owner(), includeInactive, out);
  }

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  // This object's own switch; ActiveInHierarchy() combines it with the ancestors' switches.
  bool activeSelf_ = true;
  bool awake_ = true;  // false while a template instance is being assembled
  // Once set, the object reads as inactive and SetActive does nothing.
  bool destroying_ = false;
  size_t sceneSlot_ = 0;  // index in the scene's object list
  // Held by value, so the pointers that the scene and other transforms keep to it last as long as
  // the object. Declared before components_, so it is destroyed after them.
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace vt
