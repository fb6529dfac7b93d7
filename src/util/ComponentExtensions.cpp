// The delayed-action routine.
#include "util/ComponentExtensions.h"

#include "platform/scene/Component.h"

namespace vt {

// Runs a delegate later through a coroutine that the component starts and owns.
RoutineHandle ComponentExtensions::Invoke(Component& me, std::function<void()> theDelegate, float time) {
  return me.StartRoutine(ExecuteAfterTime(std::move(theDelegate), time));
}

// By-value parameters live in the coroutine's frame, so the delegate survives the wait.
Routine ComponentExtensions::ExecuteAfterTime(std::function<void()> theDelegate, float delay) {
  co_await WaitForSeconds(delay);
  if (theDelegate) theDelegate();
}

}  // namespace vt
