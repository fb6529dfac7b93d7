// The sound back end of the desktop and the web: OpenAL (OpenAL Soft on the desktop, emscripten's
// OpenAL on WebAudio in a browser), core 1.1 and ALC only. The library mixes on its own thread.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/Audio.h"

namespace vt {

class OpenAlAudio : public Audio {
 public:
  // Opens the default output device; null (with the reason in `error`) when there is none, and the
  // caller goes on with a silent recording back end.
  static std::unique_ptr<OpenAlAudio> Open(std::string* error);
  ~OpenAlAudio() override;

  // The output device's name, as the library gives it.
  std::string DeviceName() const;

 protected:
  void Prepare(const std::shared_ptr<const SoundClip>& clip) override;
  bool KeepsSamples() const override { return false; }  // the library's buffers hold them
  void StartSound(const std::shared_ptr<const SoundClip>& clip, float pitch, double time) override;
  void StartMusic(const std::shared_ptr<const SoundClip>& clip, double time) override;
  void StopMusicNow(double time) override;
  void PauseOutput(bool paused, double time) override;
  void Unlock() override;

 private:
  struct State;
  explicit OpenAlAudio(std::unique_ptr<State> state);
  unsigned BufferFor(const std::shared_ptr<const SoundClip>& clip);

  std::unique_ptr<State> state_;
};

}  // namespace vt
