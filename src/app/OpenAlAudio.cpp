// OpenAL: one buffer per clip made when the clip is read, a small pool of sources for the effects and one
// looping source for the music; pausing pauses every source that plays and plays them again after.
#include "app/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__
#include <AL/efx.h>
#endif

#include <array>
#include <map>
#include <vector>

#include "platform/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace vt {
namespace {
constexpr int kEffectSources = 16;  // more effects at once than any moment of the game plays
}

struct OpenAlAudio::State {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::array<ALuint, kEffectSources> effects{};
  std::array<unsigned long long, kEffectSources> startedAt{};  // order of starting, to reuse the oldest
  unsigned long long started = 0;
  ALuint music = 0;
  std::map<const SoundClip*, std::pair<std::shared_ptr<const SoundClip>, ALuint>> buffers;
  std::vector<ALuint> pausedSources;
  bool reported = false;

  void Check(const char* what) {
    ALenum e = alGetError();
    if (e != AL_NO_ERROR && !reported) {
      reported = true;  // once: a broken sound output must not fill the log
      Log::Warning(std::string("OpenAL: ") + what + " failed (error " + std::to_string(e) + ")");
    }
  }
};

std::unique_ptr<OpenAlAudio> OpenAlAudio::Open(std::string* error) {
  auto state = std::make_unique<State>();
  state->device = alcOpenDevice(nullptr);
  if (!state->device) {
    if (error) *error = "no sound output device";
    return nullptr;
  }
  // The clips are made at 22050 Hz and below: mixing faster would cost the mixer's thread for nothing.
  // The game uses no effect sends; OpenAL Soft keeps two per voice by default, for a fixed pool of
  // voices (about 0.8 MiB). The browser's OpenAL refuses the attribute.
  // clang-format off
  const ALCint attributes[] = {
      ALC_FREQUENCY, 22050, ALC_MONO_SOURCES, kEffectSources + 1, ALC_STEREO_SOURCES, 1,
#ifndef __EMSCRIPTEN__
      ALC_MAX_AUXILIARY_SENDS, 0,
#endif
      0};
  // clang-format on
  state->context = alcCreateContext(state->device, attributes);
  if (!state->context || !alcMakeContextCurrent(state->context)) {
    if (error) *error = "cannot start the sound output";
    if (state->context) alcDestroyContext(state->context);
    alcCloseDevice(state->device);
    return nullptr;
  }
  alGetError();
  alGenSources(kEffectSources, state->effects.data());
  alGenSources(1, &state->music);
  if (alGetError() != AL_NO_ERROR) {
    if (error) *error = "cannot make sound sources";
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(state->context);
    alcCloseDevice(state->device);
    return nullptr;
  }
  // The game's sounds are not placed in space: every source plays at the listener.
  for (ALuint s : state->effects) alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcei(state->music, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcei(state->music, AL_LOOPING, AL_TRUE);
  alSourcef(state->music, AL_GAIN, kMusicGain);
  return std::unique_ptr<OpenAlAudio>(new OpenAlAudio(std::move(state)));
}

OpenAlAudio::OpenAlAudio(std::unique_ptr<State> state) : state_(std::move(state)) {}

OpenAlAudio::~OpenAlAudio() {
  for (ALuint s : state_->effects) alSourceStop(s);  // not alSourceStopv: see PauseOutput
  alSourceStop(state_->music);
  alDeleteSources(kEffectSources, state_->effects.data());
  alDeleteSources(1, &state_->music);
  for (auto& [clip, entry] : state_->buffers) alDeleteBuffers(1, &entry.second);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(state_->context);
  alcCloseDevice(state_->device);
}

std::string OpenAlAudio::DeviceName() const {
  const ALCchar* name = alcGetString(state_->device, ALC_DEVICE_SPECIFIER);
  return name ? name : "";
}

unsigned OpenAlAudio::BufferFor(const std::shared_ptr<const SoundClip>& clip) {
  if (auto found = state_->buffers.find(clip.get()); found != state_->buffers.end())
    return found->second.second;
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, AL_FORMAT_MONO16, clip->samples.data(),
               static_cast<ALsizei>(clip->samples.size() * sizeof(int16_t)), clip->sampleRate);
  state_->Check("loading a sound");
  state_->buffers.emplace(clip.get(), std::make_pair(clip, buffer));  // the clip is kept while its buffer is
  return buffer;
}

void OpenAlAudio::Prepare(const std::shared_ptr<const SoundClip>& clip) { BufferFor(clip); }

void OpenAlAudio::StartSound(const std::shared_ptr<const SoundClip>& clip, float pitch, double) {
  ALuint buffer = BufferFor(clip);
  int chosen = 0;
  for (int i = 0; i < kEffectSources; ++i) {
    ALint state = AL_STOPPED;
    alGetSourcei(state_->effects[i], AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING && state != AL_PAUSED) {
      chosen = i;
      break;
    }
    if (state_->startedAt[i] < state_->startedAt[chosen]) chosen = i;
  }
  ALuint source = state_->effects[chosen];
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcef(source, AL_PITCH, pitch);
  alSourcef(source, AL_GAIN, kEffectGain);
  alSourcePlay(source);
  state_->startedAt[chosen] = ++state_->started;
  state_->Check("playing a sound");
}

void OpenAlAudio::StartMusic(const std::shared_ptr<const SoundClip>& clip, double) {
  ALuint buffer = BufferFor(clip);
  alSourceStop(state_->music);
  alSourcei(state_->music, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcePlay(state_->music);
  state_->Check("playing the music");
}

void OpenAlAudio::StopMusicNow(double) {
  alSourceStop(state_->music);
  alSourcei(state_->music, AL_BUFFER, 0);
  state_->Check("stopping the music");
}

void OpenAlAudio::PauseOutput(bool paused, double) {
  if (paused) {
    state_->pausedSources.clear();
    std::vector<ALuint> all(state_->effects.begin(), state_->effects.end());
    all.push_back(state_->music);
    for (ALuint s : all) {
      ALint state = AL_STOPPED;
      alGetSourcei(s, AL_SOURCE_STATE, &state);
      if (state == AL_PLAYING) state_->pausedSources.push_back(s);
    }
    // One source at a time: emscripten's alSourcePausev and alSourcePlayv take the ids for sources and
    // throw in the page.
    for (ALuint s : state_->pausedSources) alSourcePause(s);
  } else {
    for (ALuint s : state_->pausedSources) alSourcePlay(s);
    state_->pausedSources.clear();
  }
  state_->Check("pausing the sound");
}

void OpenAlAudio::Unlock() {
#ifdef __EMSCRIPTEN__
  // A browser keeps a page's audio context suspended until the first user gesture; this runs inside
  // the gesture's handler, where resuming is allowed.
  // clang-format off
  EM_ASM({
    if (typeof AL !== 'undefined' && AL.currentCtx && AL.currentCtx.audioCtx &&
        AL.currentCtx.audioCtx.state === 'suspended')
      AL.currentCtx.audioCtx.resume();
  });
  // clang-format on
#endif
}

}  // namespace vt
