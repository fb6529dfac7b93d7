// The player's settings decide what is played; the clips come from the audio configuration.
#include "flow/GameFeedback.h"

#include <cmath>

#include "flow/AudioConfiguration.h"
#include "flow/GameManager.h"
#include "platform/audio/Audio.h"

namespace vt {
namespace {

// The player's record; a fresh one (everything on) where there is no game manager (tools, some tests).
const PlayerProgress& Settings() {
  static const PlayerProgress defaults;
  GameManager* manager = GameManager::CachedInstance();
  return manager ? manager->Progress : defaults;
}

const std::string* ClipOf(GameSound sound) {
  const AudioConfiguration* config = AudioConfiguration::instance();
  if (!config) return nullptr;
  const std::vector<AudioClip>* clips = config->GetSoundArray(static_cast<int>(sound));
  return clips && !clips->empty() ? &clips->front() : nullptr;
}

}  // namespace

void GameFeedback::Play(GameSound sound, float pitch) {
  if (!Settings().sfxOn) return;
  if (const std::string* clip = ClipOf(sound)) Audio::Current().Play(*clip, pitch);
}

void GameFeedback::UpdateMusic() {
  const std::string* clip = Settings().musicOn ? ClipOf(GameSound::Music) : nullptr;
  if (clip)
    Audio::Current().PlayMusic(*clip);
  else
    Audio::Current().StopMusic();
}

void GameFeedback::Pulse(HapticPulse pulse) {
  if (Settings().hapticOn) Haptics::Current().Pulse(pulse);
}

float GameFeedback::PentatonicRatio(int step) {
  static constexpr int kSemitones[] = {0, 2, 4, 7, 9};
  if (step < 0) step = 0;
  const int semitones = kSemitones[step % 5] + 12 * (step / 5);
  return static_cast<float>(std::pow(2.0, semitones / 12.0));
}

}  // namespace vt
