// The board model's rules and the breadth-first solver.
#include "model/BoardModel.h"

#include <algorithm>
#include <deque>
#include <set>
#include <unordered_map>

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
uint64_t Key(const Board& b) {
  uint64_t k = 0;
  for (int i = 0; i < b.Size(); ++i) k = k * 64 + static_cast<uint64_t>(b.cells[i] + 1);
  return k;
}
}  // namespace

std::optional<std::vector<Placement>> Solve(const Level& level) {
  if (Solved(level.start, level.target)) return std::vector<Placement>{};
  std::vector<std::vector<Placement>> moves;
  for (size_t p = 0; p < level.pieces.size(); ++p)
    moves.push_back(LegalPlacements(level.start, level.pieces[p], static_cast<int>(p)));

  struct Node {
    Board board;
    int parent;
    Placement via;
  };
  std::vector<Node> nodes{{level.start, -1, {}}};
  std::unordered_map<uint64_t, int> visited{{Key(level.start), 0}};
  std::deque<int> queue{0};
  while (!queue.empty()) {
    int at = queue.front();
    queue.pop_front();
    for (size_t p = 0; p < moves.size(); ++p)
      for (const Placement& m : moves[p]) {
        Board next = Apply(nodes[at].board, level.pieces[p], m);
        if (!visited.emplace(Key(next), static_cast<int>(nodes.size())).second) continue;
        nodes.push_back({next, at, m});
        int id = static_cast<int>(nodes.size()) - 1;
        if (Solved(next, level.target)) {
          std::vector<Placement> path;
          for (int n = id; nodes[n].parent >= 0; n = nodes[n].parent) path.push_back(nodes[n].via);
          std::reverse(path.begin(), path.end());
          return path;
        }
        queue.push_back(id);
      }
  }
  return std::nullopt;
}

std::string Describe(const Placement& p) {
  return "piece " + std::to_string(p.piece) + (p.turns ? " turned " + std::to_string(p.turns * 90) : "") +
         " at [" + std::to_string(p.i) + ", " + std::to_string(p.j) + "]";
}

}  // namespace vt::model
