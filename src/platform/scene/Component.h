// Base of every component: belongs to one scene object, has an enabled flag and the lifecycle hooks.
#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "platform/scene/Object.h"

namespace vt {

class GameObject;
class Transform;
class FieldReader;
class Routine;
class RoutineHandle;

// Declares the type name of a component class (used by templates, the registry and the scene dump).
#define VT_COMPONENT(Type)                             \
 public:                                               \
  static constexpr std::string_view kTypeName = #Type; \
  std::string_view TypeName() const override { return kTypeName; }

class Component : public Object {
 public:
  ~Component() override;

  virtual std::string_view TypeName() const = 0;

  GameObject& Owner() const { return *owner_; }
  Transform& GetTransform() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  // Routines owned by this component: the first step runs inside the call; they stop when this
  // component's object is destroyed or deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopAllRoutines();
  // Runs action after delay seconds of game time (or real time) unless this component is destroyed first.
  void Invoke(std::function<void()> action, float delay, bool realTime = false);

  // Lifecycle, in this order: OnCreate when the object first becomes active; OnEnable whenever the
  // component becomes active and enabled; OnStart once, before the first Update; Update and LateUpdate
  // every frame; OnDisable whenever it stops being active and enabled; OnDestroy when it is destroyed.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Template fields (see resources/FieldReader.h) and the scene dump.
  virtual void ReadFields([[maybe_unused]] FieldReader& fields) {}
  virtual void DumpFields([[maybe_unused]] nlohmann::json& out) const {}

  bool Created() const { return created_; }
  bool Started() const { return started_; }

 private:
  friend class GameObject;
  friend class Scene;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool enableCalled_ = false;
  bool started_ = false;
  size_t sceneSlot_ = 0;  // index in the scene's component list
};

}  // namespace vt
