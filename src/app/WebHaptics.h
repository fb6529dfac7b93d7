// Haptic pulses in the browser: navigator.vibrate with a short pattern for each pulse, while the player's
// record has haptics on and where the browser can vibrate.
#pragma once

#include "platform/services/Haptics.h"

namespace vt {

class WebHaptics : public Haptics {
 public:
  // The vibration pattern of a pulse, in milliseconds on, off, on...
  static const char* Pattern(HapticPulse pulse);

 protected:
  void Play(HapticPulse pulse) override;
};

}  // namespace vt
