// Makes the game's sounds: soft synthesised effects and a quiet music loop, all on the notes of C major
// pentatonic (C D E G A), written as 16-bit mono WAV files into data/sounds. The same run gives the same
// bytes, so the files can be made again at any time.
//
//   make_sounds [--out DIR]     (default: the data folder's sounds/)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/SoundClip.h"

namespace {

constexpr int kEffectRate = 22050;
constexpr int kMusicRate = 11025;  // the music is soft and low: half the rate keeps the file small
constexpr double kTau = 2 * std::numbers::pi;

// The frequency of a note `semitones` above C5 (523.25 Hz).
double Note(int semitones) { return 523.251 * std::pow(2.0, semitones / 12.0); }
// Semitones above C of the pentatonic steps (C D E G A, then the next octave).
int Pentatonic(int step) {
  static constexpr int kSteps[] = {0, 2, 4, 7, 9};
  int octave = step >= 0 ? step / 5 : -((4 - step) / 5);
  return kSteps[step - octave * 5] + 12 * octave;
}

struct Partial {
  double ratio, amplitude;
};

class Buffer {
 public:
  Buffer(int rate, double seconds, bool loop = false)
      : rate_(rate), data_(static_cast<size_t>(seconds * rate), 0.0), loop_(loop) {}

  // Adds a tone starting at `at` seconds: partials of `freq` (gliding to `freq * glide` over its
  // length), a short attack and an exponential decay with time constant `decay`.
  void Tone(double at, double seconds, double freq, const std::vector<Partial>& partials, double attack,
            double decay, double gain, double glide = 1) {
    const size_t start = static_cast<size_t>(at * rate_), count = static_cast<size_t>(seconds * rate_);
    std::vector<double> phase(partials.size(), 0.0);
    for (size_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / rate_;
      const double f = freq * std::pow(glide, t / seconds);
      double env = std::min(1.0, t / attack) * std::exp(-t / decay);
      env *= std::min(1.0, (seconds - t) / 0.01);  // no click at the end
      double v = 0;
      for (size_t p = 0; p < partials.size(); ++p) {
        phase[p] += kTau * f * partials[p].ratio / rate_;
        v += partials[p].amplitude * std::sin(phase[p]);
      }
      Add(start + i, gain * env * v);
    }
  }

  // Adds soft noise (a low-passed burst) for the body of a thump.
  void Noise(double at, double seconds, double decay, double gain, double smoothing) {
    uint32_t state = 12345;
    double low = 0;
    const size_t start = static_cast<size_t>(at * rate_), count = static_cast<size_t>(seconds * rate_);
    for (size_t i = 0; i < count; ++i) {
      state = state * 1664525u + 1013904223u;
      const double white = static_cast<double>(state >> 8) / (1 << 24) * 2 - 1;
      low += smoothing * (white - low);
      const double t = static_cast<double>(i) / rate_;
      Add(start + i, gain * std::exp(-t / decay) * std::min(1.0, (seconds - t) / 0.01) * low);
    }
  }

  // Scaled so the loudest sample is `peak` of full scale.
  std::vector<int16_t> Samples(double peak) const {
    double most = 1e-9;
    for (double v : data_) most = std::max(most, std::fabs(v));
    std::vector<int16_t> out(data_.size());
    for (size_t i = 0; i < data_.size(); ++i)
      out[i] = static_cast<int16_t>(std::lround(data_[i] / most * peak * 32767));
    return out;
  }

  int Rate() const { return rate_; }

 private:
  void Add(size_t at, double v) {
    if (loop_)
      data_[at % data_.size()] += v;  // tails wrap round to the loop's start, so it joins seamlessly
    else if (at < data_.size())
      data_[at] += v;
  }

