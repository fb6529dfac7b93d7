// A back end that mixes the queued sounds itself, at game time, into 16-bit mono samples: the same run
// gives the same samples. Headless runs write it to a WAV file so a test can hear what a player would.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/Audio.h"

namespace vt {

class MixingAudio : public Audio {
 public:
  static constexpr int kSampleRate = 22050;

  // Mixes up to game time `time` (seconds) and returns every sample so far.
  const std::vector<int16_t>& MixUntil(double time);

 protected:
  void StartSound(const std::shared_ptr<const SoundClip>& clip, float pitch, double time) override;
  void StartMusic(const std::shared_ptr<const SoundClip>& clip, double time) override;
  void StopMusicNow(double time) override;
  void PauseOutput(bool paused, double time) override;

 private:
  struct Voice {
    std::shared_ptr<const SoundClip> clip;
    double position = 0;  // in the clip's samples
    double step = 1;      // clip samples per output sample
    float gain = 1;
    bool loop = false;
  };

  std::vector<Voice> voices_;
  std::vector<int16_t> out_;
  bool paused_ = false;
};

}  // namespace vt
