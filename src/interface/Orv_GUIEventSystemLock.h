// The interface input lock: switches the interface event dispatcher off for a moment after a click.
#pragma once

#include <nlohmann/json_fwd.hpp>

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
  static Orv_GUIEventSystemLock* instance() { return instance_.get(); }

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
  static inline Ref<Orv_GUIEventSystemLock> instance_;
  Ref<EventSystem> es;
};

}  // namespace vt
