// Delayed actions run as routines owned by a component: they die with the component's object.
#pragma once

#include <functional>

#include "platform/routine/Routine.h"

namespace vt {

class Component;

class ComponentExtensions {
 public:
  // Calls theDelegate once after time seconds of game time, unless me's object is destroyed or
  // deactivated first. Returns the routine's handle.
  static RoutineHandle Invoke(Component& me, std::function<void()> theDelegate, float time);
  // The routine Invoke starts on me.
  static Routine ExecuteAfterTime(std::function<void()> theDelegate, float delay);
};

}  // namespace vt
