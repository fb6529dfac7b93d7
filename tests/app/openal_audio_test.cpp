// The OpenAL back end on a real OpenAL Soft device: its file-writing output stands in for a sound card,
// so the test hears what a player would, a clip and the music, and the silence of a pause.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/OpenAlAudio.h"
#include "platform/audio/SoundClip.h"
#include "platform/resources/Resources.h"
#include "support/Uses.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

// Rms of samples [from, to).
double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
  double sum = 0;
  to = std::min(to, s.size());
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
}

TEST(OpenAlAudio, PlaysClipsAndMusicAndFallsSilentWhilePaused) {
  vt::test::Uses uses;
  fs::path dir = fs::temp_directory_path() / ("vantrel-openal-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path out = dir / "device.wav";
  std::ofstream(dir / "alsoft.conf") << "[general]\nchannels = mono\nsample-type = int16\nfrequency = 22050\n"
                                     << "[wave]\nfile = " << out.string() << "\n";
  // Read by OpenAL Soft when it starts, which is at the first device opened in this process.
  setenv("ALSOFT_DRIVERS", "wave", 1);
  setenv("ALSOFT_CONF", (dir / "alsoft.conf").c_str(), 1);
  Resources resources(VANTREL_DATA_DIR);
  uses.Data(&resources);
  {
    std::string error;
    std::unique_ptr<OpenAlAudio> audio = OpenAlAudio::Open(&error);
    ASSERT_NE(audio, nullptr) << error;
    EXPECT_FALSE(audio->DeviceName().empty());
    audio->OnUserGesture();  // nothing to unlock on the desktop, and no fault
    audio->Play("settle");
    audio->PlayMusic("music_loop");
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    audio->SetPaused(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
  }  // closing the device finishes the file
  uses.Data(nullptr);
  unsetenv("ALSOFT_DRIVERS");  // programs this process starts later find their own device
  unsetenv("ALSOFT_CONF");

  SoundClip heard = ReadWav(out.string());
  ASSERT_EQ(heard.sampleRate, 22050);
  ASSERT_GT(heard.Seconds(), 0.8) << "the device wrote as it played";
  // Played: the placement's knock over the music at the start.
  EXPECT_GT(Rms(heard.samples, 0, 22050 / 5), 300);
  // Paused: the end of the file is silence (the device's dither aside), a third of a second of it or more;
  // before it the music played.
  const size_t n = heard.samples.size(), third = 22050 / 3;
  EXPECT_LT(Rms(heard.samples, n - third, n), 4) << "the pause silences everything";
  EXPECT_GT(Rms(heard.samples, 22050 / 5, n / 2 - 22050 / 10), 100) << "the music played until the pause";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vt
