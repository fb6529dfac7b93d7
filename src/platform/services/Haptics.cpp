// The haptics entry point: tracing every pulse and choosing the current implementation.
#include "platform/services/Haptics.h"

#include "platform/runtime/EngineContext.h"
#include "platform/services/Trace.h"

namespace vt {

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

Haptics& Haptics::Current() { return EngineContext::Current().GetHaptics(); }

}  // namespace vt
