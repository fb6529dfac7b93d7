// Sound: WAV files read and refused, what the audio interface traces and holds back while paused, and the
// software mix (timing, pitch, music loop, pause) that headless runs write out.
#include "platform/audio/Audio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/MixingAudio.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/DataError.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/Trace.h"
#include "support/Uses.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

// A data folder holding sounds/<name>.wav files made by the test.
class SoundFolder {
 public:
  // The process id in the folder name keeps test processes that run at the same time apart. A
  // folder left by an earlier process with the same id is removed before the new one is made, so a
  // test finds just the clips it adds itself.
  SoundFolder() : path_(fs::temp_directory_path() / ("vantrel-audio-" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_ / "sounds");
    resources_ = std::make_unique<Resources>(path_.string());
    uses.Data(resources_.get());
  }
  // The data source is detached while resources_ is still alive, since members are destroyed after
  // this body has run. The folder goes last, once nothing is registered to read from it.
  ~SoundFolder() {
    uses.Data(nullptr);
    fs::remove_all(path_);
  }
  void Add(const std::string& name, const std::vector<int16_t>& samples,
           int rate = MixingAudio::kSampleRate) {
    // A failed ASSERT_TRUE leaves this helper and not the calling test, which goes on with the
    // failure recorded.
    ASSERT_TRUE(WriteWav((path_ / "sounds" / (name + ".wav")).string(), samples, rate));
  }
  void AddBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    // The unnamed stream is closed at the end of this statement, so the bytes are in the file
    // before a test asks for the clip.
    std::ofstream(path_ / "sounds" / (name + ".wav"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  fs::path path_;
  std::unique_ptr<Resources> resources_;
  // Declared last and so destroyed first, before the Resources it was given.
  vt::test::Uses uses;
};

// A constant tone of `count` samples at full value `level`.
std::vector<int16_t> Flat(size_t count, int16_t level) { return std::vector<int16_t>(count, level); }

// Root mean square of samples [from, to) of the mix.
double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
  // Summing in double avoids overflow: one full-scale sample squared is already about 1.07e9. For
  // a flat tone the result is the tone's own level. An empty range gives 0, the same as silence,
  // so a check for silence says something only if the mix reaches into the range.
  double sum = 0;
  to = std::min(to, s.size());
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
}

// Game time moves on as the frames do.
void Advance(Runtime& rt, double seconds) {
  // Adding 0.5 rounds the number of frames, so a product that lands just under a whole number does
  // not lose a frame: 0.5 s gives 30 steps and 1.0 s gives 60.
  for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) rt.Step(1.0 / 60);
}

TEST(Wav, WhatIsWrittenReadsBackAndStereoFoldsToMono) {
  // Both ends of the 16-bit range are included, so a lost sign or a clamp at -32767 would show up.
  std::vector<int16_t> samples{0, 1000, -1000, 32767, -32768, 7};
  SoundClip back = ParseWav(EncodeWav(samples, 11025), "x.wav");
  EXPECT_EQ(back.sampleRate, 11025);
  EXPECT_EQ(back.samples, samples);

  // A stereo file with an extra chunk before the data: the two channels are averaged.
  std::vector<uint8_t> stereo = EncodeWav({100, 300, -50, 50}, 22050);
  // The encoder wrote four mono samples; marking them as two channels turns the same bytes into
  // two frames, (100, 300) and (-50, 50).
  stereo[22] = 2;                                           // channels
  stereo[32] = 4;                                           // block align
  stereo[28] = 0x10, stereo[29] = 0xB1, stereo[30] = 0x02;  // byte rate 176400
  // The chunk is its four-letter id, a little-endian size of 2 and two bytes of content. It goes
  // in at byte 36, where the data chunk began, so the reader has to step over it by its size to
  // find the samples.
  std::vector<uint8_t> list{'L', 'I', 'S', 'T', 2, 0, 0, 0, 'a', 'b'};
  stereo.insert(stereo.begin() + 36, list.begin(), list.end());
  SoundClip folded = ParseWav(stereo, "stereo.wav");
  // (100 + 300) / 2 = 200 and (-50 + 50) / 2 = 0.
  EXPECT_EQ(folded.samples, (std::vector<int16_t>{200, 0}));
}

