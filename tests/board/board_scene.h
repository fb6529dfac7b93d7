// The shipped scene run headless for the board tests: data folder, a scratch save folder, recorded
// haptics and trace, and levels made in the test from the shipped brick templates.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "flow/CellGrid.h"
#include "flow/LevelSO.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/Haptics.h"
#include "platform/services/Trace.h"
#include "support/Uses.h"

namespace vt::test {

class BoardScene : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Steps frames of 1/60 s until the game clock has advanced by `seconds` (at least one frame).
  void RunFor(double seconds);
  void RunUntil(double t);
  double Now() { return rt->Time().Time(); }

  // A grid from authored rows, top row first; each entry a brick model name, or "" for an empty cell.
  CellGrid Grid(const std::vector<std::vector<std::string>>& rows);
  // A level with that winning pattern and those pre-placed bricks (empty when not given).
  LevelSO Level(const std::vector<std::vector<std::string>>& pattern,
                const std::vector<std::vector<std::string>>& placed = {});

  std::filesystem::path saveDir;
  std::unique_ptr<Runtime> rt;
  std::unique_ptr<Resources> res;
  RecordingHaptics haptics;
  std::unique_ptr<Trace::Capture> trace;
  vt::test::Uses uses;
};

}  // namespace vt::test
