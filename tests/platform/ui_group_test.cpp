// Fade groups' effective values up the parent chain, and the interface tweens built on them.
#include <gtest/gtest.h>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"
#include "ui_fixture.h"

namespace vt::uitest {
namespace {

struct GroupTest : UiTest {
  // Screen > Panel > Row > Icon, with a group on each of the first three.
  Canvas* canvas = MakeCanvas("Screen");
  RectTransform* panel = MakeCentred("Panel", *canvas, {0, 0}, {400, 400});
  RectTransform* row = MakeCentred("Row", *panel, {0, 0}, {400, 100});
  RectTransform* icon = MakeCentred("Icon", *row, {0, 0}, {50, 50});
  CanvasGroup* screenGroup = canvas->Owner().AddComponent<CanvasGroup>();
  CanvasGroup* panelGroup = panel->Owner().AddComponent<CanvasGroup>();
  CanvasGroup* rowGroup = row->Owner().AddComponent<CanvasGroup>();
};

TEST_F(GroupTest, OpacityMultipliesAndTheFlagsCombineUpTheChain) {
  struct Case {
    float a[3];
    bool interactable[3], blocks[3];
    bool ignoreAtRow;
    float alpha;
    bool canInteract, canBlock;
  } cases[] = {
      {{1, 1, 1}, {true, true, true}, {true, true, true}, false, 1, true, true},
      {{0.5f, 0.5f, 0.8f}, {true, true, true}, {true, true, true}, false, 0.2f, true, true},
      {{0, 1, 1}, {true, false, true}, {true, true, false}, false, 0, false, false},
      {{0.5f, 0.5f, 0.8f}, {false, true, true}, {true, false, true}, true, 0.8f, true, true},  // row ignores
                                                                                               // parents
  };
  CanvasGroup* groups[3] = {screenGroup, panelGroup, rowGroup};
  for (const Case& c : cases) {
    for (int i = 0; i < 3; ++i) {
      groups[i]->SetAlpha(c.a[i]);
      groups[i]->interactable = c.interactable[i];
      groups[i]->blocksRaycasts = c.blocks[i];
    }
    rowGroup->ignoreParentGroups = c.ignoreAtRow;
    EXPECT_NEAR(CanvasGroup::AlphaOf(icon->Owner()), c.alpha, 1e-6f);
    EXPECT_NEAR(rowGroup->EffectiveAlpha(), c.alpha, 1e-6f);
    EXPECT_EQ(CanvasGroup::InteractableOf(icon->Owner()), c.canInteract);
    EXPECT_EQ(CanvasGroup::BlocksRaycastsOf(icon->Owner()), c.canBlock);
  }
}

TEST_F(GroupTest, ADisabledGroupCountsForNothingAndAGraphicAddsItsOwnAlpha) {
  panelGroup->SetAlpha(0.25f);
  panelGroup->interactable = false;
  auto* image = icon->Owner().AddComponent<Image>();
  image->SetColor({1, 0, 0, 0.5f});
  EXPECT_NEAR(image->EffectiveAlpha(), 0.125f, 1e-6f);
  panelGroup->SetEnabled(false);
  EXPECT_NEAR(image->EffectiveAlpha(), 0.5f, 1e-6f);
  EXPECT_TRUE(CanvasGroup::InteractableOf(icon->Owner()));
  panelGroup->SetAlpha(3);
  EXPECT_EQ(panelGroup->Alpha(), 1);
}

TEST_F(GroupTest, AFadeStartsFromTheCurrentOpacityEasesOutAndLandsOnItsEnd) {
  panelGroup->SetAlpha(0);
  bool done = false;
  tween::Fade(*panelGroup, 1, 0.3f).OnComplete([&] { done = true; });
  panelGroup->SetAlpha(0.2f);  // changed before the fade first moves: it starts from here
  Frames(9);                   // half way: quadratic ease-out is three quarters there
  EXPECT_NEAR(panelGroup->Alpha(), 0.2f + 0.8f * 0.75f, 1e-3f);
  EXPECT_FALSE(done);
  Frames(9);
  EXPECT_EQ(panelGroup->Alpha(), 1);
  EXPECT_TRUE(done);

  tween::Fade(*panelGroup, 0, 0.3f).OnComplete([&] { done = false; });
  Frames(3);
  scene.DestroyImmediate(&panel->Owner());  // the group goes with its object: the fade ends quietly
  Frames(30);
  EXPECT_TRUE(done);
  EXPECT_EQ(rt.Tweens().Count(), 0u);
}

TEST_F(GroupTest, AnchoredPositionAndSizeTweensMoveTheRectangleAndWhatIsAnchoredInIt) {
  RectTransform* corner = MakeRect("Corner", *icon, {1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  tween::AnchorPos(*icon, {100, -50}, 0.4f).SetEase(Ease::InQuart);
  tween::Size(*icon, {50 * 2, 50 * 3}, 0.3f);
  Frames(24);
  EXPECT_EQ(icon->AnchoredPosition(), (Vec2{100, -50}));
  EXPECT_EQ(icon->SizeDelta(), (Vec2{100, 150}));
  // Row's centre is the screen centre (270, 480); Icon's top-right corner carries Corner.
  EXPECT_TRUE(Near2(corner->WorldPosition().xy(), {270 + 100 + 50, 480 - 50 + 75}));
}

}  // namespace
}  // namespace vt::uitest
