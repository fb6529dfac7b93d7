// The board model's rules, the solver and the breadth-first walk that measures a level's breadth.
#include "model/BoardModel.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <utility>

namespace vt::model {

std::vector<PieceBrick> PieceShape::Turned(int turns) const {
  std::vector<PieceBrick> out = bricks;
  for (int t = 0; t < ((turns % 4) + 4) % 4; ++t)
    for (PieceBrick& b : out) b = PieceBrick{-b.y, b.x, b.model};
  return out;
}

bool Fits(const Board& board, const std::vector<Cell>& footprint) {
  return std::all_of(footprint.begin(), footprint.end(),
                     [&](const Cell& c) { return board.Contains(c.i, c.j); });
}

std::vector<Placement> LegalPlacements(const Board& board, const PieceShape& shape, int pieceIndex) {
  std::vector<Placement> out;
  if (shape.bricks.empty()) return out;
  std::set<std::vector<std::tuple<int, int, int>>> seen;  // a symmetric piece offers the same result twice
  int turnCount = shape.rotary ? 4 : 1;
  for (int turns = 0; turns < turnCount; ++turns) {
    std::vector<PieceBrick> turned = shape.Turned(turns);
    int x0 = turned.front().x, y0 = turned.front().y;
    for (int j = 0; j < board.height; ++j)
      for (int i = 0; i < board.width; ++i) {
        std::vector<Cell> cells;
        for (const PieceBrick& b : turned) cells.push_back({i + b.x - x0, j + b.y - y0});
        if (!Fits(board, cells)) continue;
        std::vector<std::tuple<int, int, int>> footprint;
        for (size_t k = 0; k < cells.size(); ++k)
          footprint.emplace_back(cells[k].i, cells[k].j, turned[k].model);
        std::sort(footprint.begin(), footprint.end());
        if (!seen.insert(footprint).second) continue;
        out.push_back({pieceIndex, turns, i, j});
      }
  }
  return out;
}

Board Apply(const Board& board, const PieceShape& shape, const Placement& p) {
  Board next = board;
  std::vector<PieceBrick> turned = shape.Turned(p.turns);
  int x0 = turned.front().x, y0 = turned.front().y;
  for (const PieceBrick& b : turned) next.At(p.i + b.x - x0, p.j + b.y - y0) = b.model;  // later bricks win
  return next;
}

int Matching(const Board& board, const Board& target) {
  int n = 0;
  for (int k = 0; k < board.Size(); ++k) n += board.cells[k] != kEmpty && board.cells[k] == target.cells[k];
  return n;
}

float MatchShare(const Board& board, const Board& target) {
  if (board.Size() == 0) return 0;
  return static_cast<float>(Matching(board, target)) / static_cast<float>(board.Size());
}

bool Solved(const Board& board, const Board& target) { return Matching(board, target) == board.Size(); }

namespace {

// Places as bits: bit k stands for cell k (i + j * width).
using Places = uint32_t;

// What one placement does to the set of wrong places: the places it covers, and those of them whose
// brick is the one the pattern wants there (a piece's bricks lie on distinct places).
struct PlaceMove {
  Placement via;
  Places covers = 0, fits = 0;
};

std::vector<PlaceMove> PlaceMoves(const Level& level) {
  std::vector<PlaceMove> moves;
  for (size_t p = 0; p < level.pieces.size(); ++p) {
    const PieceShape& shape = level.pieces[p];
    for (const Placement& m : LegalPlacements(level.start, shape, static_cast<int>(p))) {
      PlaceMove move{m};
      std::vector<PieceBrick> turned = shape.Turned(m.turns);
      int x0 = turned.front().x, y0 = turned.front().y;
      for (const PieceBrick& b : turned) {
        int cell = (m.i + b.x - x0) + (m.j + b.y - y0) * level.start.width;
        move.covers |= Places{1} << cell;
        if (b.model == level.target.cells[cell]) move.fits |= Places{1} << cell;
      }
      moves.push_back(move);
    }
  }
  return moves;
}

// The places that do not match (every target place holds a model, so an empty place is wrong too).
Places WrongPlaces(const Board& board, const Board& target) {
  Places wrong = 0;
  for (int k = 0; k < board.Size(); ++k)
    if (board.cells[k] != target.cells[k]) wrong |= Places{1} << k;
  return wrong;
}

constexpr uint8_t kNever = 255;

// Fewest placements that make every place match, for each set of wrong places (kNever: none do).
//
// A sequence of placements ends on the pattern exactly when, for every placement, each brick it leaves
// for good (on a place no later placement covers) is the one wanted there, and the places no placement
// covers were right from the start. So what a board still needs depends only on its set of wrong
// places, and a solution read backwards is a walk over sets of settled places: from none settled, a
// placement may go before the settled ones when every brick it puts off them fits, and settles what it
// covers. A solution for wrong places W is such a walk ending on a superset of W. Each useful step
// settles a new place, so the walk is at most one step per place and meets at most 2^9 sets.
std::vector<uint8_t> PlacementsNeeded(const std::vector<PlaceMove>& moves, int placeCount) {
  const size_t sets = size_t{1} << placeCount;
  std::vector<uint8_t> steps(sets, kNever);
  std::vector<Places> queue{0};
  steps[0] = 0;
  for (size_t at = 0; at < queue.size(); ++at) {
    const Places settled = queue[at];
    for (const PlaceMove& m : moves) {
      if (m.covers & ~settled & ~m.fits) continue;  // a brick left for good would be wrong
      const Places next = settled | m.covers;
      if (steps[next] != kNever) continue;
      steps[next] = static_cast<uint8_t>(steps[settled] + 1);
      queue.push_back(next);
    }
  }
  // Wrong places W need as few placements as the cheapest settled set containing W.
  for (int k = 0; k < placeCount; ++k)
    for (Places w = 0; w < sets; ++w)
      if (!(w & (Places{1} << k))) steps[w] = std::min(steps[w], steps[w | (Places{1} << k)]);
  return steps;
}

// A board as a number: each cell's model + 1 in 6 bits (43 values), first place in the highest bits.
uint64_t Key(const Board& b) {
  uint64_t k = 0;
  for (int i = 0; i < b.Size(); ++i) k = k * 64 + static_cast<uint64_t>(b.cells[i] + 1);
  return k;
}

// What one placement does to a board's key: the bits of the places it covers are replaced, so the next
// key is (key & ~mask) | bits.
struct KeyMove {
  uint64_t mask = 0, bits = 0;
};

KeyMove KeyMoveOf(const Board& board, const PieceShape& shape, const Placement& p) {
  KeyMove m;
  std::vector<PieceBrick> turned = shape.Turned(p.turns);
  int x0 = turned.front().x, y0 = turned.front().y;
  for (const PieceBrick& b : turned) {
    int cell = (p.i + b.x - x0) + (p.j + b.y - y0) * board.width;
    int shift = 6 * (board.Size() - 1 - cell);  // as in Key: the first place in the highest bits
    m.mask |= uint64_t{63} << shift;
    m.bits = (m.bits & ~(uint64_t{63} << shift)) | (static_cast<uint64_t>(b.model + 1) << shift);
  }
  return m;
}

// Visited boards: open addressing over keys, 0 marking a free slot (the empty board, whose key is 0,
// is kept aside).
class VisitedSet {
 public:
  VisitedSet() : slots_(1 << 12, 0) {}
  // True when key was new.
  bool Insert(uint64_t key) {
    if (key == 0) return !std::exchange(zeroSeen_, true);
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    return Put(slots_, key);
  }

