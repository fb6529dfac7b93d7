// Mixing the voices sample by sample: linear interpolation for pitch, a sum clipped to 16 bits.
#include "platform/audio/MixingAudio.h"

#include <algorithm>
#include <cmath>

namespace vt {

// Adds to one growing output buffer up to the sample for a given game time. Each change to the
// voices or the pause first mixes up to its own time, so the samples before it keep the old state
// and the change takes effect from there on. Time spent paused is written as silence and the
// voices hold their position.
const std::vector<int16_t>& MixingAudio::MixUntil(double time) {
  // The small addend keeps a product such as 4799.9999999 from being floored to 4799; a negative
  // time gives 0.
  const size_t end = static_cast<size_t>(std::max(0.0, std::floor(time * kSampleRate + 1e-6)));
  if (end <= out_.size()) return out_;
  const size_t begin = out_.size();
  out_.resize(end, 0);
  if (paused_) return out_;
  for (size_t i = begin; i < end; ++i) {
    float sum = 0;
    for (Voice& v : voices_) {
      const std::vector<int16_t>& s = v.clip->samples;
      const size_t n = s.size();
      if (n == 0 || v.position >= static_cast<double>(n)) continue;
      const size_t at = static_cast<size_t>(v.position);
      const float frac = static_cast<float>(v.position - static_cast<double>(at));
      // At the last sample a loop blends into its first one, while a one-shot sound holds its
      // last.
      const size_t next = at + 1 < n ? at + 1 : (v.loop ? 0 : at);
      sum += v.gain * (s[at] + frac * (s[next] - s[at]));
      v.position += v.step;
      if (v.loop && v.position >= static_cast<double>(n)) v.position -= static_cast<double>(n);
    }
    out_[i] = static_cast<int16_t>(std::clamp(std::lround(sum), -32768L, 32767L));
  }
  std::erase_if(voices_, [](const Voice& v) {
    return !v.loop && v.position >= static_cast<double>(v.clip->samples.size());
  });
  return out_;
}

void MixingAudio::StartSound(const std::shared_ptr<const SoundClip>& clip, float pitch, double time) {
  MixUntil(time);
  // The step is in clip samples per output sample: a pitch of 2 on a clip at half the output rate
  // gives 1.
  voices_.push_back(
      {clip, 0, static_cast<double>(pitch) * clip->sampleRate / kSampleRate, kEffectGain, false});
}

void MixingAudio::StartMusic(const std::shared_ptr<const SoundClip>& clip, double time) {
  MixUntil(time);
  voices_.push_back({clip, 0, static_cast<double>(clip->sampleRate) / kSampleRate, kMusicGain, true});
}

void MixingAudio::StopMusicNow(double time) {
  MixUntil(time);
  std::erase_if(voices_, [](const Voice& v) { return v.loop; });
}

void MixingAudio::PauseOutput(bool paused, double time) {
  MixUntil(time);
  paused_ = paused;
}

}  // namespace vt
