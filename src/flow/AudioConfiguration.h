// Twenty lists of sound clips by index: the clips of each of the game's sounds (GameFeedback's GameSound).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "flow/Configuration.h"

namespace vt {

// A sound clip by the name of its sound document.
using AudioClip = std::string;

class AudioConfiguration : public Configuration {
  VT_CONFIGURATION(AudioConfiguration)
 public:
  static constexpr int kArrays = 20;
  // _clipsArray_0 ... _clipsArray_19, read from the fields of those names.
  std::array<std::vector<AudioClip>, kArrays> clipsArrays;

  static AudioConfiguration* instance() { return Cached(CacheOf<AudioConfiguration>()); }
  static void instance(AudioConfiguration* value) {
    CacheOf<AudioConfiguration>() = Ref<AudioConfiguration>(value);
  }

  // _clipsArray_<soundIndex> for 0 to 19; none for any other index.
  const std::vector<AudioClip>* GetSoundArray(int soundIndex) const;

  void ReadFields(FieldReader& fields) override;
};

}  // namespace vt
