// What the player hears and feels: the game's sounds, its music and its haptic pulses, each played only
// while the player's settings (sfxOn, musicOn, hapticOn of the record) allow it.
#pragma once

#include "platform/services/Haptics.h"

namespace vt {

// The game's sounds, by their index into AudioConfiguration's clip lists.
enum class GameSound : int {
  Pick = 0,        // a piece lifted
  Settle = 1,      // a piece placed: its bricks settle onto the box
  DropFailed = 2,  // a piece let go off the box flies home
  Turn = 3,        // a rotary piece turned
  StarOut = 4,     // a star of the head-up display goes out
  BrickPop = 5,    // a brick pops up in the win, higher along the visiting order
  LidLanding = 6,  // the lid lands on the box
  WinStar = 7,     // a star of the win panel, higher for each further star
  Music = 8,       // the music loop
};

class GameFeedback {
 public:
  // The first clip of the sound's list, at `pitch`, when sfxOn.
  static void Play(GameSound sound, float pitch = 1);
  // Play at the pitch of the step-th note up the major pentatonic scale from the clip's own note.
  static void PlayStep(GameSound sound, int step) { Play(sound, PentatonicRatio(step)); }
  // The music loop when musicOn, none otherwise: called when the game starts and when musicOn changes.
  static void UpdateMusic();
  // The pulse when hapticOn.
  static void Pulse(HapticPulse pulse);

  // 1 for step 0, then the ratios of D, E, G, A, c, d ... above C.
  static float PentatonicRatio(int step);
};

}  // namespace vt
