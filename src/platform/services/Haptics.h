// Haptic pulses: the interface the game calls, a recording implementation, and the current one.
#pragma once

#include <string_view>
#include <vector>

namespace vt {

enum class HapticPulse { Light, Medium, Warning };

// "light", "medium" or "warning", as the trace writes it.
std::string_view ToString(HapticPulse pulse);

class Haptics {
 public:
  virtual ~Haptics() = default;

  // Traces the pulse ({"kind": "haptic", "pulse": ...}) and plays it on this implementation.
  void Pulse(HapticPulse pulse);

  // The implementation of the current engine context (EngineSetup; a recording one by default).
  static Haptics& Current();

 protected:
  // What a back end does for a pulse (a vibration motor, the browser's vibration call).
  virtual void Play(HapticPulse pulse) = 0;
};

// Keeps every pulse in order: the stand-in for machines without a motor, and for tests.
class RecordingHaptics : public Haptics {
 public:
  const std::vector<HapticPulse>& Pulses() const { return pulses_; }
  void Clear() { pulses_.clear(); }

 protected:
  void Play(HapticPulse pulse) override { pulses_.push_back(pulse); }

 private:
  std::vector<HapticPulse> pulses_;
};

}  // namespace vt
