// The sound clip lists by index.
#include "flow/AudioConfiguration.h"

namespace vt {

// Keeps the clip lists in a fixed array and lends them out by pointer, so a list is valid only
// while this configuration stays loaded.
VT_REGISTER_CONFIGURATION(AudioConfiguration)

const std::vector<AudioClip>* AudioConfiguration::GetSoundArray(int soundIndex) const {
  if (soundIndex < 0 || soundIndex >= kArrays) return nullptr;
  return &clipsArrays[soundIndex];
}

void AudioConfiguration::ReadFields(FieldReader& fields) {
  for (int i = 0; i < kArrays; ++i) fields.Read("_clipsArray_" + std::to_string(i), clipsArrays[i]);
}

}  // namespace vt
