// Scene-object activation and component attachment.
#include "platform/scene/GameObject.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneVersion.h"

namespace vt {

// Switches objects on and off and attaches components, leaving the lifecycle hooks to the scene.
// An object counts as active only if it and all its ancestors are switched on.
GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->Parent())
    if (!t->Owner().activeSelf_) return false;
  return !destroying_;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || destroying_) return;
  // Under an inactive parent the flag is stored but no hooks run, since the effective state stays
  // inactive.
  bool parentActive = !transform_.Parent() || transform_.Parent()->Owner().ActiveInHierarchy();
  activeSelf_ = active;
  // The interface's graphics count their own enabling and disabling; the interface also watches what
  // holds its rectangles.
  if (transform_.InInterface())
    SceneVersion::Bump();
  else
    SceneVersion::BumpOutsideInterface();
  if (!awake_ || !parentActive) return;
  if (active)
    scene_->ActivateTree(*this);
  else
    scene_->DeactivateTree(*this);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->owner_ = this;
  // Owner and list entry are set before the scene is told, because OnCreate may run inside that
  // call and look for its siblings.
  components_.push_back(std::move(component));
  SceneVersion::Bump();
  scene_->OnComponentAdded(*c);
  return c;
}

}  // namespace vt
