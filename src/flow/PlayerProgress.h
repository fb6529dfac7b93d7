// The player's persistent record: level counter, theme, stored flags and the last pause or quit time.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "flow/DateTime.h"

namespace vt {

struct PlayerProgress {
  int32_t Level = 0;  // 0-based; shown to the player as Level + 1
  bool tutorialDone = false;
  int32_t ActualTheme = 0;  // index into the assets configuration's Themes
  bool musicOn = true;
  bool sfxOn = true;
  bool hapticOn = true;
  double appQuitTime = 0;    // local minutes since 0001-01-01 00:00:00 of the last pause or quit
  DateTime appQuitDateTime;  // appQuitTime as a date-time (FillData); never written
  int32_t finishedTutorials = 0;
  bool symbolsOn = true;  // a symbol on every brick, for players who tell colours apart poorly

  // Level + 1, held at the largest 32-bit value instead of wrapping to a negative level.
  void AdvanceLevel() {
    if (Level < INT32_MAX) ++Level;
  }

  // appQuitDateTime <- 0001-01-01 plus appQuitTime minutes (the nearest valid date-time when outside).
  void FillData();

  // The compact JSON text of the save file: the keys in order, no white space, appQuitTime with the
  // digits that read back the same double. symbolsOn, added after the first eight, is always written:
  // earlier versions of the game ignore keys they do not know.
  std::string ToJson() const;
  // A record from a JSON object: missing keys and keys of the wrong kind keep their defaults, unknown
  // keys are ignored, a Level below 0 reads as 0. False (and the defaults) when text is no JSON object.
  static bool FromJson(const std::string& text, PlayerProgress& out);

  bool operator==(const PlayerProgress&) const = default;
};

}  // namespace vt
