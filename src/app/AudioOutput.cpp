// Choosing the sound back end for a run, and writing the software mix.
#include "app/AudioOutput.h"

#include "app/OpenAlAudio.h"
#include "platform/audio/MixingAudio.h"

namespace vt {

std::unique_ptr<Audio> OpenAudio(const Options& options) {
  if (!options.audioOutFile.empty()) return std::make_unique<MixingAudio>();
  if (!options.headless) {
    // A machine without a sound device plays silently: no fault, nothing to tell the player.
    if (auto openAl = OpenAlAudio::Open(nullptr)) return openAl;
  }
  return std::make_unique<RecordingAudio>();
}

bool WriteMixedAudio(Audio& audio, double time, const std::string& path) {
  auto* mixing = dynamic_cast<MixingAudio*>(&audio);
  return mixing && WriteWav(path, mixing->MixUntil(time), MixingAudio::kSampleRate);
}

}  // namespace vt
