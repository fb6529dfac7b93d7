// The board model and the breadth-first solver on small hand-made levels with known answers.
#include <gtest/gtest.h>

#include <random>

#include "model/BoardModel.h"
#include "model/LevelAudit.h"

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

// An independent answer for small levels: the shortest length by iterative deepening (no visited set).
bool Reaches(const Level& level, const Board& board, int depth) {
  if (Solved(board, level.target)) return true;
  if (depth == 0) return false;
  for (size_t p = 0; p < level.pieces.size(); ++p)
    for (const Placement& m : LegalPlacements(board, level.pieces[p], static_cast<int>(p)))
      if (Reaches(level, Apply(board, level.pieces[p], m), depth - 1)) return true;
  return false;
}

std::optional<size_t> ShortestByDeepening(const Level& level, int maxDepth) {
  for (int d = 0; d <= maxDepth; ++d)
    if (Reaches(level, level.start, d)) return d;
  return std::nullopt;
}

TEST(Solver, AgreesWithIterativeDeepeningOnRandomSmallLevels) {
  std::mt19937 random(7);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  int solvable = 0, unsolvable = 0;
  for (int round = 0; round < 200; ++round) {
    Level l;
    int w = 1 + pick(3), h = 1 + pick(2);
    l.start = Board(w, h);
    l.target = Board(w, h);
    for (int k = 0; k < l.target.Size(); ++k) l.target.cells[k] = static_cast<int8_t>(pick(2));
    for (int k = 0; k < l.start.Size(); ++k)
      l.start.cells[k] = pick(4) == 0 ? static_cast<int8_t>(pick(2)) : kEmpty;
    for (int p = 0, n = 1 + pick(2); p < n; ++p) {
      PieceShape s;
      s.rotary = pick(2) == 1;
      s.bricks.push_back({0, 0, static_cast<int8_t>(pick(2))});
      if (pick(2)) s.bricks.push_back({1, 0, static_cast<int8_t>(pick(2))});
      if (pick(3) == 0) s.bricks.push_back({0, -1, static_cast<int8_t>(pick(2))});
      l.pieces.push_back(s);
    }
    size_t boards = 0;
    auto answer = Solve(l, &boards);
    auto expected = ShortestByDeepening(l, 4);
    EXPECT_GE(boards, 1u);
    if (expected) {
      ASSERT_TRUE(answer) << "round " << round;
      EXPECT_EQ(answer->size(), *expected) << "round " << round;
      ++solvable;
    } else if (answer) {
      EXPECT_GT(answer->size(), 4u) << "round " << round;
    } else {
      ++unsolvable;
    }
  }
  EXPECT_GT(solvable, 30);  // the table exercises both verdicts
  EXPECT_GT(unsolvable, 10);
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
