// The haptics entry point: tracing every pulse and choosing the current implementation.
#include "platform/services/Haptics.h"

#include "platform/services/Trace.h"

namespace vt {

namespace {

// A pulse is traced by name and then played by the object it was called on; Current falls back to
// a shared recording implementation while this pointer is null.
Haptics* current = nullptr;

RecordingHaptics& DefaultHaptics() {
  static RecordingHaptics recording;
  return recording;
}

}  // namespace

std::string_view ToString(HapticPulse pulse) {
  switch (pulse) {
    case HapticPulse::Light:
      return "light";
    case HapticPulse::Medium:
      return "medium";
    case HapticPulse::Warning:
      return "warning";
  }
  // Reached only by a value outside the enumerators.
  return "light";
}

void Haptics::Pulse(HapticPulse pulse) {
  Trace::Emit("haptic", {{"pulse", ToString(pulse)}});
  Play(pulse);
}

Haptics& Haptics::Current() { return current ? *current : DefaultHaptics(); }

void Haptics::SetCurrent(Haptics* haptics) { current = haptics; }

}  // namespace vt
