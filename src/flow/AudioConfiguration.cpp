// The sound clip lists by index; every clip named is read when the configuration is, so a missing or
// broken sound file stops the game's start with its place.
#include "flow/AudioConfiguration.h"

#include "platform/audio/Audio.h"
#include "platform/core/DataError.h"
#include "platform/resources/FieldReaderTemplates.h"

namespace vt {

const std::vector<AudioClip>* AudioConfiguration::GetSoundArray(int soundIndex) const {
  if (soundIndex < 0 || soundIndex >= kArrays) return nullptr;
  return &clipsArrays[soundIndex];
}

void AudioConfiguration::ReadFields(FieldReader& fields) {
  for (int i = 0; i < kArrays; ++i) {
    const std::string name = "_clipsArray_" + std::to_string(i);
    fields.Read(name, clipsArrays[i]);
    for (size_t k = 0; k < clipsArrays[i].size(); ++k) {
      try {
        Audio::Current().Clip(clipsArrays[i][k]);
      } catch (const DataError& e) {
        fields.Fail(name + "/" + std::to_string(k), "a sound in data/sounds (" + std::string(e.what()) + ")");
      }
    }
  }
}

}  // namespace vt
