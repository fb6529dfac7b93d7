// The level repeat rule and the theme rotation, as tables.
#include <gtest/gtest.h>

#include "flow/GameManager.h"
#include "flow/LevelsConfiguration.h"

namespace vt {
namespace {

void Fill(LevelsConfiguration& config, int count, int repeatStart) {
  static std::vector<LevelSO> levels(20);
  config.AllLevels.clear();
  for (int i = 0; i < count; ++i) config.AllLevels.push_back(&levels[i]);
  config.LevelRepeatStartIndex = repeatStart;
}

struct RepeatCase {
  int levels, start, counter, index;
};

TEST(LevelRepeat, PlaysTheListOnceThenItsTailForEver) {
  const RepeatCase cases[] = {
      {10, 3, 0, 0},  {10, 3, 9, 9},  {10, 3, 10, 3},
      {10, 3, 11, 4}, {10, 3, 16, 9}, {10, 3, 17, 3},
      {1, 0, 0, 0},   {1, 0, 1, 0},   {1, 0, 1000, 0},
      {5, 4, 4, 4},   {5, 4, 5, 4},   {5, 4, 100, 4},
      {10, 0, 10, 0}, {10, 0, 23, 3}, {14, 3, 14, 3},
      {14, 3, 25, 3}, {14, 3, 26, 4}, {3, 1, 2147483647, 1 + (2147483647 - 1) % 2},
  };
  for (const RepeatCase& c : cases) {
    LevelsConfiguration config;
    Fill(config, c.levels, c.start);
    EXPECT_EQ(config.RepeatingIndex(c.counter), c.index)
        << c.levels << " levels, repeat from " << c.start << ", counter " << c.counter;
  }
}

TEST(ThemeRotation, ThreeThemesEveryFiveLevels) {
  // From level 0 and theme 0: levels 0-4 theme 0, 5-9 theme 1, 10 theme 2, 11-14 theme 0, 15-19
  // theme 1, 20 theme 2, 21 theme 0. Each win moves the counter on and then applies the rule.
  int theme = 0;
  std::vector<int> seen = {theme};
  for (int level = 1; level <= 21; ++level) {
    theme = GameManager::NextTheme(theme, 3, level, 5);
    seen.push_back(theme);
  }
  const std::vector<int> expected = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 0};
  EXPECT_EQ(seen, expected);
}

TEST(ThemeRotation, Rules) {
  struct Case {
    int theme, themes, level, change, next;
  } cases[] = {
      {0, 3, 5, 5, 1},                    // a win at counter 4 moves to 5: next theme
      {2, 3, 7, 5, 0},                    // the last theme goes back to 0 whatever the level
      {2, 3, 10, 5, 0},                   // also on a multiple
      {0, 1, 5, 5, 0},                    // a single theme stays 0
      {0, 1, 3, 1, 0},  {1, 4, 3, 1, 2},  // every level with LevelChange 1
      {0, 3, 4, 5, 0},                    // not a multiple: stays
      {0, 3, 0, 5, 1},                    // debug mode replays counter 0: still a multiple
      {5, 3, 1, 5, 0},                    // outside a shortened list: back to 0
  };
  for (const Case& c : cases)
    EXPECT_EQ(GameManager::NextTheme(c.theme, c.themes, c.level, c.change), c.next)
        << "theme " << c.theme << " of " << c.themes << ", level " << c.level << ", change " << c.change;
}

}  // namespace
}  // namespace vt
