// The audio entry point: tracing what is queued, reading clips once, pausing, and the current back end.
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/DataError.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/EngineContext.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/Trace.h"

namespace vt {
namespace {

// Turns requests made by name into calls on the back end's virtual methods, stamped with the game
// time, or 0 without a runtime. Clips go through a cache tied to the data folder's generation; a
// clip that fails to load is logged and its request stays silent. While paused, effects are
// dropped, but the music's name is kept so that SetPaused can start it on resume.
double Now() { return Runtime::Exists() ? Runtime::Current().Time().Time() : 0; }

}  // namespace

Audio& Audio::Current() { return EngineContext::Current().GetAudio(); }

std::shared_ptr<const SoundClip> Audio::Clip(const std::string& name) {
  Resources& resources = Resources::Current();
  if (clipsGeneration_ != resources.Generation()) {
    clips_.clear();
    clipsGeneration_ = resources.Generation();
  }
  if (auto found = clips_.find(name); found != clips_.end()) return found->second;
  if (name.empty() || name.find("..") != std::string::npos || name.front() == '/')
    throw DataError(resources.Path("sounds"), "",
                    "a sound name inside the sounds folder, not \"" + name + "\"");
  auto clip = std::make_shared<SoundClip>(ReadWav(resources.Path("sounds/" + name + ".wav")));
  clip->name = name;
  clips_.emplace(name, clip);
  Prepare(clip);
  // Prepare has had the samples by now. Swapping with an empty vector gives the memory back, which
  // clear() need not do; the cached clip is this same object.
  if (!KeepsSamples()) std::vector<int16_t>().swap(clip->samples);
  return clip;
}

std::shared_ptr<const SoundClip> Audio::TryClip(const std::string& name) {
  if (!Resources::Exists()) return nullptr;
  try {
    return Clip(name);
  } catch (const DataError& e) {
    if (std::find(reported_.begin(), reported_.end(), name) == reported_.end()) {
      reported_.push_back(name);
      Log::Error(std::string("No sound ") + name + ": " + e.what());
    }
    return nullptr;
  }
}

void Audio::Play(const std::string& name, float pitch) {
  if (paused_) return;
  Trace::Record fields{{"name", name}};
  if (pitch != 1) fields["pitch"] = std::round(pitch * 1e4) / 1e4;  // four places: readable and exact enough
  // Traced before the clip is read, so a missing clip still shows in the trace.
  Trace::Emit("sound", std::move(fields));
  if (auto clip = TryClip(name)) StartSound(clip, pitch, Now());
}

void Audio::PlayMusic(const std::string& name) {
  if (name == music_) return;
  if (!music_.empty()) StopMusic();
  music_ = name;
  musicStarted_ = false;
  if (paused_) return;
  Trace::Emit("sound", {{"name", name}, {"music", "start"}});
  if (auto clip = TryClip(name)) {
    StartMusic(clip, Now());
    musicStarted_ = true;
  }
}

void Audio::StopMusic() {
  if (music_.empty()) return;
  Trace::Emit("sound", {{"name", music_}, {"music", "stop"}});
  // Music that waits for a resume, or whose clip failed to load, did not reach the back end, so
  // there is nothing to stop there.
  if (musicStarted_) StopMusicNow(Now());
  music_.clear();
  musicStarted_ = false;
}

void Audio::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  PauseOutput(paused, Now());
  if (!paused && !music_.empty() && !musicStarted_) {
    std::string name = std::move(music_);
    // PlayMusic returns at once when the name equals music_, so that must be empty first, and a
    // moved-from string need not be.
    music_.clear();
    PlayMusic(name);
  }
}

void Audio::OnUserGesture() { Unlock(); }

}  // namespace vt
