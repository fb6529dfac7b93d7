// Sound: the interface the game queues named sounds and the music on, its recording stand-in, and the
// current one. Clips are data/sounds/<name>.wav; a back end mixes them on a thread of its own (OpenAL)
// or at game time (the software mix written to a file), so queuing never waits on the sound card.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/SoundClip.h"

namespace vt {

class Audio {
 public:
  static constexpr float kEffectGain = 0.8f;
  static constexpr float kMusicGain = 0.35f;

  virtual ~Audio() = default;

  // Queues one playing of the clip at `pitch` (1 as made, 2 an octave up) and traces it as
  // {"kind": "sound", "name": name} (with "pitch" when it is not 1). Nothing is queued while paused.
  // A clip that cannot be read is logged once as an error and stays silent.
  void Play(const std::string& name, float pitch = 1);
  // Loops the clip as the music, replacing any music playing; traced with "music": "start". Music
  // asked for while paused starts on resume.
  void PlayMusic(const std::string& name);
  // Traced with "music": "stop" when music was playing.
  void StopMusic();
  // The app's pause (sent to the background, focus lost): everything falls silent and resumes after.
  void SetPaused(bool paused);
  // The player's first press, touch or key: where the platform keeps sound back until then (a browser's
  // autoplay rule) the output starts now; elsewhere it does nothing. The web back end calls it from
  // inside its input handlers.
  void OnUserGesture();

  bool Paused() const { return paused_; }
  // The name of the music playing, empty when none.
  const std::string& Music() const { return music_; }

  // data/sounds/<name>.wav of the current data folder, read once and kept (its samples only where the
  // back end needs them); a DataError when it is missing or not a WAV file this reads. The app loads every
  // clip the game names before the first frame, so no frame reads a file.
  std::shared_ptr<const SoundClip> Clip(const std::string& name);

  // The implementation of the current engine context (EngineSetup; a recording one by default).
  static Audio& Current();

 protected:
  // A clip was read: a back end may hand it to the sound library now (not in a frame).
  virtual void Prepare([[maybe_unused]] const std::shared_ptr<const SoundClip>& clip) {}
  // Whether a clip keeps its samples once prepared: a back end that mixes them itself needs them; one
  // that handed them to the sound library (which keeps a copy of its own) or plays nothing does not, and
  // the clip is then its name and rate alone.
  virtual bool KeepsSamples() const { return true; }
  // `time` is the game time in seconds when it was queued.
  virtual void StartSound(const std::shared_ptr<const SoundClip>& clip, float pitch, double time) = 0;
  virtual void StartMusic(const std::shared_ptr<const SoundClip>& clip, double time) = 0;
  virtual void StopMusicNow(double time) = 0;
  virtual void PauseOutput(bool paused, double time) = 0;
  virtual void Unlock() {}

 private:
  std::shared_ptr<const SoundClip> TryClip(const std::string& name);

  std::map<std::string, std::shared_ptr<const SoundClip>, std::less<>> clips_;
  uint64_t clipsGeneration_ = 0;  // the data folder the clips were read from
  std::vector<std::string> reported_;
  std::string music_;
  bool musicStarted_ = false;  // false while music waits for the end of a pause
  bool paused_ = false;
};

// Keeps what was queued: the null device of machines without sound (headless runs, CI) and of tests.
class RecordingAudio : public Audio {
 public:
  struct Played {
    std::string name;
    float pitch;
    double time;
  };
  const std::vector<Played>& Sounds() const { return sounds_; }
  bool MusicPlaying() const { return musicPlaying_; }
  bool OutputPaused() const { return outputPaused_; }
  void Clear() { sounds_.clear(); }

 protected:
  void StartSound(const std::shared_ptr<const SoundClip>& clip, float pitch, double time) override {
    sounds_.push_back({clip->name, pitch, time});
  }
  void StartMusic(const std::shared_ptr<const SoundClip>&, double) override { musicPlaying_ = true; }
  void StopMusicNow(double) override { musicPlaying_ = false; }
  void PauseOutput(bool paused, double) override { outputPaused_ = paused; }
  bool KeepsSamples() const override { return false; }

 private:
  std::vector<Played> sounds_;
  bool musicPlaying_ = false, outputPaused_ = false;
};

}  // namespace vt
