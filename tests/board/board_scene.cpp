// The board tests' scene fixture.
#include "board/board_scene.h"

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "flow/BrickModel.h"
#include "flow/Configuration.h"
#include "platform/events/EventBus.h"
#include "platform/storage/Storage.h"

namespace vt::test {

// Gives each test its own running copy of the shipped scene. SetUp empties a scratch save folder
// and puts the haptics recorder and resources in place before the scene loads, then steps the game
// until the first level is playable. Tests move time through RunFor and RunUntil, and build levels
// with Level, which relies on Grid and so on the resources made in SetUp.
void BoardScene::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Process id, suite and test name together keep tests running in parallel out of each other's
  // folders.
  saveDir =
      std::filesystem::temp_directory_path() / ("vantrel_board_" + std::to_string(::getpid()) + "-" +
                                                std::string(info->test_suite_name()) + "_" + info->name());
  std::filesystem::remove_all(saveDir);
  Storage::SetPersistentDataPath(saveDir.string());
  uses.Haptics(&haptics);
  trace = std::make_unique<Trace::Capture>();
  rt = std::make_unique<Runtime>();
  res = std::make_unique<Resources>(VANTREL_DATA_DIR);
  uses.Data(res.get());
  Configuration::UnloadAll();
  res->LoadScene("Main", rt->GetScene());
  RunFor(1.5);  // the first level is built, in play, and its entrance tweens have ended
}

void BoardScene::TearDown() {
  // The runtime goes first, while the resources and haptics its scene was set up with still exist.
  rt.reset();
  Configuration::UnloadAll();
  uses.Data(nullptr);
  res.reset();
  trace.reset();
  uses.Haptics(nullptr);
  std::filesystem::remove_all(saveDir);
}

void BoardScene::RunFor(double seconds) { RunUntil(Now() + seconds); }

void BoardScene::RunUntil(double t) {
  // The tolerance absorbs rounding in the summed frame times: RunFor(0.05) takes three steps, not
  // a fourth because the sum fell a hair short.
  do rt->Step(1.0 / 60);
  while (Now() + 1e-9 < t);
}

CellGrid BoardScene::Grid(const std::vector<std::vector<std::string>>& rows) {
  int height = static_cast<int>(rows.size());
  // The first row sets the width, so no later row may be shorter.
  int width = height ? static_cast<int>(rows[0].size()) : 0;
  CellGrid grid(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::string& name = rows[y][x];
      if (name.empty()) continue;
      grid.SetCell(x, y, TemplateRef{&res->GetTemplate("bricks/" + name)},
                   nlohmann::json(name).get<BrickModel>());
    }
  return grid;
}

LevelSO BoardScene::Level(const std::vector<std::vector<std::string>>& pattern,
                          const std::vector<std::vector<std::string>>& placed) {
  LevelSO level;
  level.WinningPattern = Grid(pattern);
  if (placed.empty()) {
    // Sized from the pattern's first row, so the pattern needs at least one row here.
    std::vector<std::vector<std::string>> none(pattern.size(), std::vector<std::string>(pattern[0].size()));
    level.PlacedBricks = Grid(none);
  } else {
    level.PlacedBricks = Grid(placed);
  }
  level.ThreeStars = 3;
  level.TwoStars = 5;
  return level;
}

}  // namespace vt::test