TEST(Wav, AFileThatIsNoSixteenBitPcmWavIsRefusedWithWhatWasExpected) {
  std::vector<uint8_t> good = EncodeWav({1, 2, 3, 4}, 22050);
  // The edits hit fixed offsets of the 44-byte header: byte 20 is the format tag, 22 the channel
  // count, 24 the sample rate (0x0FA0 = 4000), 34 the bits per sample and 40 the data size.
  // Cutting to 36 bytes keeps the format chunk and drops the data chunk's header.
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> change;
    const char* expected;
  } cases[] = {
      {"NotRiff", [](auto& b) { b[0] = 'X'; }, "RIFF"},
      {"Compressed", [](auto& b) { b[20] = 3; }, "PCM"},
      {"EightBit", [](auto& b) { b[34] = 8; }, "16-bit"},
      {"SixChannels", [](auto& b) { b[22] = 6; }, "channels"},
      {"RateTooLow", [](auto& b) { b[24] = 0xA0, b[25] = 0x0F, b[26] = 0; }, "sample rate"},
      {"ChunkPastTheEnd", [](auto& b) { b[40] = 0xFF, b[41] = 0xFF; }, "fits"},
      {"NoData", [](auto& b) { b.resize(36); }, "data chunk"},
      {"Empty", [](auto& b) { b.clear(); }, "RIFF"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so one fault does not hide the next.
    std::vector<uint8_t> bytes = good;
    c.change(bytes);
    try {
      ParseWav(bytes, "bad.wav");
      // ADD_FAILURE records the failure and lets the loop go on to the remaining cases.
      ADD_FAILURE() << c.name << " was read";
    } catch (const DataError& e) {
      EXPECT_EQ(e.File(), "bad.wav") << c.name;
      EXPECT_NE(e.Expected().find(c.expected), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

TEST(Audio, TracesWhatIsQueuedAndHoldsItBackWhilePaused) {
  SoundFolder folder;
  folder.Add("tick", Flat(100, 1000));
  folder.Add("loop", Flat(100, 1000));
  Runtime rt;
  RecordingAudio audio;
  Trace::Capture trace;

  Advance(rt, 0.5);
  audio.Play("tick");
  audio.Play("tick", 1.5f);
  audio.SetPaused(true);
  EXPECT_TRUE(audio.OutputPaused());
  audio.Play("tick");       // while paused: dropped, not traced
  audio.PlayMusic("loop");  // while paused: waits for the resume
  EXPECT_FALSE(audio.MusicPlaying());
  Advance(rt, 0.5);
  // Resuming starts the music that was held back. Game time ran on during the pause, so the start
  // is traced at 1.0 s and not at the 0.5 s at which the pause began.
  audio.SetPaused(false);
  EXPECT_TRUE(audio.MusicPlaying());
  EXPECT_EQ(audio.Music(), "loop");
  audio.PlayMusic("loop");  // already playing: nothing new
  audio.StopMusic();
  EXPECT_FALSE(audio.MusicPlaying());
  EXPECT_EQ(audio.Music(), "");

  // Two sounds: the play during the pause was dropped, and music is not counted among them.
  ASSERT_EQ(audio.Sounds().size(), 2u);
  EXPECT_EQ(audio.Sounds()[1].pitch, 1.5f);
  EXPECT_NEAR(audio.Sounds()[0].time, 0.5, 1e-9);
  auto sounds = trace.OfKind("sound");
  // The four records are two plays, the music's start and its stop. The second PlayMusic of the
  // same clip adds none.
  ASSERT_EQ(sounds.size(), 4u);
  EXPECT_EQ(sounds[0]["name"], "tick");
  // A play without a pitch argument leaves the field out of the trace, so a reader of the trace
  // must allow for its absence.
  EXPECT_FALSE(sounds[0].contains("pitch"));
  EXPECT_NEAR(sounds[0]["t"].get<double>(), 0.5, 1e-9);
  EXPECT_EQ(sounds[1]["pitch"], 1.5);
  EXPECT_EQ(sounds[2]["name"], "loop");
  EXPECT_EQ(sounds[2]["music"], "start");
  EXPECT_NEAR(sounds[2]["t"].get<double>(), 1.0, 1e-9);
  EXPECT_EQ(sounds[3]["music"], "stop");
}

TEST(Audio, AMissingOrBrokenClipIsRefusedWhenReadAndSilentWhenPlayed) {
  SoundFolder folder;
  folder.AddBytes("broken", {'n', 'o', 'p', 'e'});
  RecordingAudio audio;
  EXPECT_THROW(audio.Clip("missing"), DataError);
  EXPECT_THROW(audio.Clip("broken"), DataError);
  EXPECT_THROW(audio.Clip("../sounds/escape"), DataError);
  // Clip throws for this name, whereas Play swallows the failure, on the first call as on the
  // second, and records no sound.
  audio.Play("missing");
  audio.Play("missing");
  EXPECT_TRUE(audio.Sounds().empty());
}

TEST(Audio, OnlyABackEndThatMixesTheClipsItselfKeepsTheirSamples) {
  SoundFolder folder;
  folder.Add("tick", Flat(300, 1000), 11025);
  MixingAudio mixing;
  RecordingAudio silent;
  EXPECT_EQ(mixing.Clip("tick")->samples, Flat(300, 1000));
  auto kept = silent.Clip("tick");
  EXPECT_TRUE(kept->samples.empty()) << "a back end that plays nothing has no use for them";
  EXPECT_EQ(kept->name, "tick");
  EXPECT_EQ(kept->sampleRate, 11025);
  // This compares the returned pointers, not the clip's content: a second read of the file would
  // give another object.
  EXPECT_EQ(silent.Clip("tick"), kept) << "read once";
}

TEST(MixingAudio, ASoundIsHeardFromTheGameTimeItWasQueuedAtAndNotBefore) {
  SoundFolder folder;
  folder.Add("beep", Flat(2205, 10000));  // 0.1 s
  Runtime rt;
  MixingAudio audio;
  Advance(rt, 1.0);
  audio.Play("beep");
  Advance(rt, 1.0);
  const std::vector<int16_t>& mix = audio.MixUntil(rt.Time().Time());
  // The checks below stay a few samples away from the start and the end of the tone, because the
  // start comes from a sum of 1/60 s steps and may be rounded to a neighbouring sample.
  const size_t at = static_cast<size_t>(1.0 * MixingAudio::kSampleRate);
  // The one sample of slack allows for summed frame times that end just under 2.0 s.
  ASSERT_GE(mix.size(), static_cast<size_t>(2.0 * MixingAudio::kSampleRate) - 1);
  EXPECT_EQ(Rms(mix, 0, at - 5), 0) << "silence before the sound";
  EXPECT_NEAR(Rms(mix, at + 5, at + 2200), 10000 * Audio::kEffectGain, 2);
  EXPECT_EQ(Rms(mix, at + 2300, mix.size()), 0) << "silence after its end";

  // The same queue gives the same samples.
  MixingAudio again;
  Runtime rt2;
  Advance(rt2, 1.0);
  again.Play("beep");
  Advance(rt2, 1.0);
  EXPECT_EQ(again.MixUntil(rt2.Time().Time()), mix);
}

TEST(MixingAudio, PitchShortensTheSoundAndOverlappingSoundsAddUpWithoutWrapping) {
  SoundFolder folder;
  folder.Add("beep", Flat(2205, 30000));
  MixingAudio audio;  // no runtime: everything is queued at time 0
  audio.Play("beep", 2);
  audio.Play("beep");
  const std::vector<int16_t>& mix = audio.MixUntil(0.2);
  // At sample 500 both copies still sound. Pitch 2 uses up the 2205 samples in about 1102, so by
  // sample 1500 one copy is left, and by 2300 neither is.
  EXPECT_EQ(mix[500], 32767) << "two loud sounds clip at full scale instead of wrapping round";
  EXPECT_NEAR(mix[1500], 30000 * Audio::kEffectGain, 1) << "the octave-up copy has ended at 0.05 s";
  EXPECT_EQ(mix[2300], 0);
}

TEST(MixingAudio, TheMusicLoopsUntilStoppedAndEverythingRestsWhilePaused) {
  SoundFolder folder;
  std::vector<int16_t> ramp(1000);
  // The largest value is 999 * 20 = 19980, which fits into 16 bits. Because the values rise
  // steadily, a sample of the mix tells the position within the loop.
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i * 20);
  folder.Add("loop", ramp, MixingAudio::kSampleRate);
  Runtime rt;
  MixingAudio audio;
  audio.PlayMusic("loop");
  Advance(rt, 0.5);
  audio.SetPaused(true);
  Advance(rt, 0.5);
  audio.SetPaused(false);
  Advance(rt, 0.5);
  audio.StopMusic();
  Advance(rt, 0.5);
  const std::vector<int16_t>& mix = audio.MixUntil(rt.Time().Time());
  // At half a second the 1000-sample loop has run 11 times and 25 samples more. The last sample
  // before the pause is ramp index 24 (480) and the first after it index 25 (500), hence the step
  // of 20 times the gain checked at the end. A loop that began again would give 0 there.
  const size_t half = MixingAudio::kSampleRate / 2;
  EXPECT_GT(Rms(mix, half - 3000, half - 10), 1000) << "the loop goes round and round";
  // The pause takes up its half second in the mix as silence; it is not cut out.
  EXPECT_EQ(Rms(mix, half + 10, 2 * half - 10), 0) << "paused";
  EXPECT_GT(Rms(mix, 2 * half + 10, 3 * half - 10), 1000) << "resumed";
  EXPECT_EQ(Rms(mix, 3 * half + 10, mix.size()), 0) << "stopped";
  // The resumed loop goes on where it paused: the next step of the ramp.
  EXPECT_NEAR(mix[2 * half], mix[half - 1] + 20 * Audio::kMusicGain, 1);
}

}  // namespace
}  // namespace vt
