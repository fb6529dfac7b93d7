// The level list in play order and where it starts repeating once exhausted.
#pragma once

#include <vector>

#include "flow/Configuration.h"
#include "flow/LevelSO.h"

namespace vt {

class LevelsConfiguration : public Configuration {
  VT_CONFIGURATION(LevelsConfiguration)
 public:
  std::vector<const LevelSO*> AllLevels;  // not empty
  int LevelRepeatStartIndex = 0;          // 0 <= value < AllLevels.size()

  // The loaded asset (loaded on first read); setting replaces it.
  static LevelsConfiguration* Instance() { return Cached(CacheOf<LevelsConfiguration>()); }
  static void Instance(LevelsConfiguration* value) {
    CacheOf<LevelsConfiguration>() = Ref<LevelsConfiguration>(value);
  }

  // The level for the game manager's level counter.
  const LevelSO* GetReapitingLevel() const;
  // The index into AllLevels for a level counter: the list once, then its tail from
  // LevelRepeatStartIndex again and again.
  int RepeatingIndex(int levelCounter) const;

  void ReadFields(FieldReader& fields) override;
};

}  // namespace vt
