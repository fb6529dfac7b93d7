// The tap interaction: a press past the press point that ends within the duration performs; a press that
// lasts the duration is cancelled at that moment, and its later release does nothing.
#pragma once

#include "platform/input/InputParameters.h"

namespace vt {

class TapInteraction {
 public:
  static constexpr double kDefaultDuration = 0.2;
  static constexpr float kDefaultPressPoint = 0.5f;
  // Frame times are sums of steps; differences below this count as equal so 6 x 1/60 s reaches 0.1 s.
  static constexpr double kTimeTolerance = 1e-9;

  enum class Event { None, Started, Performed, Cancelled };

  TapInteraction() = default;
  TapInteraction(double duration, float pressPoint) : duration_(duration), pressPoint_(pressPoint) {}
  // From "Tap(duration=0.1,pressPoint=0.1)"; omitted parameters take the defaults. Throws
  // InputParameterError for unknown parameters or values out of range.
  static TapInteraction FromParameters(const InputNameAndParameters& item);

  double Duration() const { return duration_; }
  float PressPoint() const { return pressPoint_; }
  bool Started() const { return started_; }
  double StartTime() const { return startTime_; }

  // The control passed the press point.
  Event Press(double time);
  // The control fell back below the press point.
  Event Release(double time);
  // Time passed with no change of the control; call before Press/Release of the same moment.
  Event Tick(double time);
  // Forgets a press in progress (the action was disabled).
  void Reset();

 private:
  double duration_ = kDefaultDuration;
  float pressPoint_ = kDefaultPressPoint;
  bool started_ = false;
  bool awaitingRelease_ = false;  // timed out; the press must end before another tap can start
  double startTime_ = 0;
};

}  // namespace vt
