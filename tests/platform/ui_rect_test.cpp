// Interface rectangles under a screen-overlay canvas: scale, anchors and pivots, relayout, conversions.
#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransformUtility.h"
#include "ui_fixture.h"

namespace vt::uitest {
namespace {

// Builds small rectangle trees under a canvas and compares their places with pixel values worked
// out by hand. Anchored positions, sizes and local rectangles are in canvas units, while world
// rectangles and positions are in screen pixels with the origin at the bottom left; the canvas
// scale factor links the two. Several tests change the screen, a size or a transform after the
// first layout and read again, so they also check that dependent rectangles follow. Where the
// canvas is 1:1, units and pixels can be mixed freely.
TEST_F(UiTest, CanvasScaleBlendsWidthAndHeightRatiosLogarithmically) {
  struct Case {
    int w, h;
    float match, scale;
  } cases[] = {
      {540, 960, 0, 0.5f},      {540, 960, 1, 0.5f},       {1080, 1080, 0, 1},
      {1080, 1080, 1, 0.5625f}, {1080, 1080, 0.5f, 0.75f}, {2160, 1920, 0.5f, std::sqrt(2.0f)},
  };
  Canvas* canvas = MakeCanvas("Canvas", 0, {1080, 1920});
  for (const Case& c : cases) {
    SetScreen(c.w, c.h);
    canvas->matchWidthOrHeight = c.match;
    // At 1080 x 1080 the ratios to the reference are 1 and 0.5625. Match 0.5 gives the square root
    // of their product, 0.75, where a plain average would give 0.78. For 2160 x 1920 the ratios 2
    // and 1 give the square root of 2.
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f) << c.w << "x" << c.h << " match " << c.match;
    Vec2 size = canvas->Size();
    EXPECT_NEAR(size.x, c.w / c.scale, 1e-2f);
    EXPECT_NEAR(size.y, c.h / c.scale, 1e-2f);
    auto* rect = canvas->Owner().GetComponent<RectTransform>();
    // The canvas rectangle covers the screen in pixels at any scale; only its size in units
    // changes, such as 1440 x 1440 units for 1080 pixels at 0.75.
    EXPECT_TRUE(NearRect(rect->GetWorldRect(), Rect(0, 0, float(c.w), float(c.h))));
  }
  // Without a reference resolution there are no ratios to blend, and the fixed scaleFactor
  // applies.
  canvas->referenceResolution = {0, 0};
  canvas->scaleFactor = 2;
  EXPECT_EQ(canvas->ScaleFactor(), 2);
}

TEST_F(UiTest, AnchorsAndPivotsPlaceRectanglesAtANonReferenceScreenSize) {
  SetScreen(720, 1280);  // two thirds of the reference: one unit is 2/3 pixel
  Canvas* canvas = MakeCanvas("Canvas", 0, {1080, 1920}, 0.5f);
  const float s = 2.0f / 3;
  ASSERT_NEAR(canvas->ScaleFactor(), s, 1e-6f);

  // A badge in the top-right corner, 20 units in from the right and 30 down from the top.
  RectTransform* badge = MakeRect("Badge", *canvas, {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100});
  // The local rectangle is measured from the pivot. With the pivot at the top-right corner it lies
  // wholly on the negative side.
  EXPECT_TRUE(NearRect(badge->GetRect(), Rect(-200, -100, 200, 100)));
  EXPECT_TRUE(NearRect(badge->GetWorldRect(),
                       Rect::MinMax(720 - 220 * s, 1280 - 130 * s, 720 - 20 * s, 1280 - 30 * s)));

  // A bottom band stretched across the lower half with 20-unit margins, raised by 10 units.
  RectTransform* band = MakeRect("Band", *canvas, {0, 0}, {1, 0.5f}, {0.5f, 0}, {0, 10}, {-40, 0});
  // Stretched anchors add sizeDelta to the span between them: 1080 - 40 = 1040 wide and 960 + 0
  // high. The pivot at the middle of the bottom edge puts the left side at -520.
  EXPECT_TRUE(NearRect(band->GetRect(), Rect(-520, 0, 1040, 960)));
  EXPECT_TRUE(NearRect(band->GetWorldRect(), Rect::MinMax(20 * s, 10 * s, 1060 * s, 970 * s)));
  // The offsets run from each anchor corner to the matching corner of the rectangle. The 40 units
  // taken off the width split into 20 on either side, and the raise by 10 shows in both.
  EXPECT_TRUE(Near2(band->OffsetMin(), {20, 10}));
  EXPECT_TRUE(Near2(band->OffsetMax(), {-20, 10}));

  // A square hanging from the band's top edge, 50 units down.
  RectTransform* square = MakeCentred("Square", *band, {0, -50}, {100, 100});
  // Changing the anchors keeps the anchored position of (0, -50), so the square moves to hang from
  // the band's top: 970 - 50 = 920 units for its centre.
  square->SetAnchorMin({0.5f, 1});
  square->SetAnchorMax({0.5f, 1});
  EXPECT_TRUE(NearRect(square->GetWorldRect(),
                       Rect::MinMax(360 - 50 * s, (920 - 50) * s, 360 + 50 * s, (920 + 50) * s)));
  // World positions are screen pixels: the pivot's.
  EXPECT_NEAR(square->WorldPosition().y, 920 * s, 1e-3f);
}

TEST_F(UiTest, AScreenSizeChangeLaysTheTreeOutAgain) {
  SetScreen(540, 960);
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* band = MakeRect("Band", *canvas, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-40, 100});
  RectTransform* label = MakeRect("Label", *band, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 20});
  EXPECT_TRUE(NearRect(band->GetWorldRect(), Rect(20, 0, 500, 100)));

  SetScreen(1170, 2532);
  Frames(1);  // the canvas lays out in its update; the transforms are right for whoever reads them next
  // The label's pivot sits on the band's right edge, 20 pixels in from the screen's: 1170 - 20 =
  // 1150.
  EXPECT_NEAR(label->GetTransform().Position().x, 1150, 1e-3f);
  EXPECT_TRUE(NearRect(label->GetWorldRect(), Rect(1100, 80, 50, 20)));
  SetScreen(600, 800);  // and a read does it without waiting for the frame
  EXPECT_TRUE(NearRect(label->GetWorldRect(), Rect(530, 80, 50, 20)));
}

