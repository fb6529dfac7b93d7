// The board model and the solver: hand-made levels with known answers, and random and shipped levels
// against a plain breadth-first search over boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <set>
#include <string>

#include "levels/LevelAudit.h"
#include "model/BoardModel.h"

namespace vt::model {
namespace {

constexpr int8_t R = 0, G = 1, B = 2;

Board Filled(int w, int h, std::initializer_list<int8_t> rowsTopFirst) {
  Board b(w, h);
  auto it = rowsTopFirst.begin();
  for (int row = h - 1; row >= 0; --row)
    for (int i = 0; i < w; ++i) b.At(i, row) = *it++;
  return b;
}

PieceShape Bar(std::initializer_list<int8_t> models, bool rotary) {  // a vertical bar, top brick first
  PieceShape s;
  int y = 0;
  for (int8_t m : models) s.bricks.push_back({0, y--, m});
  s.rotary = rotary;
  return s;
}

TEST(BoardModel, TurningCarriesXOntoY) {
  PieceShape s{{{0, 0, R}, {1, 0, G}}, true};
  auto t = s.Turned(1);
  EXPECT_EQ(t[1].x, 0);
  EXPECT_EQ(t[1].y, 1);
  EXPECT_EQ(s.Turned(4)[1].x, 1);
}

TEST(BoardModel, PlacementsKeepEveryBrickOnTheBoard) {
  Board b(3, 3);
  EXPECT_EQ(LegalPlacements(b, Bar({R, R, R}, false), 0).size(), 3u);  // a 3-bar fits in 3 columns
  EXPECT_EQ(LegalPlacements(b, Bar({R, R, R}, true), 0).size(), 6u);   // and 3 rows when turned
  EXPECT_EQ(LegalPlacements(Board(1, 1), Bar({R, G}, true), 0).size(), 0u);
  // A symmetric piece's turns by 180 give the same footprint only when the models agree.
  EXPECT_EQ(LegalPlacements(Board(2, 1), Bar({R, R}, true), 0).size(), 1u);
  EXPECT_EQ(LegalPlacements(Board(2, 1), Bar({R, G}, true), 0).size(), 2u);
}

TEST(BoardModel, LaterBrickOverwritesAndMatchesCount) {
  Board b = Filled(2, 1, {R, kEmpty});
  Board target = Filled(2, 1, {G, G});
  PieceShape single{{{0, 0, G}}, false};
  Board after = Apply(b, single, {0, 0, 0, 0});
  EXPECT_EQ(after.At(0, 0), G);
  EXPECT_EQ(Matching(after, target), 1);
  EXPECT_FALSE(Solved(after, target));
}

TEST(Solver, KnownShortestAnswers) {
  struct Case {
    const char* name;
    Level level;
    size_t length;
  };
  Level single{Board(1, 1), Filled(1, 1, {R}), {PieceShape{{{0, 0, R}}, false}}};
  // A 1x3 column filled by one vertical bar.
  Level column{Board(1, 3), Filled(1, 3, {R, G, B}), {Bar({R, G, B}, false)}};
  // A 3x1 row needs the bar turned: top brick R must end on the left, so turn by 270 (x -> -y ...).
  Level row{Board(3, 1), Filled(3, 1, {R, G, B}), {Bar({B, G, R}, true)}};
  // 2x2: two singles of different colours; the pre-placed bricks leave two places to fix.
  Level preplaced{Filled(2, 2, {R, R, kEmpty, kEmpty}),
                  Filled(2, 2, {R, R, G, B}),
                  {PieceShape{{{0, 0, G}}, false}, PieceShape{{{0, 0, B}}, false}}};
  // Overwrite: a 2-bar of R,R over a 2x1 then a single G fixes the right place.
  Level overwrite{Board(2, 1),
                  Filled(2, 1, {R, G}),
                  {PieceShape{{{0, 0, R}, {1, 0, R}}, false}, PieceShape{{{0, 0, G}}, false}}};
  for (const Case& c : {Case{"single", single, 1}, Case{"column", column, 1}, Case{"row", row, 1},
                        Case{"preplaced", preplaced, 2}, Case{"overwrite", overwrite, 2}}) {
    auto answer = Solve(c.level);
    ASSERT_TRUE(answer) << c.name;
    EXPECT_EQ(answer->size(), c.length) << c.name;
    Board b = c.level.start;
    for (const Placement& p : *answer) b = Apply(b, c.level.pieces[p.piece], p);
    EXPECT_TRUE(Solved(b, c.level.target)) << c.name;
  }
}

TEST(Solver, OverwriteOrderMatters) {
  // 3x1 target G R G with a fixed 3-bar of G and a single R: bar first, then the single on the middle.
  Level l{Board(3, 1),
          Filled(3, 1, {G, R, G}),
          {PieceShape{{{0, 0, R}}, false}, PieceShape{{{0, 0, G}, {1, 0, G}, {2, 0, G}}, false}}};
  auto answer = Solve(l);
  ASSERT_TRUE(answer);
  ASSERT_EQ(answer->size(), 2u);
  EXPECT_EQ((*answer)[0].piece, 1);
  EXPECT_EQ((*answer)[1], (Placement{0, 0, 1, 0}));
}

TEST(Solver, ReportsUnsolvableLevels) {
  // No piece carries blue.
  Level noBlue{Board(2, 1), Filled(2, 1, {R, B}), {PieceShape{{{0, 0, R}}, false}}};
  EXPECT_FALSE(Solve(noBlue));
  // A fixed horizontal bar cannot fill a column.
  Level tooWide{Board(1, 2), Filled(1, 2, {R, R}), {PieceShape{{{0, 0, R}, {1, 0, R}}, false}}};
  EXPECT_FALSE(Solve(tooWide));
  // Already solved: an empty answer.
  Level done{Filled(1, 1, {R}), Filled(1, 1, {R}), {PieceShape{{{0, 0, G}}, false}}};
  ASSERT_TRUE(Solve(done));
  EXPECT_TRUE(Solve(done)->empty());
}

}  // namespace
}  // namespace vt::model

