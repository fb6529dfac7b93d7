// World-pose arithmetic and re-parenting of the placement node.
#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/math/Matrix4.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace vt {
namespace {
// The local pose is the only pose stored: world values are worked out on each call by walking up
// the parents, so moving a parent needs no update below it. World setters convert their value into
// the parent's space and hand it to Store, which ignores equal values and reports real changes.
// Each link has two ends, parent_ and an entry in the parent's children or the scene's roots, and
// re-parenting changes both. Dividing by a zero scale gives 0 on that axis instead of infinity.
float SafeDivide(float a, float b) { return b == 0 ? 0 : a / b; }
Vec3 Divide(Vec3 a, Vec3 b) { return {SafeDivide(a.x, b.x), SafeDivide(a.y, b.y), SafeDivide(a.z, b.z)}; }
}  // namespace

Transform* Transform::Find(std::string_view childName) const {
  for (Transform* c : children_)
    if (c->Owner().Name() == childName) return c;
  return nullptr;
}

Vec3 Transform::Position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
  Store(localPosition_, parent_ ? parent_->InverseTransformPoint(world) : world);
}

Quat Transform::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(Quat world) {
  // Solves parent * local = world for the local rotation, hence the inverse on the left; swapping
  // the factors would give another rotation.
  Store(localRotation_, (parent_ ? parent_->Rotation().Inverse() * world : world).Normalized());
}

Vec3 Transform::LossyScale() const {
  return parent_ ? Scale(parent_->LossyScale(), localScale_) : localScale_;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  return Position() + Rotation() * Scale(LossyScale(), local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  // Undoes TransformPoint in reverse order: position, rotation, then scale. At x = 10 with scale 2
  // and no rotation, world x 14 gives (14 - 10) / 2 = 2.
  return Divide(Rotation().Inverse() * (world - Position()), LossyScale());
}

Mat4 Transform::LocalToWorldMatrix() const {
  Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->LocalToWorldMatrix() * local : local;
}

Mat4 Transform::WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : owner_->GetScene().Roots();
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : owner_->GetScene().roots_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // Clamped after the erase, so the size counts only the others: among four siblings, index 9
  // becomes 3, the last place.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
  SceneVersion::Bump();
}

void Transform::DetachFromParent() {
  SceneVersion::Bump();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
  } else {
    owner_->GetScene().RemoveRoot(this);
  }
}

void Transform::WatchPose(PoseWatcher* watcher) {
  watcher_ = watcher;
  if (watcher) MarkAboveInterface();
}

void Transform::MarkAboveInterface() {
  // May stop at the first marked ancestor, because marking runs on to the top and SetParent
  // repeats it after a move.
  for (Transform* t = parent_; t && !t->aboveInterface_; t = t->parent_) t->aboveInterface_ = true;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) return;  // would make a cycle
  Scene& scene = owner_->GetScene();
  bool wasActive = owner_->ActiveInHierarchy();
  // The world pose must be read before detaching, as it depends on the old parent.
  Vec3 worldPosition = Position();
  Quat worldRotation = Rotation();
  Vec3 worldScale = LossyScale();

  DetachFromParent();
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(this);
  } else {
    scene.roots_.push_back(this);
  }
  if (watcher_ || aboveInterface_) MarkAboveInterface();
  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    // With a world scale of 6 under a parent of scale 2, the local scale becomes 3.
    Store(localScale_, parent ? Divide(worldScale, parent->LossyScale()) : worldScale);
  }

  bool isActive = owner_->ActiveInHierarchy();
  // Only a change of the effective state counts: moving between two active parents activates
  // nothing again.
  if (owner_->awake_ && wasActive != isActive) {
    if (isActive)
      scene.ActivateTree(*owner_);
    else
      scene.DeactivateTree(*owner_);
  }
}

}  // namespace vt
