// Damage between frames: what is redrawn when things stay, move, come, go, or the whole scene changes.
#include "render/Damage.h"

#include <gtest/gtest.h>

#include "platform/math/CameraMath.h"

namespace vt {
namespace {

// Feeds Damage a sequence of frames and checks the rectangles it asks to redraw. A frame is Begin
// with the size and a scene value, one Note per visible drawer with its look and pixels, then
// Finish, which compares it with the frame before. Since that state carries over, the order of
// frames within a test matters. The last test checks ProjectBox, which turns a box in the world
// into such a pixel rectangle.
constexpr int kW = 540, kH = 960;
// The upper ends are exclusive: x1 is the width itself, not the last column.
const PixelRect kWhole{0, 0, kW, kH};

int a, b;  // drawers: only their addresses matter

TEST(Damage, RedrawsTheOldAndNewPixelsOfWhatChangedAndNothingElse) {
  Damage damage;
  damage.Begin(kW, kH, 1);
  damage.Note(&a, 10, {10, 10, 50, 50});
  damage.Note(&b, 20, {300, 700, 340, 740});
  EXPECT_EQ(damage.Finish(), std::vector<PixelRect>{kWhole}) << "the first frame is whole";

  damage.Begin(kW, kH, 1);
  damage.Note(&a, 10, {10, 10, 50, 50});
  damage.Note(&b, 20, {300, 700, 340, 740});
  EXPECT_TRUE(damage.Finish().empty()) << "nothing changed";

  struct Case {
    const char* what;
    PixelRect aPixels;
    uint64_t aLook;
    bool bShown;
    std::vector<PixelRect> expected;
  };
  // Each case is compared with the one before it, so they can't be reordered. In the first, a
  // moves from x 10..50 to 20..60; the places overlap and join into 10..60. In the last, 20..60
  // and 400..440 lie far apart and stay two, sparing the gap between them.
  const Case cases[] = {
      {"a moves a little: both places, as one", {20, 10, 60, 50}, 10, true, {{10, 10, 60, 50}}},
      {"a changes its look in place", {20, 10, 60, 50}, 11, true, {{20, 10, 60, 50}}},
      {"b goes", {20, 10, 60, 50}, 11, false, {{300, 700, 340, 740}}},
      {"b comes back", {20, 10, 60, 50}, 11, true, {{300, 700, 340, 740}}},
      {"a jumps far: two places", {400, 10, 440, 50}, 11, true, {{20, 10, 60, 50}, {400, 10, 440, 50}}},
  };
  for (const Case& k : cases) {
    damage.Begin(kW, kH, 1);
    damage.Note(&a, k.aLook, k.aPixels);
    // Leaving out the Note is how a drawer disappears; its old pixels must then be redrawn.
    if (k.bShown) damage.Note(&b, 20, {300, 700, 340, 740});
    std::vector<PixelRect> rects = damage.Finish();
    // Sorted by left edge so that the test doesn't depend on the order Finish returns.
    std::sort(rects.begin(), rects.end(), [](auto& p, auto& q) { return p.x0 < q.x0; });
    EXPECT_EQ(rects, k.expected) << k.what;
  }
}

TEST(Damage, RedrawsWholeWhenTheSceneTheSizeOrMostOfTheScreenChanges) {
  Damage damage;
  auto frame = [&](int w, int h, uint64_t scene, PixelRect pixels) {
    damage.Begin(w, h, scene);
    damage.Note(&a, 1, pixels);
    return damage.Finish();
  };
  // Sets the frame to compare with; its own result is whole anyway, being the first.
  frame(kW, kH, 1, {0, 0, 10, 10});
  EXPECT_EQ(frame(kW, kH, 2, {0, 0, 10, 10}), std::vector<PixelRect>{kWhole}) << "the camera moved";
  EXPECT_EQ(frame(kW, 900, 2, {0, 0, 10, 10}), (std::vector<PixelRect>{{0, 0, kW, 900}})) << "resized";
  // Back to the full height, so that the next frame differs from this one in its pixels alone.
  frame(kW, kH, 2, {0, 0, 10, 10});
  // 500 x 900 is 450000 of 518400 pixels, about 87%, so one whole redraw replaces the part.
  EXPECT_EQ(frame(kW, kH, 2, {0, 0, 500, 900}), std::vector<PixelRect>{kWhole}) << "most of the screen";
  frame(kW, kH, 2, {0, 0, 10, 10});
  // The frames before and after are identical, so a whole redraw can come from this call alone.
  damage.Invalidate();
  EXPECT_EQ(frame(kW, kH, 2, {0, 0, 10, 10}), std::vector<PixelRect>{kWhole}) << "the picture was lost";
}

TEST(Damage, KeepsFewRectanglesThatDoNotOverlap) {
  Damage damage;
  int drawers[12];
  auto frame = [&](int offset) {
    damage.Begin(kW, kH, 1);
    for (int i = 0; i < 12; ++i)  // small things spread over the screen, far apart
      damage.Note(&drawers[i], 1,
                  {(i % 3) * 200 + offset, (i / 3) * 240, (i % 3) * 200 + offset + 8, (i / 3) * 240 + 8});
    return damage.Finish();
  };
  frame(0);
  std::vector<PixelRect> rects = frame(1);
  ASSERT_FALSE(rects.empty());
  // All twelve things moved, yet the list may not grow past the limit, however many places
  // changed.
  EXPECT_LE(rects.size(), Damage::kMaxRects);
  long long area = 0;
  for (size_t i = 0; i < rects.size(); ++i) {
    area += rects[i].Area();
    for (size_t j = i + 1; j < rects.size(); ++j) EXPECT_FALSE(rects[i].Overlaps(rects[j]));
  }
  for (int i = 0; i < 12; ++i) {  // every moved thing is inside some rectangle
    // Old and new place together: 8 pixels wide, shifted by 1, makes 9. Thing 4, for example,
    // covers x 200..209 and y 240..248.
    PixelRect moved{(i % 3) * 200, (i / 3) * 240, (i % 3) * 200 + 9, (i / 3) * 240 + 8};
    bool covered = false;
    // One rectangle has to hold the whole area; two that share it between them would not count.
    for (const PixelRect& r : rects)
      covered |= r.x0 <= moved.x0 && r.y0 <= moved.y0 && r.x1 >= moved.x1 && r.y1 >= moved.y1;
    EXPECT_TRUE(covered) << "thing " << i;
  }
}

TEST(ProjectBox, CoversTheBoxOnScreenAndAllOfItWhenBehindTheCamera) {
  CameraPose pose;  // at z = -10 looking along +z
  Mat4 viewProj = ProjectionMatrix(pose, kW, kH) * ViewMatrix(pose);
  Vec3 lo{-0.5f, -0.5f, -0.5f}, hi{0.5f, 0.5f, 0.5f};
  PixelRect r = ProjectBox(viewProj, lo, hi, kW, kH);
  // Four of the eight corners, two on the near face and two on the far one. The strict comparisons
  // ask for some margin around the projected points.
  for (Vec3 corner : {lo, hi, Vec3{lo.x, hi.y, lo.z}, Vec3{hi.x, lo.y, hi.z}}) {
    Vec3 s = WorldToScreenPoint(pose, kW, kH, corner);
    EXPECT_TRUE(s.x > r.x0 && s.x < r.x1 && s.y > r.y0 && s.y < r.y1) << s.x << ", " << s.y;
  }
  EXPECT_LT(r.Area(), kW * kH / 10) << "a small box covers little";
  // The box spans z -20 to -19 while the camera stands at -10 looking the other way, so its
  // projection can't bound it and the whole screen is the cautious answer.
  EXPECT_EQ(ProjectBox(viewProj, {0, 0, -20}, {1, 1, -19}, kW, kH), kWhole) << "behind the camera";
  EXPECT_TRUE(ProjectBox(viewProj, {40, 0, 0}, {41, 1, 1}, kW, kH).Empty()) << "off screen";
}

}  // namespace
}  // namespace vt