namespace vt::model {
namespace {

// The plain answer to compare with: breadth-first over whole boards, moves tried in the order of
// LegalPlacements, piece by piece; the first board to match ends the walk.
struct Reference {
  std::optional<std::vector<Placement>> solution;
  size_t boardsMet = 1;
};

Reference BreadthFirst(const Level& level) {
  Reference out;
  if (Solved(level.start, level.target)) {
    out.solution.emplace();
    return out;
  }
  std::vector<Placement> moves;
  for (size_t p = 0; p < level.pieces.size(); ++p)
    for (const Placement& m : LegalPlacements(level.start, level.pieces[p], static_cast<int>(p)))
      moves.push_back(m);
  struct Node {
    Board board;
    int parent;
    Placement via;
  };
  std::vector<Node> nodes{{level.start, -1, {}}};
  std::set<std::array<int8_t, kMaxSide * kMaxSide>> seen{level.start.cells};
  for (size_t at = 0; at < nodes.size(); ++at)
    for (const Placement& m : moves) {
      Board next = Apply(nodes[at].board, level.pieces[m.piece], m);
      if (!seen.insert(next.cells).second) continue;
      nodes.push_back({next, static_cast<int>(at), m});
      if (Solved(next, level.target)) {
        out.boardsMet = nodes.size();
        std::vector<Placement> path;
        for (int n = static_cast<int>(nodes.size()) - 1; nodes[n].parent >= 0; n = nodes[n].parent)
          path.push_back(nodes[n].via);
        out.solution.emplace(path.rbegin(), path.rend());
        return out;
      }
    }
  out.boardsMet = nodes.size();
  return out;
}

struct RandomKind {
  int width, height, models, pieces;
};

// A connected piece of 1 to 4 bricks inside 3 x 3, any models, maybe rotary; the start half empty; the
// pattern from a random play (mostly solvable) or at random (mostly not).
Level RandomLevel(std::mt19937& random, const RandomKind& kind, bool played) {
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  Level l;
  l.start = Board(kind.width, kind.height);
  for (int k = 0; k < l.start.Size(); ++k)
    l.start.cells[k] = pick(2) ? static_cast<int8_t>(pick(kind.models)) : kEmpty;
  for (int p = 0; p < kind.pieces; ++p) {
    std::vector<std::pair<int, int>> cells{{pick(3), pick(3)}};
    for (int size = 1 + pick(4); static_cast<int>(cells.size()) < size;) {
      auto [x, y] = cells[pick(static_cast<int>(cells.size()))];
      std::pair<int, int> next =
          pick(2) ? std::pair{x + 1 - 2 * pick(2), y} : std::pair{x, y + 1 - 2 * pick(2)};
      if (next.first < 0 || next.first > 2 || next.second < 0 || next.second > 2) continue;
      if (std::find(cells.begin(), cells.end(), next) == cells.end()) cells.push_back(next);
    }
    std::sort(cells.begin(), cells.end());
    PieceShape shape;
    for (auto [x, y] : cells) shape.bricks.push_back({x, -y, static_cast<int8_t>(pick(kind.models))});
    shape.rotary = pick(2) == 1;
    l.pieces.push_back(shape);
  }
  l.target = l.start;
  if (played)
    for (int step = 0, steps = 1 + pick(7); step < steps; ++step) {
      int p = pick(kind.pieces);
      auto legal = LegalPlacements(l.target, l.pieces[p], p);
      if (!legal.empty())
        l.target = Apply(l.target, l.pieces[p], legal[pick(static_cast<int>(legal.size()))]);
    }
  for (int k = 0; k < l.target.Size(); ++k)
    if (!played || l.target.cells[k] == kEmpty) l.target.cells[k] = static_cast<int8_t>(pick(kind.models));
  return l;
}

std::string Show(const std::optional<std::vector<Placement>>& s) {
  if (!s) return "unsolvable";
  std::string out;
  for (const Placement& p : *s) out += Describe(p) + "; ";
  return out;
}

// The solver's answer is the breadth-first one, move for move (the autoplay and the level tool show
// it), and its breadth count is the boards that walk meets.
void ExpectSameAsBreadthFirst(const Level& level, const std::string& name) {
  Reference expected = BreadthFirst(level);
  size_t boards = 0;
  auto answer = Solve(level, &boards);
  EXPECT_EQ(Show(answer), Show(expected.solution)) << name;
  EXPECT_EQ(boards, expected.boardsMet) << name;
  EXPECT_EQ(Show(Solve(level)), Show(answer)) << name;
  if (!answer) return;
  Board b = level.start;
  for (const Placement& p : *answer) b = Apply(b, level.pieces[p.piece], p);
  EXPECT_TRUE(Solved(b, level.target)) << name;
}

TEST(Solver, AgreesWithBreadthFirstOnRandomLevels) {
  const RandomKind kinds[] = {{1, 1, 2, 1}, {2, 1, 2, 2}, {1, 3, 3, 2}, {2, 2, 2, 1}, {2, 2, 3, 3},
                              {3, 2, 2, 2}, {3, 2, 4, 3}, {2, 3, 6, 3}, {3, 3, 2, 1}, {3, 3, 2, 3},
                              {3, 3, 3, 2}, {3, 3, 3, 3}, {3, 3, 4, 2}};
  int solvable = 0, unsolvable = 0, longest = 0;
  for (const RandomKind& kind : kinds) {
    std::mt19937 random(
        static_cast<unsigned>(kind.width * 1000 + kind.height * 100 + kind.models * 10 + kind.pieces));
    for (int n = 0; n < 16; ++n) {
      Level level = RandomLevel(random, kind, n % 2 == 0);
      std::string name = std::to_string(kind.width) + "x" + std::to_string(kind.height) + ", " +
                         std::to_string(kind.models) + " models, " + std::to_string(kind.pieces) +
                         " pieces, level " + std::to_string(n);
      ExpectSameAsBreadthFirst(level, name);
      auto answer = Solve(level);
      answer ? ++solvable : ++unsolvable;
      if (answer) longest = std::max(longest, static_cast<int>(answer->size()));
    }
  }
  EXPECT_GT(solvable, 40);  // the table exercises both verdicts and long solutions
  EXPECT_GT(unsolvable, 40);
  EXPECT_GE(longest, 6);
}

TEST(Solver, AgreesWithBreadthFirstOnTheShippedLevels) {
  LevelAudit audit(VANTREL_DATA_DIR);
  audit.CheckAll(false);
  ASSERT_GE(audit.Levels().size(), 60u);
  for (const LevelResult& l : audit.Levels()) ExpectSameAsBreadthFirst(l.model, l.name);
}

TEST(Solver, AnEmptyTargetPlaceNeverMatches) {
  Level l{Board(2, 1), Board(2, 1), {PieceShape{{{0, 0, R}}, false}}};
  l.target.At(0, 0) = R;  // the other place wants nothing, which no brick is
  EXPECT_FALSE(Solve(l));
}

TEST(Solver, MeasuresTurnsAndOverwrites) {
  // 3x1 G R G: the G bar (not turned) then the R single on top of its middle brick.
  Level l{Board(3, 1),
          Filled(3, 1, {G, R, G}),
          {PieceShape{{{0, 0, R}}, false}, PieceShape{{{0, 0, G}, {1, 0, G}, {2, 0, G}}, false}}};
  int turns = -1, overwrites = -1;
  Measure(l, *Solve(l), turns, overwrites);
  EXPECT_EQ(turns, 0);
  EXPECT_EQ(overwrites, 1);
  // A 1x3 column of R G B from a horizontal bar B G R: turning once carries x onto y, B lands lowest...
  Level column{Board(1, 3), Filled(1, 3, {B, G, R}), {PieceShape{{{0, 0, R}, {1, 0, G}, {2, 0, B}}, true}}};
  auto answer = Solve(column);
  ASSERT_TRUE(answer);
  Measure(column, *answer, turns, overwrites);
  EXPECT_EQ((*answer)[0].turns, 1);  // ... so R sits at the bottom, row 0
  EXPECT_EQ(turns, 1);
  EXPECT_EQ(overwrites, 0);
  Level wrong{Board(1, 3), Filled(1, 3, {R, G, B}), column.pieces};
  answer = Solve(wrong);
  ASSERT_TRUE(answer);
  EXPECT_EQ((*answer)[0].turns, 3);  // R on top needs three taps
}

}  // namespace
}  // namespace vt::model
