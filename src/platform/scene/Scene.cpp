// The component lifecycle: creation, enabling, first frame, updates, disabling and destruction.
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/scene/SceneVersion.h"

namespace vt {

// Carries components through their lifecycle and keeps the scene's lists consistent while hooks
// change them. Flags on each component record which hooks have run, and they are set before the
// hook is called, so a nested call does not repeat it. Destroyed objects and components are first
// marked dead, which makes every Ref to them read as null, and then parked in graveyards. Their
// memory is released at the end of the frame or with the scene, so code still running in them can
// return.
Scene::~Scene() {
  clearing_ = true;
  while (!roots_.empty()) DestroyImmediate(&roots_.back()->Owner());
  graveyard_.clear();
  componentGraveyard_.clear();
}

GameObject* Scene::CreateObject(std::string name, Transform* parent, bool awake) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* go = object.get();
  go->sceneSlot_ = objects_.size();
  // A child of a dormant object is dormant too, whatever the caller asked for.
  go->awake_ = awake && (!parent || parent->Owner().awake_);
  objects_.push_back(std::move(object));
  SceneVersion::Bump();
  if (parent) {
    go->transform_.parent_ = parent;
    parent->children_.push_back(&go->transform_);
  } else {
    roots_.push_back(&go->transform_);
  }
  return go;
}

void Scene::Awaken(GameObject& root) {
  // The whole subtree is marked awake before any hook runs, so a hook never meets a half-awake
  // tree.
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    go->awake_ = true;
    for (Transform* c : go->transform_.children_) stack.push_back(&c->Owner());
  }
  if (root.ActiveInHierarchy()) ActivateTree(root);
}

void Scene::OnComponentAdded(Component& c) {
  c.sceneSlot_ = components_.size();
  components_.push_back(&c);
  GameObject& go = c.Owner();
  // On a dormant or inactive object the component is only registered; ActivateTree runs its hooks
  // later.
  if (!go.awake_ || !go.ActiveInHierarchy()) return;
  c.created_ = true;
  c.OnCreate();
  if (c.Alive() && c.enabled_ && go.ActiveInHierarchy()) EnableComponent(c);
}

void Scene::EnableComponent(Component& c) {
  GameObject& go = c.Owner();
  if (!go.ActiveInHierarchy() || c.enableCalled_) return;
  if (!c.created_) {
    c.created_ = true;
    c.OnCreate();
    // OnCreate may have destroyed, disabled, deactivated or already enabled the component, so
    // everything is checked again.
    if (!c.Alive() || !c.enabled_ || !go.ActiveInHierarchy() || c.enableCalled_) return;
  }
  c.enableCalled_ = true;
  c.OnEnable();
  // Toggling a component before its start can queue it twice; RunStarts drops the repeat by its
  // started_ flag.
  if (!c.started_) pendingStart_.emplace_back(&c);
}

void Scene::DisableComponent(Component& c) {
  if (!c.enableCalled_) return;
  c.enableCalled_ = false;
  c.OnDisable();
  if (onComponentStopped) onComponentStopped(c);
}

void Scene::ActivateTree(GameObject& go) {
  if (!go.activeSelf_ || !go.awake_) return;
  Ref<GameObject> alive(&go);
  // Goes by index and rereads the size, because a hook may add components and reallocate the list.
  for (size_t i = 0; i < go.components_.size(); ++i) {
    if (!alive || !go.ActiveInHierarchy()) return;
    Component& c = *go.components_[i];
    if (!c.Alive()) continue;
    // OnCreate runs even for a disabled component; only OnEnable waits for the flag.
    if (!c.created_) {
      c.created_ = true;
      c.OnCreate();
    }
    if (c.Alive() && c.enabled_) EnableComponent(c);
  }
  // Hooks may add, move or destroy children, so the walk uses a copy of Refs, which read as null
  // for those destroyed meanwhile.
  std::vector<Ref<GameObject>> children;
  for (Transform* t : go.transform_.children_) children.emplace_back(&t->Owner());
  for (auto& child : children)
    if (child && alive && go.ActiveInHierarchy()) ActivateTree(*child);
}

void Scene::DeactivateTree(GameObject& go) {
  std::vector<Ref<GameObject>> children;
  for (Transform* t : go.transform_.children_) children.emplace_back(&t->Owner());
  // A child that is switched off itself was already inactive, so its subtree is skipped.
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (*it && (*it)->activeSelf_) DeactivateTree(**it);
  for (size_t i = go.components_.size(); i-- > 0;) {
    // OnDisable may remove components. If the list shrinks from 4 to 2 at index 3, index 2 is
    // skipped and the walk goes on at 1.
    if (i >= go.components_.size()) continue;
    Component& c = *go.components_[i];
    if (c.Alive()) DisableComponent(c);
    if (c.Alive() && onComponentStopped) onComponentStopped(c);
  }
}

void Scene::Destroy(GameObject* object) {
  // Queuing the same object twice is harmless: by the second turn its Ref reads as null, which
  // DestroyImmediate ignores.
  if (object && object->Alive()) destroyQueue_.emplace_back(object);
}

void Scene::Destroy(Component* component) {
  if (component && component->Alive()) componentDestroyQueue_.emplace_back(component);
}

void Scene::DestroyTree(GameObject& go) {
  // Children first, in reverse order; components in reverse order.
  std::vector<Ref<GameObject>> children;
  for (Transform* t : go.transform_.children_) children.emplace_back(&t->Owner());
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (*it) DestroyTree(**it);
  for (size_t i = go.components_.size(); i-- > 0;) {
    Component& c = *go.components_[i];
    if (!c.Alive()) continue;
    if (c.enableCalled_) {
      c.enableCalled_ = false;
      c.OnDisable();
    }
    if (onComponentStopped) onComponentStopped(c);
    if (c.created_) c.OnDestroy();
  }
}

