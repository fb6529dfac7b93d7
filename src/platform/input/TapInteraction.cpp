// The tap interaction: press, then release within the duration; cancelled when the press lasts too long.
#include "platform/input/TapInteraction.h"

namespace vt {

TapInteraction TapInteraction::FromParameters(const InputNameAndParameters& item) {
  TapInteraction tap;
  for (const InputParameter& p : item.parameters) {
    std::optional<double> number = ParseInputNumber(p.value);
    if (p.name == "duration") {
      // The missing number is tested first because reading an empty optional is undefined.
      if (!number || *number <= 0) throw InputParameterError("a positive number of seconds for Tap duration");
      tap.duration_ = *number;
    } else if (p.name == "pressPoint") {
      if (!number || *number <= 0 || *number > 1)
        throw InputParameterError("a number in (0, 1] for Tap pressPoint");
      tap.pressPoint_ = static_cast<float>(*number);
    } else {
      throw InputParameterError("Tap parameters duration and pressPoint (found \"" + p.name + "\")");
    }
  }
  return tap;
}

TapInteraction::Event TapInteraction::Press(double time) {
  // A repeated press does not restart the timing, and after a timeout presses are ignored until
  // Release has been called.
  if (started_ || awaitingRelease_) return Event::None;
  started_ = true;
  startTime_ = time;
  return Event::Started;
}

TapInteraction::Event TapInteraction::Release(double time) {
  // Cleared even when no tap is running: the release of a timed-out press reports None but allows
  // the next tap.
  awaitingRelease_ = false;
  if (!started_) return Event::None;
  started_ = false;
  // Uses the same limit as Tick: with a duration of 0.1, a release after 0.05 performs and one
  // after 0.1 cancels.
  return time - startTime_ < duration_ - kTimeTolerance ? Event::Performed : Event::Cancelled;
}

TapInteraction::Event TapInteraction::Tick(double time) {
  if (!started_ || time - startTime_ < duration_ - kTimeTolerance) return Event::None;
  started_ = false;
  // The control is still held at this point, so the press must be remembered as spent.
  awaitingRelease_ = true;
  return Event::Cancelled;
}

void TapInteraction::Reset() {
  started_ = false;
  awaitingRelease_ = false;
}

}  // namespace vt