 private:
  static size_t Hash(uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    return static_cast<size_t>(k);
  }
  bool Put(std::vector<uint64_t>& slots, uint64_t key) {
    size_t mask = slots.size() - 1;
    for (size_t at = Hash(key) & mask;; at = (at + 1) & mask) {
      if (slots[at] == key) return false;
      if (slots[at] == 0) {
        slots[at] = key;
        ++count_;
        return true;
      }
    }
  }
  void Grow() {
    std::vector<uint64_t> bigger(slots_.size() * 2, 0);
    count_ = 0;
    for (uint64_t k : slots_)
      if (k) Put(bigger, k);
    slots_.swap(bigger);
  }
  std::vector<uint64_t> slots_;
  size_t count_ = 0;
  bool zeroSeen_ = false;
};

// Distinct boards a breadth-first walk over boards meets until it reaches the pattern (every reachable
// one when none does), moves tried in the solver's order.
size_t BoardsMet(const Level& level, const std::vector<PlaceMove>& placeMoves) {
  std::vector<KeyMove> moves;
  for (const PlaceMove& m : placeMoves)
    moves.push_back(KeyMoveOf(level.start, level.pieces[m.via.piece], m.via));
  const uint64_t goal = Key(level.target);
  std::vector<uint64_t> boards{Key(level.start)};
  VisitedSet visited;
  visited.Insert(boards[0]);
  for (size_t at = 0; at < boards.size(); ++at)
    for (const KeyMove& m : moves) {
      const uint64_t key = (boards[at] & ~m.mask) | m.bits;
      if (!visited.Insert(key)) continue;
      boards.push_back(key);
      if (key == goal) return boards.size();
    }
  return boards.size();
}

}  // namespace

std::optional<std::vector<Placement>> Solve(const Level& level) { return Solve(level, nullptr); }

std::optional<std::vector<Placement>> Solve(const Level& level, size_t* boardsSeen) {
  if (boardsSeen) *boardsSeen = 1;
  if (Solved(level.start, level.target)) return std::vector<Placement>{};
  for (int k = 0; k < level.target.Size(); ++k)
    if (level.target.cells[k] == kEmpty) return std::nullopt;  // an empty target place never matches
  const std::vector<PlaceMove> moves = PlaceMoves(level);
  if (boardsSeen) *boardsSeen = BoardsMet(level, moves);
  const std::vector<uint8_t> needed = PlacementsNeeded(moves, level.target.Size());
  Places wrong = WrongPlaces(level.start, level.target);
  if (needed[wrong] == kNever) return std::nullopt;
  // Forwards, each time the first move (in piece, turn, place order) that leaves one placement fewer to
  // go: of the shortest solutions, the first in that order, as a breadth-first search over boards finds.
  std::vector<Placement> path;
  for (int left = needed[wrong]; left > 0; --left)
    for (const PlaceMove& m : moves) {
      const Places next = (wrong & ~m.covers) | (m.covers & ~m.fits);
      if (needed[next] != left - 1) continue;
      path.push_back(m.via);
      wrong = next;
      break;
    }
  return path;
}

std::string Describe(const Placement& p) {
  return "piece " + std::to_string(p.piece) + (p.turns ? " turned " + std::to_string(p.turns * 90) : "") +
         " at [" + std::to_string(p.i) + ", " + std::to_string(p.j) + "]";
}

}  // namespace vt::model
