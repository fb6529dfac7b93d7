// A pure model of a level's play: board states, piece shapes and placements, for the solver, the
// autoplay, the level tool and the tests. Mirrors the game's rules: a placement puts every brick of a
// piece (in one of its turns) on a place of the board, replacing what lay there; turns cost no move.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vt::model {

constexpr int kMaxSide = 3;
constexpr int8_t kEmpty = -1;

// Board place [i, j]: column i from the left, row j from the bottom; cells hold a brick model or kEmpty.
struct Board {
  int width = 3, height = 3;
  std::array<int8_t, kMaxSide * kMaxSide> cells{};

  Board() { cells.fill(kEmpty); }
  Board(int w, int h) : width(w), height(h) { cells.fill(kEmpty); }
  int8_t At(int i, int j) const { return cells[i + j * width]; }
  int8_t& At(int i, int j) { return cells[i + j * width]; }
  bool Contains(int i, int j) const { return i >= 0 && j >= 0 && i < width && j < height; }
  int Size() const { return width * height; }
  bool operator==(const Board&) const = default;
};

// A place of the board: column i from the left, row j from the bottom (either may lie off the board).
struct Cell {
  int i = 0, j = 0;
};

// One brick of a piece, at an offset from the piece's first brick in board units (x right, y up).
struct PieceBrick {
  int x = 0, y = 0;
  int8_t model = 0;
};

// A piece as built in its slot: bricks in the piece's own order (column by column, authored top row
// first within a column), each at authored cell (cx, cy) -> (cx, -cy).
struct PieceShape {
  std::vector<PieceBrick> bricks;
  bool rotary = false;

  // The bricks after `turns` quarter turns (+90 degrees about z each: (x, y) -> (-y, x)).
  std::vector<PieceBrick> Turned(int turns) const;
};

// Piece `piece`, turned `turns` quarters, placed so that its first brick lands on place [i, j].
struct Placement {
  int piece = 0;
  int turns = 0;
  int i = 0, j = 0;
  bool operator==(const Placement&) const = default;
};

struct Level {
  Board start;
  Board target;  // every place holds a model
  std::vector<PieceShape> pieces;
};

// The drop's legality: a piece may be let go when every one of its bricks lies over a place of the board.
bool Fits(const Board& board, const std::vector<Cell>& footprint);
// Every placement of the piece that keeps all its bricks on the board (distinct turns only).
std::vector<Placement> LegalPlacements(const Board& board, const PieceShape& shape, int pieceIndex);
// The board after a placement (which must be legal).
Board Apply(const Board& board, const PieceShape& shape, const Placement& placement);
// The match rule: a place matches when it holds a brick whose model equals the target's there.
// Matching counts the places that match, out of all places.
int Matching(const Board& board, const Board& target);
// The match share for the progress bar: matching places over every place of the board (empty places
// count as not matching); 0 for a board without places.
float MatchShare(const Board& board, const Board& target);
// The full match that wins the level: every place matches.
bool Solved(const Board& board, const Board& target);

// The shortest sequence of placements that makes every place match; among equally short ones, the
// first in the order of pieces, then turns, then places (as LegalPlacements lists them), which prefers
// fewer turns. Empty when the start already matches; nullopt when no sequence exists. Exact and quick
// on any box: the search runs over sets of places, not over boards.
std::optional<std::vector<Placement>> Solve(const Level& level);
// The same, also telling how many distinct boards a breadth-first walk over boards meets until it
// reaches the pattern (all it can reach when it cannot): a measure of a level's breadth for level
// design, which costs as much as that walk.
std::optional<std::vector<Placement>> Solve(const Level& level, size_t* boardsSeen);

std::string Describe(const Placement& p);

}  // namespace vt::model
