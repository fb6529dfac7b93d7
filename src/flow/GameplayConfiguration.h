// Curves, durations (seconds of game time) and tray positions of play, and the operator's data wipe.
#pragma once

#include "flow/Configuration.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector.h"

namespace vt {

class GameplayConfiguration : public Configuration {
  VT_CONFIGURATION(GameplayConfiguration)
 public:
  AnimationCurve WinCurve, LidSlideToBox, BoxEnters, BoxLeaving;
  float BoxEntersAndLeavingTime = 0;
  float UpStartDelay = 0, DownStartDelay = 0, UpTime = 0, DownTime = 0;
  float NextUpStartDelay = 0, NextDownStartDelay = 0;
  float LidDownTime = 0;
  float WinScreenTime = 0;
  float PatternPosition = 0;  // stored; nothing reads it
  Vec3 OneChocolate;
  Vec3 TwoChocolate1, TwoChocolate2;
  Vec3 ThreeChocolate1, ThreeChocolate2, ThreeChocolate3;

  static GameplayConfiguration* Instance() { return Cached(CacheOf<GameplayConfiguration>()); }
  static void Instance(GameplayConfiguration* value) {
    CacheOf<GameplayConfiguration>() = Ref<GameplayConfiguration>(value);
  }

  // Operator action (the level tool's button): deletes the save file, clears the preference store and
  // logs "All data cleared!". The game never calls it.
  static void ClearAllGameFiles();

  void ReadFields(FieldReader& fields) override;
};

}  // namespace vt
