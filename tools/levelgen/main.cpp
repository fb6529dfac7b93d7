// levelgen: writes the shipped level list after its hand-made opening: tiers of rising difficulty,
// each level's star limits from its shortest solution, then checks the folder with the level tool.
//
//   levelgen DATA_DIR [--keep N] [--seed S]
// keeps the first N levels of LevelsConfiguration.AllLevels (default 14) and writes the rest.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "LevelDesigner.h"
#include "LevelDocuments.h"
#include "flow/Configuration.h"
#include "flow/GameComponents.h"
#include "flow/LevelsConfiguration.h"
#include "levels/LevelTool.h"
#include "platform/core/DataError.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/EngineContext.h"

using namespace vt;
using namespace vt::levelgen;
using M = BrickModel;

namespace {

// Three models each that read apart at a glance; together they use all 42 brick templates.
const std::vector<std::vector<BrickModel>> kPalettes = {
    {M::Choco01, M::Choco03, M::Choco04},                                        // dark, white, ruby
    {M::Brick01, M::Brick03, M::Brick05},                                        // strawberry, lime, sky
    {M::Red, M::Yellow, M::Blue},         {M::Choco02, M::Choco05, M::Brick11},  // milk, caramel, pistachio
    {M::Brick02, M::Brick06, M::Brick08},                                        // orange, plum, lemon cream
    {M::Brick22, M::Brick23, M::Brick24},                                        // gold, silver and rose foil
    {M::Green, M::Purple, M::Black},      {M::Brick07, M::Brick10, M::Brick04},  // bubblegum, blueberry, mint
    {M::Brick12, M::Brick15, M::Brick16},                                        // coffee, coconut, matcha
    {M::Brick09, M::Brick19, M::Brick30},                                        // dark cherry, anise, ice
    {M::Brick13, M::Brick14, M::Brick26},  // dusted cocoa, toffee, marbled
    {M::Brick17, M::Brick20, M::Brick21},  // raspberry, lavender, teal
    {M::Brick25, M::Brick27, M::Choco06},  // caramel swirl, dark orange, praline
    {M::Brick18, M::Brick28, M::Brick29},  // peach, blackberry, sapphire
};

std::vector<Tier> Curve() {
  const std::vector<std::pair<int, int>> small{{2, 2}, {3, 2}, {2, 3}}, big{{3, 3}};
  std::vector<Tier> tiers;
  Tier t;
  // Two pieces on small boxes, a few bricks already in.
  t = {};
  t.count = 6, t.sizes = small, t.minPieces = t.maxPieces = 2, t.minCells = 1, t.maxCells = 3;
  t.maxRotary = 1, t.maxPlaced = 2, t.minShortest = 2, t.maxShortest = 3, t.colours = 2;
  tiers.push_back(t);
  // Turning becomes necessary.
  t = {};
  t.count = 8, t.sizes = {{3, 3}, {2, 3}, {3, 2}}, t.minPieces = t.maxPieces = 2, t.minCells = 2,
  t.maxCells = 3;
  t.minRotary = 1, t.maxRotary = 2, t.maxPlaced = 2, t.minShortest = 2, t.maxShortest = 3, t.needTurn = true;
  t.colours = 2;
  tiers.push_back(t);
  // Full boxes where a brick has to be covered again.
  t = {};
  t.count = 10, t.sizes = big, t.minPieces = 2, t.maxPieces = 3, t.minCells = 2, t.maxCells = 4;
  t.minRotary = 1, t.maxRotary = 2, t.minPlaced = 1, t.maxPlaced = 3, t.minShortest = t.maxShortest = 3;
  t.needOverwrite = true;
  tiers.push_back(t);
  // Three pieces, turns and overwrites together; pieces of two models.
  t = {};
  t.count = 12, t.sizes = big, t.minPieces = t.maxPieces = 3, t.minCells = 2, t.maxCells = 4;
  t.minRotary = 1, t.maxRotary = 2, t.maxPlaced = 3, t.minShortest = 3, t.maxShortest = 4;
  t.needTurn = t.needOverwrite = t.mixedPieces = true;
  tiers.push_back(t);
  t.count = 12, t.maxCells = 5, t.minRotary = 2, t.maxRotary = 3, t.maxPlaced = 2, t.minShortest = 4,
  t.maxShortest = 5;
  tiers.push_back(t);
  // The long ones: four models, five or six placements.
  t.count = 6, t.maxPlaced = 3, t.minShortest = 5, t.maxShortest = 6, t.colours = 4, t.maxBoards = 40000;
  tiers.push_back(t);
  t.count = 4, t.minShortest = 6;
  tiers.push_back(t);
  return tiers;
}

int TwoStarsFor(int shortest) { return shortest + (shortest <= 2 ? 2 : shortest <= 4 ? 3 : 4); }

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  RegisterGameComponents();
  EngineContext engine;
  EngineContext::Scope current(engine);
  if (args.empty() || args[0][0] == '-') {
    std::cerr << "usage: levelgen DATA_DIR [--keep N] [--seed S]\n";
    return 2;
  }
  std::string folder = args[0];
  int keep = 14;
  uint32_t seed = 20240611;
  for (size_t i = 1; i + 1 < args.size(); i += 2) {
    if (args[i] == "--keep")
      keep = std::stoi(args[i + 1]);
    else if (args[i] == "--seed")
      seed = static_cast<uint32_t>(std::stoul(args[i + 1]));
  }

  std::vector<std::string> list;
  {
    EngineSetup setup;
    setup.dataFolder = folder;
    EngineContext designing(std::move(setup));
    EngineContext::Scope reading(designing);
    try {
      LevelsConfiguration* levels = Configuration::Load<LevelsConfiguration>();
      for (int i = 0; levels && i < keep && i < static_cast<int>(levels->AllLevels.size()); ++i)
        list.push_back(levels->AllLevels[i]->name);
    } catch (const DataError& e) {
      std::cerr << "levelgen: " << e.what() << '\n';
      return 1;
    }

    LevelDesigner designer(seed);
    LevelDocuments documents(folder);
    size_t palette = 0;
    for (const Tier& tier : Curve()) {
      std::vector<Design> designs;
      for (int n = 0; n < tier.count; ++n, ++palette) {
        std::vector<BrickModel> colours = kPalettes[palette % kPalettes.size()];
        colours.push_back(kPalettes[(palette + 1) % kPalettes.size()][0]);
        designs.push_back(designer.Make(tier, colours));
      }
      std::stable_sort(designs.begin(), designs.end(), [](const Design& a, const Design& b) {
        return a.shortest != b.shortest ? a.shortest < b.shortest : a.boards < b.boards;
      });
      for (const Design& d : designs) {
        char name[16];
        std::snprintf(name, sizeof name, "L%03zu", list.size() + 1);
        list.push_back(documents.WriteLevel(name, d, d.shortest, TwoStarsFor(d.shortest)));
      }
    }
    documents.WriteLevelList(list, static_cast<int>(list.size()) / 2);
  }
  return vt::model::RunLevelTool({"report", folder}, std::cout, std::cerr);
}