  int rate_;
  std::vector<double> data_;
  bool loop_;
};

const std::vector<Partial> kSoft{{1, 1}, {2, 0.18}, {3, 0.05}};
const std::vector<Partial> kBell{{1, 1}, {2.0, 0.35}, {3.0, 0.12}, {4.2, 0.06}};
const std::vector<Partial> kPure{{1, 1}};

struct Made {
  std::string name;
  Buffer buffer;
  double peak;
};

std::vector<Made> MakeAll() {
  std::vector<Made> made;
  {  // pick: a light, short pluck on G5
    Buffer b(kEffectRate, 0.12);
    b.Tone(0, 0.12, Note(7), kSoft, 0.003, 0.03, 1);
    made.push_back({"pick", b, 0.30});
  }
  {  // settle: a rounded knock, C5 with E5 above it
    Buffer b(kEffectRate, 0.22);
    b.Tone(0, 0.22, Note(0), kSoft, 0.002, 0.05, 1);
    b.Tone(0.015, 0.2, Note(4), kSoft, 0.002, 0.04, 0.5);
    b.Noise(0, 0.05, 0.012, 0.6, 0.15);
    made.push_back({"settle", b, 0.40});
  }
  {  // drop_failed: a soft fall from A4 to E4
    Buffer b(kEffectRate, 0.26);
    b.Tone(0, 0.26, Note(-3), kSoft, 0.01, 0.09, 1, Note(-8) / Note(-3));
    made.push_back({"drop_failed", b, 0.30});
  }
  {  // turn: a quick tick on D6
    Buffer b(kEffectRate, 0.08);
    b.Tone(0, 0.08, Note(14), kSoft, 0.002, 0.018, 1);
    made.push_back({"turn", b, 0.25});
  }
  {  // star_out: E5 then C5, a small sigh
    Buffer b(kEffectRate, 0.36);
    b.Tone(0, 0.16, Note(4), kBell, 0.004, 0.06, 1);
    b.Tone(0.12, 0.24, Note(0), kBell, 0.004, 0.08, 0.9);
    made.push_back({"star_out", b, 0.28});
  }
  {  // brick_pop: a bubble on C5 that rises a little; the game raises it along the pentatonic steps
    Buffer b(kEffectRate, 0.13);
    b.Tone(0, 0.13, Note(0), kPure, 0.002, 0.035, 1, 1.12);
    made.push_back({"brick_pop", b, 0.30});
  }
  {  // lid_landing: a low, soft thump on C3 with C4
    Buffer b(kEffectRate, 0.32);
    b.Tone(0, 0.32, Note(-24), kSoft, 0.003, 0.08, 1);
    b.Tone(0, 0.2, Note(-12), kSoft, 0.003, 0.05, 0.4);
    b.Noise(0, 0.12, 0.03, 0.8, 0.05);
    made.push_back({"lid_landing", b, 0.45});
  }
  {  // win_star: a bell on C6; the game raises it for each further star
    Buffer b(kEffectRate, 0.5);
    b.Tone(0, 0.5, Note(12), kBell, 0.003, 0.16, 1);
    made.push_back({"win_star", b, 0.32});
  }
  {  // music_loop: 16 s, eight bars of a slow pentatonic lullaby over soft held fifths
    constexpr double kBar = 2.0, kBeat = kBar / 4;
    Buffer b(kMusicRate, 8 * kBar, true);
    const int roots[8] = {0, -3, 2, 0, -3, -5, 2, -5};  // C A D C A G D G: fifths on pentatonic notes
    for (int bar = 0; bar < 8; ++bar) {
      const double at = bar * kBar;
      b.Tone(at, kBar * 1.4, Note(roots[bar] - 12), kPure, 0.4, 1.2, 0.35);
      b.Tone(at, kBar * 1.4, Note(roots[bar] - 5), kPure, 0.4, 1.2, 0.22);
    }
    // The melody: pentatonic steps, one note a beat, some beats left to rest.
    const int melody[32] = {4, 5, 7, 5, 4, 2, 3, -1, 2, 4, 5, 4, 3, 2, 0, -1,
                            4, 5, 7, 8, 7, 5, 4, -1, 3, 2, 4, 3, 2, 1, 2, -1};
    for (int beat = 0; beat < 32; ++beat)
      if (melody[beat] >= 0)
        b.Tone(beat * kBeat, 1.2, Note(Pentatonic(melody[beat]) - 12), kSoft, 0.01, 0.35, 0.5);
    made.push_back({"music_loop", b, 0.30});
  }
  return made;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out = std::filesystem::path(VANTREL_DATA_DIR) / "sounds";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else {
      std::cerr << "usage: make_sounds [--out DIR]\n";
      return 2;
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  size_t total = 0;
  for (const Made& m : MakeAll()) {
    std::vector<int16_t> samples = m.buffer.Samples(m.peak);
    std::filesystem::path file = out / (m.name + ".wav");
    if (!vt::WriteWav(file.string(), samples, m.buffer.Rate())) {
      std::cerr << "make_sounds: cannot write " << file.string() << '\n';
      return 1;
    }
    total += 44 + samples.size() * 2;
    std::cout << file.string() << ": " << samples.size() << " samples at " << m.buffer.Rate() << " Hz\n";
  }
  std::cout << total << " bytes in all\n";
  return 0;
}