TEST_F(UiTest, ResizingARectangleMovesTheRectanglesAnchoredInIt) {
  SetScreen(540, 960);
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* panel = MakeCentred("Panel", *canvas, {0, 0}, {200, 200});
  RectTransform* top = MakeRect("Top", *panel, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {40, 40});
  RectTransform* fill = MakeRect("Fill", *panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // This read settles the position at 480 + 100 = 580 before the resize, so the next one would
  // expose a stale value.
  EXPECT_NEAR(top->GetTransform().Position().y, 580, 1e-3f);
  panel->SetSizeDelta({300, 400});
  EXPECT_NEAR(top->GetTransform().Position().y, 680, 1e-3f);  // without any read of Top in between
  EXPECT_TRUE(NearRect(fill->GetWorldRect(), Rect(120, 280, 300, 400)));
  // Only the anchor has moved; the offset from it stays as it was.
  EXPECT_TRUE(Near2(top->AnchoredPosition(), {0, 0}));
}

TEST_F(UiTest, MovingTheTransformFromOutsideBecomesTheAnchoredPosition) {
  SetScreen(540, 960);
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* icon = MakeCentred("Icon", *canvas, {10, 10}, {50, 50});
  icon->GetTransform().SetPosition({100, 200, 0});  // screen pixels, as a pointer-following overlay does
  // The anchors are at the screen centre (270, 480), so the pixel position minus that centre is
  // the anchored position.
  EXPECT_TRUE(Near2(icon->AnchoredPosition(), {100 - 270, 200 - 480}));
  tween::Move(icon->GetTransform(), {300, 300, 0}, 0.1f);
  // The tween takes six frames; the seventh is a margin.
  Frames(7);
  EXPECT_TRUE(Near2(icon->AnchoredPosition(), {30, -180}));
  EXPECT_TRUE(NearRect(icon->GetWorldRect(), Rect(275, 275, 50, 50)));
}

TEST_F(UiTest, ScreenPointsConvertToLocalPointsOfARectangleAndBack) {
  SetScreen(720, 1280);
  Canvas* canvas = MakeCanvas("Canvas", 0, {1080, 1920});
  RectTransform* panel = MakeRect("Panel", *canvas, {0.2f, 0.3f}, {0.2f, 0.3f}, {0, 1}, {15, -5}, {300, 120});
  Rect world = panel->GetWorldRect();
  Vec2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*panel, world.Position(), local));
  // The pivot is the top-left corner, so the bottom-left corner is (0, -120) locally and the
  // top-right one (300, 0).
  EXPECT_TRUE(Near2(local, panel->GetRect().Position()));
  ASSERT_TRUE(
      RectTransformUtility::ScreenPointToLocalPointInRectangle(*panel, {world.XMax(), world.YMax()}, local));
  EXPECT_TRUE(Near2(local, {300, 0}));
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*panel, world.Center()));
  // One pixel beyond the right edge but within the height, so x alone puts it outside.
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*panel, {world.XMax() + 1, world.y + 1}));
  // With no camera a world point already is a screen point, and z is dropped.
  EXPECT_TRUE(Near2(RectTransformUtility::WorldToScreenPoint(nullptr, {12, 34, 56}), {12, 34}));
}

