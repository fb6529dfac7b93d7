// The single interface input lock and its timed unlock.
#include "interface/Orv_GUIEventSystemLock.h"

#include <nlohmann/json.hpp>

#include "interface/ScreenHook.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/EventSystem.h"

namespace vt {

void Orv_GUIEventSystemLock::ReadFields(FieldReader& fields) { fields.Read("lockTimer", lockTimer); }

void Orv_GUIEventSystemLock::DumpFields(nlohmann::json& out) const {
  out["lockTimer"] = lockTimer;
  out["locked"] = locked;
}

void Orv_GUIEventSystemLock::OnCreate() {
  if (!Live()) {
    Live() = Ref<Orv_GUIEventSystemLock>(this);
  } else {
    Owner().GetScene().Destroy(&Owner());  // only the first lock lives
  }
  es = Ref<EventSystem>(Owner().GetComponent<EventSystem>());
}

void Orv_GUIEventSystemLock::LockForTime() {
  if (locked) return;
  Lock();
  // The timer is not tied to this lock: an Unlock in between leaves it pending, and it then ends any
  // lock taken before it fires.
  Invoke([this] { Unlock(); }, lockTimer);
}

void Orv_GUIEventSystemLock::Unlock() {
  locked = false;
  if (EventSystem* e = es.get()) e->SetEnabled(true);
}

void Orv_GUIEventSystemLock::Lock() {
  locked = true;
  if (EventSystem* e = es.get()) e->SetEnabled(false);
}

}  // namespace vt
