// What a test hands the current engine context for a while: a data folder, haptics, analytics or sound.
// Each setter replaces what the last call gave (null: back to what the context had); everything comes back
// when the object goes, so declare it after what it is given.
#pragma once

#include <optional>

#include "platform/audio/Audio.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/EngineContext.h"
#include "platform/services/Analytics.h"
#include "platform/services/Haptics.h"

namespace vt::test {

class Uses {
 public:
  void Data(Resources* resources) { Set(resources_, resources); }
  void Haptics(vt::Haptics* haptics) { Set(haptics_, haptics); }
  void Analytics(vt::Analytics* analytics) { Set(analytics_, analytics); }
  void Audio(vt::Audio* audio) { Set(audio_, audio); }

 private:
  template <class T>
  static void Set(std::optional<EngineContext::Using<T>>& slot, T* value) {
    slot.reset();
    if (value) slot.emplace(*value);
  }

  // Restored in the reverse order of declaration, each to what the context had.
  std::optional<EngineContext::Using<Resources>> resources_;
  std::optional<EngineContext::Using<vt::Haptics>> haptics_;
  std::optional<EngineContext::Using<vt::Analytics>> analytics_;
  std::optional<EngineContext::Using<vt::Audio>> audio_;
};

}  // namespace vt::test
