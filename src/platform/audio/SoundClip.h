// A sound held in memory as 16-bit mono samples, and the WAV files it is read from and written to.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vt {

struct SoundClip {
  std::string name;  // the clip's name: data/sounds/<name>.wav
  int sampleRate = 22050;
  std::vector<int16_t> samples;  // mono; empty once a back end that keeps its own copy has them

  double Seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0; }
};

// Reads a PCM WAV file (plain or extensible): 16-bit, mono or stereo (stereo is folded to mono), any sample
// rate from 8000 to 96000 Hz. Anything else is a DataError naming the file and what was expected.
SoundClip ReadWav(const std::string& path);
// Parses the bytes of a WAV file; `path` only names it in errors.
SoundClip ParseWav(std::span<const uint8_t> bytes, const std::string& path);

// The bytes of a 16-bit mono PCM WAV file.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate);
// False when the file cannot be written.
bool WriteWav(const std::string& path, const std::vector<int16_t>& samples, int sampleRate);

}  // namespace vt
