// The solver proving the shipped level list: every level's shortest solution, from models built once;
// and the level tool's whole check of the data folder (loading every document, then solving).
#include <benchmark/benchmark.h>

#include "flow/GameComponents.h"
#include "levels/LevelAudit.h"

namespace vt::model {
namespace {

void BM_SolveLevelList(benchmark::State& state) {
  RegisterGameComponents();
  std::vector<Level> levels;
  {
    LevelAudit audit(VANTREL_DATA_DIR);
    audit.CheckAll(false);
    for (const LevelResult& l : audit.Levels()) levels.push_back(l.model);
  }
  size_t placements = 0;
  for (auto _ : state) {
    placements = 0;
    for (const Level& l : levels) {
      auto solution = Solve(l);
      if (!solution)
        state.SkipWithError("a shipped level is unsolvable");
      else
        placements += solution->size();
    }
    benchmark::DoNotOptimize(placements);
  }
  state.counters["levels"] = static_cast<double>(levels.size());
  state.counters["placements"] = static_cast<double>(placements);
}
BENCHMARK(BM_SolveLevelList)->Unit(benchmark::kMillisecond);

void BM_CheckDataFolder(benchmark::State& state) {
  RegisterGameComponents();
  for (auto _ : state) {
    LevelAudit audit(VANTREL_DATA_DIR);
    audit.CheckAll(false);
    if (!audit.Sound()) state.SkipWithError("the data folder is not sound");
    benchmark::DoNotOptimize(audit.Levels().size());
  }
}
BENCHMARK(BM_CheckDataFolder)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vt::model
