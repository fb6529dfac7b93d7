// Reading and writing 16-bit PCM WAV files.
#include "platform/audio/SoundClip.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <optional>

#include "platform/core/DataError.h"
#include "platform/storage/Storage.h"

namespace vt {
namespace {

// Turns WAV bytes into 16-bit mono clips and mono samples back into WAV bytes. ReadWav loads a
// whole file and hands it to ParseWav, which walks the chunks, checks the format and then copies
// or folds the samples; WriteWav saves what EncodeWav builds. The small helpers join and split
// little-endian numbers byte by byte, so they work on any byte order and at unaligned addresses.
uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace

SoundClip ParseWav(std::span<const uint8_t> bytes, const std::string& path) {
  auto fail = [&](const std::string& what) -> SoundClip { throw DataError(path, "", what); };
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4))
    return fail("a WAV file (RIFF/WAVE header)");
  int channels = 0, rate = 0, bits = 0;
  bool haveFormat = false;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  // The format and data chunks may come in either order, so channels, rate and bits are checked
  // only after the walk. If a kind repeats, the last one wins. Fewer than 8 leftover bytes cannot
  // hold a chunk header and are ignored.
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const uint8_t* chunk = bytes.data() + at;
    size_t size = U32(chunk + 4);
    // The loop condition guarantees at + 8 bytes, so this subtraction cannot wrap, while adding a
    // huge size to `at` could where size_t has 32 bits.
    if (size > bytes.size() - at - 8) return fail("a chunk that fits in the file");
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      // Plain PCM (format 1), or the extensible form whose sub-format is PCM (what many tools write).
      const uint16_t format = U16(chunk + 8);
      // The sub-format starts 24 bytes into the chunk's body, so the size test has to come before
      // the read.
      const bool extensiblePcm = format == 0xFFFE && size >= 40 && U16(chunk + 8 + 24) == 1;
      if (format != 1 && !extensiblePcm) return fail("uncompressed PCM samples (format 1)");
      channels = U16(chunk + 10);
      rate = static_cast<int>(U32(chunk + 12));
      bits = U16(chunk + 22);
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      dataSize = size;
    }
    // Chunks are padded to an even length that the size field leaves out: a size of 5 moves on by
    // 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  if (!haveFormat) return fail("a format chunk");
  if (bits != 16) return fail("16-bit samples");
  if (channels != 1 && channels != 2) return fail("one or two channels");
  // A stored rate too large for int became negative in the cast, so it is refused here as well.
  if (rate < 8000 || rate > 96000) return fail("a sample rate from 8000 to 96000 Hz");
  if (!data) return fail("a data chunk");
  SoundClip clip;
  clip.sampleRate = rate;
  // An incomplete last frame is dropped: 10 bytes of stereo give 10 / 4 = 2 frames.
  size_t frames = dataSize / (2 * channels);
  clip.samples.resize(frames);
  if (std::endian::native == std::endian::little && channels == 1) {  // the samples as they are stored
    std::memcpy(clip.samples.data(), data, frames * 2);
    return clip;
  }
  for (size_t i = 0; i < frames; ++i) {
    const uint8_t* p = data + i * 2 * channels;
    int v = static_cast<int16_t>(U16(p));
    // The sum is taken in int, so two loud samples cannot overflow. The division rounds toward
    // zero: -3 and 0 give -1.
    if (channels == 2) v = (v + static_cast<int16_t>(U16(p + 2))) / 2;
    clip.samples[i] = static_cast<int16_t>(v);
  }
  return clip;
}

SoundClip ReadWav(const std::string& path) {
  // In one read, not a byte at a time through a stream: the music alone is a third of a megabyte.
  std::string why;
  std::optional<std::string> text = Storage::ReadFileAt(path, &why);
  if (!text) throw DataError(path, "", "a readable sound file (" + why + ")");
  return ParseWav(std::span(reinterpret_cast<const uint8_t*>(text->data()), text->size()), path);
}

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate) {
  std::vector<uint8_t> out;
  const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
  out.reserve(44 + dataSize);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size counts what follows it, 36 more header bytes and the samples: 100 samples give
  // 236 in a file of 244 bytes.
  Put32(out, 36 + dataSize);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<uint32_t>(sampleRate));
  // Bytes per second, at 2 bytes for each mono frame: 22050 Hz gives 44100.
  Put32(out, static_cast<uint32_t>(sampleRate) * 2);
  Put16(out, 2);
  Put16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put32(out, dataSize);
  for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
  return out;
}

bool WriteWav(const std::string& path, const std::vector<int16_t>& samples, int sampleRate) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::vector<uint8_t> bytes = EncodeWav(samples, sampleRate);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open shows up here too, because the write does not clear the stream's fail state.
  return static_cast<bool>(out);
}

}  // namespace vt