void Scene::DestroyImmediate(GameObject* object) {
  if (!object || !object->Alive() || object->destroying_) return;
  std::vector<GameObject*> subtree;
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    subtree.push_back(go);
    for (Transform* c : go->transform_.children_) stack.push_back(&c->Owner());
  }
  DestroyTree(*object);
  for (GameObject* go : subtree) go->destroying_ = true;
  object->transform_.DetachFromParent();
  for (GameObject* go : subtree) {
    for (auto& c : go->components_) {
      if (c->Alive() && c->sceneSlot_ < components_.size() && components_[c->sceneSlot_] == c.get())
        components_[c->sceneSlot_] = nullptr;
      c->MarkDestroyed();
    }
    go->MarkDestroyed();
    size_t slot = go->sceneSlot_;
    std::unique_ptr<GameObject> owned = std::move(objects_[slot]);
    // The last object fills the gap, so removal needs no shifting. With 6 objects and slot 2, the
    // object from slot 5 moves to 2 and its sceneSlot_ becomes 2. The order of objects_ therefore
    // means nothing; hierarchy order comes from the roots and child lists.
    objects_[slot] = std::move(objects_.back());
    objects_.pop_back();
    if (slot < objects_.size()) objects_[slot]->sceneSlot_ = slot;
    graveyard_.push_back(std::move(owned));
  }
}

void Scene::DestroyImmediate(Component* component) {
  if (!component || !component->Alive()) return;
  GameObject& go = component->Owner();
  if (go.destroying_) return;
  if (component->enableCalled_) {
    component->enableCalled_ = false;
    component->OnDisable();
  }
  if (onComponentStopped) onComponentStopped(*component);
  if (component->created_) component->OnDestroy();
  SceneVersion::Bump();
  if (component->sceneSlot_ < components_.size() && components_[component->sceneSlot_] == component)
    components_[component->sceneSlot_] = nullptr;
  component->MarkDestroyed();
  auto it = std::find_if(go.components_.begin(), go.components_.end(),
                         [&](const std::unique_ptr<Component>& c) { return c.get() == component; });
  if (it != go.components_.end()) {
    // Ownership moves to the graveyard first, so the erase removes only an empty pointer and the
    // component's memory stays valid for callers.
    componentGraveyard_.push_back(std::move(*it));
    go.components_.erase(it);
  }
}

void Scene::RemoveRoot(Transform* t) {
  roots_.erase(std::remove(roots_.begin(), roots_.end(), t), roots_.end());
}

std::vector<GameObject*> Scene::AllObjects(bool includeInactive) const {
  std::vector<GameObject*> out;
  // The stack pops from its end, so roots and children are pushed in reverse to come out in
  // hierarchy order.
  std::vector<Transform*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    if (!includeInactive && !t->Owner().ActiveInHierarchy()) continue;
    out.push_back(&t->Owner());
    for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) stack.push_back(*it);
  }
  return out;
}

// Takes one name per level: "A/B" finds root A, then B among its children. The first match at a
// level is final, so with two siblings named A only the first one's children are searched. An
// empty path gives nullptr.
GameObject* Scene::FindByPath(std::string_view path) const {
  const std::vector<Transform*>* level = &roots_;
  GameObject* found = nullptr;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    found = nullptr;
    for (Transform* t : *level)
      if (t->Owner().Name() == name) {
        found = &t->Owner();
        break;
      }
    if (!found) return nullptr;
    level = &found->transform_.children_;
  }
  return found;
}

void Scene::RunStarts() {
  std::vector<Ref<Component>> pending;
  // Components enabled by an OnStart land in the fresh list and start next frame.
  pending.swap(pendingStart_);
  for (auto& ref : pending) {
    Component* c = ref.get();
    if (!c || c->started_) continue;
    // A component that is inactive or disabled now keeps its place in the queue and is tried again
    // each frame.
    if (!c->IsActiveAndEnabled()) {
      pendingStart_.push_back(ref);
      continue;
    }
    c->started_ = true;
    c->OnStart();
  }
}

void Scene::RunUpdates() {
  // The count is fixed up front, so components added by an Update are left out of this pass.
  // Indexing stays valid if the list reallocates, and destruction during the pass only leaves
  // nulls.
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->started_ && c->enableCalled_) c->Update();
  }
}

void Scene::RunLateUpdates() {
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    // A component disabled during Update has enableCalled_ cleared and gets no LateUpdate in the
    // same frame.
    if (c && c->started_ && c->enableCalled_) c->LateUpdate();
  }
}

void Scene::FlushDestroyed() {
  // Hooks may queue further destruction, so this repeats until both queues are empty.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<Ref<Component>> components;
    components.swap(componentDestroyQueue_);
    for (auto& c : components) DestroyImmediate(c.get());
    std::vector<Ref<GameObject>> objects;
    objects.swap(destroyQueue_);
    for (auto& o : objects) DestroyImmediate(o.get());
  }
  graveyard_.clear();
  componentGraveyard_.clear();
  // Compacts only when more than a quarter of the entries are null: with 40 entries, 10 nulls stay
  // and 11 trigger it. The order is kept, but every slot index must then be renumbered, since
  // DestroyImmediate finds entries by it.
  if (std::count(components_.begin(), components_.end(), nullptr) >
      static_cast<long>(components_.size() / 4)) {
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->sceneSlot_ = i;
  }
}

}  // namespace vt
