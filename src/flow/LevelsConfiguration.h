// The level list in play order and where it starts repeating once exhausted.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "flow/Configuration.h"
#include "flow/LevelSO.h"

namespace vt {

// A level of the list, read with the list; or, when the data folder passed every check in an earlier
// run, read when first asked for (a DataError naming the list's entry if it cannot be). It converts
// to and from a level pointer both ways, so the list reads as a list of levels.
class LevelRef {
 public:
  LevelRef(const LevelSO* level) : level_(level) {}
  LevelRef(std::string name, std::string file, std::string place)
      : name_(std::move(name)), file_(std::move(file)), place_(std::move(place)) {}

  const LevelSO* get() const;
  operator const LevelSO*() const { return get(); }
  const LevelSO& operator*() const { return *get(); }
  const LevelSO* operator->() const { return get(); }

 private:
  mutable const LevelSO* level_ = nullptr;  // owned by the configuration store
  std::string name_, file_, place_;
};

class LevelsConfiguration : public Configuration {
  VT_CONFIGURATION(LevelsConfiguration)
 public:
  std::vector<LevelRef> AllLevels;  // not empty
  int LevelRepeatStartIndex = 0;    // 0 <= value < AllLevels.size()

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
