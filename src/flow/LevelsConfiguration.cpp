// The level list and the repeat rule.
#include "flow/LevelsConfiguration.h"

#include "flow/Definitions.h"
#include "flow/GameManager.h"
#include "platform/resources/FieldReaderTemplates.h"
#include "platform/resources/Resources.h"

namespace vt {

// Keeps the level list and maps an ever-growing counter onto it. ReadFields stores each entry
// either as a loaded level or as a name, which get() resolves on first use and remembers.
// GetReapitingLevel then picks the entry for the manager's counter.
const LevelSO* LevelRef::get() const {
  if (!level_ && !name_.empty()) level_ = &Definitions::Level(name_, file_, place_);
  return level_;
}

// With 10 levels and start index 3, counter 9 gives 9, 10 gives 3, 16 gives 9 and 17 gives 3
// again. The list must not be empty.
int LevelsConfiguration::RepeatingIndex(int levelCounter) const {
  const int n = static_cast<int>(AllLevels.size());
  if (levelCounter < n) return levelCounter < 0 ? 0 : levelCounter;
  const int s = LevelRepeatStartIndex;
  return s + (levelCounter - s) % (n - s);
}

const LevelSO* LevelsConfiguration::GetReapitingLevel() const {
  if (AllLevels.empty()) return nullptr;
  GameManager* manager = GameManager::Instance();
  return AllLevels[RepeatingIndex(manager ? manager->Progress.Level : 0)];
}

void LevelsConfiguration::ReadFields(FieldReader& fields) {
  std::vector<std::string> names;
  fields.Require("AllLevels", names);
  if (names.empty()) fields.Fail("AllLevels", "a list of at least one level (levels/<name>)");
  AllLevels.clear();
  // Checked in an earlier run: each level is read when the game first asks for it.
  const bool readAll = !fields.GetResources().CheckedBefore();
  for (size_t i = 0; i < names.size(); ++i) {
    // Kept with the name so that a level failing later, on first use, is still reported at its
    // entry, such as "/AllLevels/4".
    std::string place = "/AllLevels/" + std::to_string(i);
    if (readAll)
      AllLevels.emplace_back(&Definitions::Level(names[i], fields.File(), place));
    else
      AllLevels.emplace_back(std::move(names[i]), fields.File(), std::move(place));
  }
  fields.Require("LevelRepeatStartIndex", LevelRepeatStartIndex);
  // Keeps n - s in RepeatingIndex at 1 or more, so its remainder never divides by zero.
  if (LevelRepeatStartIndex < 0 || LevelRepeatStartIndex >= static_cast<int>(AllLevels.size()))
    fields.Fail("LevelRepeatStartIndex", "an index into AllLevels, 0 to " +
                                             std::to_string(AllLevels.size() - 1) + " (found " +
                                             std::to_string(LevelRepeatStartIndex) + ")");
}

}  // namespace vt