// The flying-icon effects express positions as anchored positions in a full-screen holder.
Vec2 SwitchToRectTransform(const RectTransform& from, const RectTransform& to) {
  Rect fr = from.GetRect();
  Vec2 fromOffset{fr.XMin() + fr.width * 0.5f, fr.YMin() + fr.height * 0.5f};
  // The offset from pivot to centre is in units and is added to pixels, which relies on a 1:1
  // canvas such as the one in the test below.
  Vec2 screen = RectTransformUtility::WorldToScreenPoint(nullptr, from.WorldPosition()) + fromOffset;
  Vec2 local;
  RectTransformUtility::ScreenPointToLocalPointInRectangle(to, screen, local);
  Rect tr = to.GetRect();
  Vec2 toOffset{tr.XMin() + tr.width * 0.5f, tr.YMin() + tr.height * 0.5f};
  // For the star slot the pivot is at (510, 900) and its centre at (470, 860). A full-screen
  // holder with a central pivot has no offset of its own, so the result is (200, 380).
  return to.AnchoredPosition() + local - toOffset;
}

TEST_F(UiTest, AnItemPlacedAtTheSwitchedPositionSitsOnTheSourcesCentre) {
  SetScreen(540, 960);
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* holder = MakeRect("Holder", *canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform* hud = MakeRect("Hud", *canvas, {0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {0, 160});
  struct Case {
    Vec2 anchor, pivot, position, size;
  } sources[] = {
      {{1, 1}, {1, 1}, {-30, -20}, {80, 80}},  // a star slot at the top right
      {{0, 0}, {0, 0}, {25, 60}, {120, 40}},   // a label at the bottom left
      {{0.5f, 0.5f}, {0.2f, 0.9f}, {0, 0}, {64, 32}},
  };
  for (const Case& c : sources) {
    RectTransform* from = MakeRect("From", *hud, c.anchor, c.anchor, c.pivot, c.position, c.size);
    RectTransform* item = MakeCentred("Item", *holder, SwitchToRectTransform(*from, *holder), {50, 50});
    EXPECT_TRUE(Near2(item->GetWorldRect().Center(), from->GetWorldRect().Center()));
    scene.DestroyImmediate(&from->Owner());
    scene.DestroyImmediate(&item->Owner());
  }
}

TEST_F(UiTest, AWorldPointMinusHalfTheScreenIsWhereTheHolderDrawsIt) {
  SetScreen(540, 960);
  GameObject* camObject = scene.CreateObject("Main Camera");
  camObject->SetTag("MainCamera");
  camObject->GetTransform().SetPosition({0, 0, -10});
  Camera* cam = camObject->AddComponent<Camera>();
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* holder = MakeRect("Holder", *canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Vec3 world{1.2f, -2.5f, 0};
  Vec3 screen = cam->WorldToScreenPoint(world);
  // The item is anchored to the holder's centre, which is the screen centre, and one unit is one
  // pixel here.
  Vec2 inHolder{screen.x - 270, screen.y - 480};
  RectTransform* item = MakeCentred("Item", *holder, inHolder, {50, 50});
  EXPECT_TRUE(Near2(item->WorldPosition().xy(), screen.xy()));
}

TEST_F(UiTest, ASafeAreaPanelWithZeroOffsetsCoversTheSafeArea) {
  // A reference of 2340 x 5064 gives scale 0.5 on this screen. The anchors are fractions of the
  // screen, so the scale must cancel out.
  for (float scale : {0.5f, 1.0f}) {
    SetScreen(1170, 2532);
    rt.Screen().safeArea = Rect(0, 102, 1170, 2289);  // a notch at the top, a bar at the bottom
    Canvas* canvas = MakeCanvas("Canvas", 0, {1170 / scale, 2532 / scale});
    const Rect& safe = rt.Screen().safeArea;
    float w = float(rt.Screen().width), h = float(rt.Screen().height);
    RectTransform* panel =
        MakeRect("Safe", *canvas, {safe.x / w, safe.y / h},
                 {(safe.x + safe.width) / w, (safe.y + safe.height) / h}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    EXPECT_TRUE(NearRect(panel->GetWorldRect(), safe, 1e-2f)) << "scale " << scale;
    // Removes the panel along with its canvas, so the next scale starts without them.
    scene.DestroyImmediate(&canvas->Owner());
  }
}

}  // namespace
}  // namespace vt::uitest
