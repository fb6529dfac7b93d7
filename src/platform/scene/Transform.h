// The placement node of a scene object: parent and children, local and world position, rotation and scale.
#pragma once

#include <string_view>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/scene/SceneVersion.h"

namespace vt {

class GameObject;
struct Mat4;

// Told of each change of a transform's pose in the interface (an interface rectangle's): it says whether
// the interface shows that change.
class PoseWatcher {
 public:
  virtual void PoseChanged() = 0;

 protected:
  ~PoseWatcher() = default;
};

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& Owner() const { return *owner_; }

  // Hierarchy. Children are kept in hierarchy order.
  Transform* Parent() const { return parent_; }
  const std::vector<Transform*>& Children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(i); }
  Transform* Find(std::string_view childName) const;  // direct child by name, or nullptr
  // Re-parents (nullptr = top level of the scene). With worldPositionStays the world pose is kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  bool IsChildOf(const Transform* ancestor) const;  // true for itself too
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);

  // Local pose (relative to the parent).
  Vec3 LocalPosition() const { return localPosition_; }
  // Every change of the pose counts in SceneVersion (in the interface's count only when the transform
  // is of the interface: see WatchPose); setting the pose it has is no change.
  void SetLocalPosition(Vec3 p) { Store(localPosition_, p); }
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q) { Store(localRotation_, q.Normalized()); }
  Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 e) { Store(localRotation_, Quat::Euler(e)); }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { Store(localScale_, s); }

  // World pose.
  Vec3 Position() const;
  void SetPosition(Vec3 world);
  Quat Rotation() const;
  void SetRotation(Quat world);
  Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
  Vec3 LossyScale() const;

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
  Mat4 LocalToWorldMatrix() const;
  Mat4 WorldToLocalMatrix() const;

  // An interface rectangle on this object hands its pose changes to watcher (nullptr: no longer); the
  // transforms above it, and above it wherever it moves, then count every pose change in the interface's
  // count too (the rectangle moves with them). Poses of the rest count outside the interface.
  void WatchPose(PoseWatcher* watcher);
  // Whether it holds an interface rectangle, on it or below it.
  bool InInterface() const { return watcher_ || aboveInterface_; }

 private:
  friend class Scene;
  void DetachFromParent();
  template <class T>
  void Store(T& field, const T& value) {
    if (field == value) return;
    field = value;
    if (watcher_)
      watcher_->PoseChanged();
    else if (aboveInterface_)
      SceneVersion::Bump();
    else
      SceneVersion::BumpOutsideInterface();
  }
  void MarkAboveInterface();  // this transform's parents hold the interface

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  PoseWatcher* watcher_ = nullptr;
  bool aboveInterface_ = false;  // holds an interface rectangle below it (once held, kept)
};

}  // namespace vt
