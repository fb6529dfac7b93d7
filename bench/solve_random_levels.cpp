// The solver on random levels of rising difficulty (fixed seeds): per box size, brick models and pieces,
// the median and the worst time of one solve, counting the levels it proves unsolvable.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <vector>

#include "model/BoardModel.h"

namespace vt::model {
namespace {

struct Difficulty {
  int width, height, models, pieces;
};

constexpr int kLevelsPerRow = 48;

// A connected piece of 1 to 4 bricks grown inside 3 x 3, each brick of any of the models, maybe rotary.
PieceShape RandomPiece(std::mt19937& random, int models) {
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  std::vector<std::pair<int, int>> cells{{pick(3), pick(3)}};
  for (int size = 1 + pick(4); static_cast<int>(cells.size()) < size;) {
    auto [x, y] = cells[pick(static_cast<int>(cells.size()))];
    static constexpr int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
    int d = pick(4);
    std::pair<int, int> next{x + dx[d], y + dy[d]};
    if (next.first < 0 || next.first > 2 || next.second < 0 || next.second > 2) continue;
    if (std::find(cells.begin(), cells.end(), next) == cells.end()) cells.push_back(next);
  }
  std::sort(cells.begin(), cells.end());  // column by column, authored top row first
  PieceShape shape;
  for (auto [x, y] : cells) shape.bricks.push_back({x, -y, static_cast<int8_t>(pick(models))});
  shape.rotary = pick(2) == 1;
  return shape;
}

// Half the levels take their pattern from a random play (mostly solvable), half a random pattern
// (mostly unsolvable, which the solver must prove).
Level RandomLevel(std::mt19937& random, const Difficulty& d, bool played) {
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  Level l;
  l.start = Board(d.width, d.height);
  for (int8_t& c : l.start.cells) c = pick(2) ? static_cast<int8_t>(pick(d.models)) : kEmpty;
  for (int k = l.start.Size(); k < kMaxSide * kMaxSide; ++k) l.start.cells[k] = kEmpty;
  for (int p = 0; p < d.pieces; ++p) l.pieces.push_back(RandomPiece(random, d.models));
  l.target = l.start;
  if (played)
    for (int step = 0, steps = 2 + pick(7); step < steps; ++step) {
      int p = pick(d.pieces);
      auto legal = LegalPlacements(l.target, l.pieces[p], p);
      if (!legal.empty())
        l.target = Apply(l.target, l.pieces[p], legal[pick(static_cast<int>(legal.size()))]);
    }
  for (int k = 0; k < l.target.Size(); ++k)
    if (!played || l.target.cells[k] == kEmpty) l.target.cells[k] = static_cast<int8_t>(pick(d.models));
  return l;
}

// The fastest of a few solves (one when a solve is slow).
double SolveSeconds(const Level& level, std::optional<std::vector<Placement>>& answer) {
  double best = 1e9, spent = 0;
  for (int run = 0; run < 5 && spent < 0.05; ++run) {
    auto t0 = std::chrono::steady_clock::now();
    answer = Solve(level);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    best = std::min(best, s);
    spent += s;
  }
  return best;
}

int Run() {
  std::vector<Difficulty> rows{{2, 2, 6, 3}, {3, 2, 6, 3}};
  for (int models = 2; models <= 6; ++models)
    for (int pieces = 1; pieces <= 3; ++pieces) rows.push_back({3, 3, models, pieces});
  std::printf("%-5s %6s %6s %6s %10s %8s %11s %11s\n", "box", "models", "pieces", "levels", "unsolvable",
              "longest", "median ms", "worst ms");
  for (size_t r = 0; r < rows.size(); ++r) {
    const Difficulty& d = rows[r];
    std::mt19937 random(static_cast<unsigned>(1000 + 100 * d.width + 10 * d.models + d.pieces));
    std::vector<double> times;
    int unsolvable = 0;
    size_t longest = 0;
    for (int n = 0; n < kLevelsPerRow; ++n) {
      Level level = RandomLevel(random, d, n % 2 == 0);
      std::optional<std::vector<Placement>> answer;
      times.push_back(SolveSeconds(level, answer) * 1e3);
      if (answer)
        longest = std::max(longest, answer->size());
      else
        ++unsolvable;
    }
    std::sort(times.begin(), times.end());
    std::printf("%dx%-3d %6d %6d %6zu %10d %8zu %11.4f %11.4f\n", d.width, d.height, d.models, d.pieces,
                times.size(), unsolvable, longest, times[times.size() / 2], times.back());
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace
}  // namespace vt::model

int main() { return vt::model::Run(); }
