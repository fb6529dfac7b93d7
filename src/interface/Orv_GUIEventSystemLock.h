// The interface input lock: switches the interface event dispatcher off for a moment after a click.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/runtime/EngineContext.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace vt {

class EventSystem;

class Orv_GUIEventSystemLock : public Component {
  VT_COMPONENT(Orv_GUIEventSystemLock)
 public:
  float lockTimer = 0.2f;  // seconds of game time a timed lock lasts
  bool locked = false;     // the dispatcher is off because of this lock

  // The one live lock, or none.
  static Orv_GUIEventSystemLock* instance() { return EngineContext::Exists() ? Live().get() : nullptr; }

  // Interface input off for lockTimer seconds, unless already locked (a running lock is not extended).
  void LockForTime();
  // Interface input on.
  void Unlock();
  // Interface input off with no timer.
  void Lock();

  void OnCreate() override;
  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  struct LiveLock {
    Ref<Orv_GUIEventSystemLock> lock;
  };
  // Kept in the engine context, as every scene-wide cache.
  static Ref<Orv_GUIEventSystemLock>& Live() { return EngineContext::Current().Part<LiveLock>().lock; }
  Ref<EventSystem> es;
};

}  // namespace vt
