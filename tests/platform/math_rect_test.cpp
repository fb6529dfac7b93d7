// Rectangles: edges, centre, and which points lie inside.
#include <gtest/gtest.h>

#include "platform/math/Rect.h"

namespace vt {
namespace {

// Builds rectangles from x, y, width and height and compares their edges, containment and overlap
// with values worked out by hand; the tests share no state.
TEST(Rect, EdgesAndCentre) {
  Rect r{10, 20, 100, 50};
  EXPECT_EQ(r.XMin(), 10);
  EXPECT_EQ(r.XMax(), 110);
  EXPECT_EQ(r.YMin(), 20);
  EXPECT_EQ(r.YMax(), 70);
  EXPECT_EQ(r.Center(), (Vec2{60, 45}));
  EXPECT_EQ(Rect::MinMax(10, 20, 110, 70), r);
  EXPECT_EQ(Rect(Vec2{10, 20}, Vec2{100, 50}), r);
}

TEST(Rect, NegativeSizeSwapsMinimumAndMaximum) {
  // From x 110 a width of -100 reaches 10, so the edges must be ordered by value and not by which
  // one was given.
  Rect r{110, 70, -100, -50};
  EXPECT_EQ(r.XMin(), 10);
  EXPECT_EQ(r.XMax(), 110);
  EXPECT_EQ(r.YMin(), 20);
  EXPECT_EQ(r.YMax(), 70);
  EXPECT_EQ(r.Center(), (Vec2{60, 45}));
  EXPECT_TRUE(r.Contains(Vec2{50, 50}));
}

TEST(Rect, ContainsTheMinimumEdgesButNotTheMaximumEdges) {
  Rect r{0, 0, 10, 10};
  struct Case {
    Vec2 p;
    bool inside;
  } cases[] = {{{5, 5}, true},   {{0, 0}, true},       {{0, 9.99f}, true}, {{10, 5}, false},
               {{5, 10}, false}, {{-0.01f, 5}, false}, {{5, -1}, false},   {{10, 10}, false}};
  // With the maximum edges left out, two rectangles side by side cannot both claim a point on
  // their common edge.
  for (const Case& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << ", " << c.p.y;
  EXPECT_TRUE(r.Contains(Vec3{5, 5, -100})) << "z is ignored";
  EXPECT_FALSE(Rect{}.Contains(Vec2{0, 0})) << "an empty rectangle holds nothing";
}

TEST(Rect, OverlapsNeedsSharedArea) {
  Rect a{0, 0, 10, 10};
  EXPECT_TRUE(a.Overlaps({5, 5, 10, 10}));
  EXPECT_TRUE(a.Overlaps({2, 2, 1, 1}));
  EXPECT_FALSE(a.Overlaps({10, 0, 5, 5})) << "touching edges share no area";
  EXPECT_FALSE(a.Overlaps({-20, -20, 5, 5}));
}

}  // namespace
}  // namespace vt
