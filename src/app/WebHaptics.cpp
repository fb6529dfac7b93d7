// The browser's haptics: each pulse as a distinct vibration pattern.
#include "app/WebHaptics.h"

#include <emscripten.h>

#include "flow/GameManager.h"

namespace vt {
namespace {

// Browsers without a vibration motor (or without the call) leave it out silently.
// clang-format off
EM_JS(void, VibrateJs, (const char* pattern), {
  if (typeof navigator.vibrate !== "function") return;
  navigator.vibrate(JSON.parse(UTF8ToString(pattern)));
});
// clang-format on

}  // namespace

const char* WebHaptics::Pattern(HapticPulse pulse) {
  switch (pulse) {
    case HapticPulse::Light:
      return "[8]";
    case HapticPulse::Medium:
      return "[20]";
    case HapticPulse::Warning:
      return "[30,50,30]";
  }
  return "[8]";
}

void WebHaptics::Play(HapticPulse pulse) {
  auto* gm = GameManager::CachedInstance();
  if (gm && !gm->Progress.hapticOn) return;  // the player turned haptics off
  VibrateJs(Pattern(pulse));
}

}  // namespace vt
