// The board model's rules and the breadth-first solver.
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
        bool fits = true;
        std::vector<std::tuple<int, int, int>> footprint;
        for (const PieceBrick& b : turned) {
          int bi = i + b.x - x0, bj = j + b.y - y0;
          if (!board.Contains(bi, bj)) {
            fits = false;
            break;
          }
          footprint.emplace_back(bi, bj, b.model);
        }
        if (!fits) continue;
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

bool Solved(const Board& board, const Board& target) { return Matching(board, target) == board.Size(); }

namespace {

// A board as a number: each cell's model + 1 in 6 bits (43 values), first place in the highest bits.
uint64_t Key(const Board& b) {
  uint64_t k = 0;
  for (int i = 0; i < b.Size(); ++i) k = k * 64 + static_cast<uint64_t>(b.cells[i] + 1);
  return k;
}

// What one placement does to a board's key: the bits of the places it covers are replaced (a piece's
// bricks lie on distinct places), so the next key is (key & ~mask) | bits.
struct KeyMove {
  Placement via;
  uint64_t mask = 0, bits = 0;
};

KeyMove KeyMoveOf(const Board& board, const PieceShape& shape, const Placement& p) {
  KeyMove m;
  m.via = p;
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

}  // namespace

std::optional<std::vector<Placement>> Solve(const Level& level) { return Solve(level, nullptr); }

std::optional<std::vector<Placement>> Solve(const Level& level, size_t* boardsSeen) {
  if (boardsSeen) *boardsSeen = 1;
  if (Solved(level.start, level.target)) return std::vector<Placement>{};
  for (int k = 0; k < level.target.Size(); ++k)
    if (level.target.cells[k] == kEmpty) return std::nullopt;  // an empty target place never matches
  std::vector<KeyMove> moves;
  for (size_t p = 0; p < level.pieces.size(); ++p)
    for (const Placement& m : LegalPlacements(level.start, level.pieces[p], static_cast<int>(p)))
      moves.push_back(KeyMoveOf(level.start, level.pieces[p], m));

  // Breadth-first: boards (as keys) in the order found, each with its parent and the move that made it.
  struct Node {
    uint64_t key;
    int parent;
    int move;
  };
  const uint64_t goal = Key(level.target);
  std::vector<Node> nodes{{Key(level.start), -1, -1}};
  VisitedSet visited;
  visited.Insert(nodes[0].key);
  for (size_t at = 0; at < nodes.size(); ++at) {
    const uint64_t from = nodes[at].key;
    for (size_t m = 0; m < moves.size(); ++m) {
      const uint64_t key = (from & ~moves[m].mask) | moves[m].bits;
      if (!visited.Insert(key)) continue;
      nodes.push_back({key, static_cast<int>(at), static_cast<int>(m)});
      if (boardsSeen) *boardsSeen = nodes.size();
      if (key == goal) {
        std::vector<Placement> path;
        for (int n = static_cast<int>(nodes.size()) - 1; nodes[n].parent >= 0; n = nodes[n].parent)
          path.push_back(moves[nodes[n].move].via);
        std::reverse(path.begin(), path.end());
        return path;
      }
    }
  }
  return std::nullopt;
}

std::string Describe(const Placement& p) {
  return "piece " + std::to_string(p.piece) + (p.turns ? " turned " + std::to_string(p.turns * 90) : "") +
         " at [" + std::to_string(p.i) + ", " + std::to_string(p.j) + "]";
}

}  // namespace vt::model
