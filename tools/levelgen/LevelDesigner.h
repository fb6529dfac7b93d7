// Designs levels for the shipped list: random pieces and placements on a box, kept only when the
// solver finds the shortest solution in the tier's range with the turns and overwrites the tier asks for.
#pragma once

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "flow/BrickModel.h"
#include "model/BoardModel.h"

namespace vt::levelgen {

// One stretch of the difficulty curve.
struct Tier {
  int count = 1;                           // levels of this tier
  std::vector<std::pair<int, int>> sizes;  // box sizes (columns, rows) to draw from
  int minPieces = 1, maxPieces = 1;
  int minCells = 1, maxCells = 1;        // bricks per piece
  int minRotary = 0, maxRotary = 0;      // rotary pieces per level
  int minPlaced = 0, maxPlaced = 0;      // bricks lying in the box at the start
  int minShortest = 1, maxShortest = 1;  // the shortest solution's length
  bool needTurn = false;                 // the level cannot be won as short without turning
  bool needOverwrite = false;            // the shortest solution covers bricks already lying there
  bool mixedPieces = false;              // pieces may carry two models
  int colours = 3;                       // models in the level's palette
  size_t maxBoards = 20000;              // the search's breadth, so levels stay readable
};

// A designed level: authored grids (rows top first, each cell a model or none) and its pieces.
struct Design {
  struct Piece {
    int width = 1, height = 1;
    std::vector<std::vector<int>> rows;  // model or -1
    bool rotary = false;
  };
  int width = 3, height = 3;
  std::vector<std::vector<int>> pattern;  // every cell a model
  std::vector<std::vector<int>> placed;   // model or -1
  std::vector<Piece> pieces;
  int shortest = 0, turns = 0, overwrites = 0;
  size_t boards = 0;
};

class LevelDesigner {
 public:
  explicit LevelDesigner(uint32_t seed) : random_(seed) {}

  // A level of the tier using palette (models); throws std::runtime_error when none is found.
  Design Make(const Tier& tier, const std::vector<BrickModel>& palette);

 private:
  int Range(int lo, int hi);  // [lo, hi]
  Design::Piece RandomPiece(const Tier& tier, const std::vector<int>& colours);
  bool Accept(const Tier& tier, Design& design, const model::Level& level);

  std::mt19937 random_;
  std::set<std::string> made_;  // levels already designed, to keep the list free of repeats
};

// The pure model of a design (the game's conventions: FromLevel of its definition).
model::Level ModelOf(const Design& design);

}  // namespace vt::levelgen
