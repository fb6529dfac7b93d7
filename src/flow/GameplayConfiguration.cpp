// Play timings, curves and tray positions, and wiping the saved data.
#include "flow/GameplayConfiguration.h"

#include "flow/PlayerProgressHelper.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/Storage.h"

namespace vt {

// Wipes the saved data on demand and reads the settings of play from their document. The wipe
// leaves the record that a running GameManager holds in memory, so its next save creates the file
// again. Reading works from tables of field names and targets, so all durations share one range
// check.
void GameplayConfiguration::ClearAllGameFiles() {
  const std::string path = PlayerProgressHelper::SaveFilePath();
  if (Storage::Exists(path)) Storage::Remove(path);
  Prefs::DeleteAll();
  Prefs::Save();
  Log::Info("All data cleared!");
}

void GameplayConfiguration::ReadFields(FieldReader& fields) {
  fields.Require("WinCurve", WinCurve);
  fields.Require("LidSlideToBox", LidSlideToBox);
  fields.Require("BoxEnters", BoxEnters);
  fields.Require("BoxLeaving", BoxLeaving);
  const std::pair<const char*, float*> times[] = {{"BoxEntersAndLeavingTime", &BoxEntersAndLeavingTime},
                                                  {"UpStartDelay", &UpStartDelay},
                                                  {"DownStartDelay", &DownStartDelay},
                                                  {"UpTime", &UpTime},
                                                  {"DownTime", &DownTime},
                                                  {"NextUpStartDelay", &NextUpStartDelay},
                                                  {"NextDownStartDelay", &NextDownStartDelay},
                                                  {"LidDownTime", &LidDownTime},
                                                  {"WinScreenTime", &WinScreenTime}};
  for (auto [name, value] : times) {
    fields.Require(name, *value);
    // Written as a negated >= so that NaN, which fails every comparison, is refused too. 0 and 600
    // pass; -1 and 601 do not.
    if (!(*value >= 0) || *value > 600) fields.Fail(name, "a duration of 0 to 600 seconds");
  }
  // The one field taken with Read and not Require; its default is 0.
  fields.Read("PatternPosition", PatternPosition);
  const std::pair<const char*, Vec3*> slots[] = {
      {"OneChocolate", &OneChocolate},       {"TwoChocolate1", &TwoChocolate1},
      {"TwoChocolate2", &TwoChocolate2},     {"ThreeChocolate1", &ThreeChocolate1},
      {"ThreeChocolate2", &ThreeChocolate2}, {"ThreeChocolate3", &ThreeChocolate3}};
  for (auto [name, value] : slots) fields.Require(name, *value);
}

}  // namespace vt
