// What an action's started, performed and cancelled listeners receive.
#pragma once

#include <type_traits>

#include "platform/math/Vector.h"

namespace vt {

class InputAction;

enum class InputActionPhase { Disabled, Waiting, Started, Performed, Cancelled };

class InputCallbackContext {
 public:
  InputCallbackContext(InputAction& action, InputActionPhase phase, double time, double startTime,
                       float value, Vec2 vector)
      : action_(&action), phase_(phase), time_(time), startTime_(startTime), value_(value), vector_(vector) {}

  // The action; valid for the duration of the call.
  InputAction& Action() const { return *action_; }
  InputActionPhase Phase() const { return phase_; }
  double Time() const { return time_; }            // real time of the notification, seconds
  double StartTime() const { return startTime_; }  // real time the action started
  double Duration() const { return time_ - startTime_; }

  // The action's value at the notification: float for buttons, Vec2 for 2-vector actions.
  template <class T>
  T ReadValue() const {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vec2>, "input values are float or Vec2");
    if constexpr (std::is_same_v<T, float>)
      return value_;
    else
      return vector_;
  }

 private:
  InputAction* action_;
  InputActionPhase phase_;
  double time_, startTime_;
  float value_;
  Vec2 vector_;
};

}  // namespace vt
