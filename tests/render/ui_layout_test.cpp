// The interface is laid out again after every kind of change to what it shows, and only then: frames
// with nothing changed, reads, setting a value a thing already has, the 3D scene, and changes inside a part
// of the interface that shows nothing keep the last layout; that part, once shown, is where it now is.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Offscreen.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "render/Damage.h"
#include "render/Gl.h"
#include "render/UiRenderer.h"

namespace vt::test {
namespace {

// Counts how often UiRenderer lays the interface out while a small scene is changed through its
// components. The fixture builds the scene, and Frame steps the runtime, lays out into the shared
// Damage and returns the renderer's running layout count. Tests therefore compare a count taken
// before a change with the count after it. Where the count alone would not show a stale layout,
// Drawn reads the pixels back and compares them with those of a second renderer that starts with
// no earlier layout.
constexpr int kWidth = 270, kHeight = 480;

// The scene is a Hud canvas with a CanvasGroup, holding a panel and a separate small image. The
// panel carries the filled bar image and has the label as its child, so a change to the panel also
// reaches the label.
struct UiLayoutTest : ::testing::Test {
  void SetUp() override {
    std::string error;
    context = OffscreenContext::Create(kWidth, kHeight, &error);
    // A skip or a failed ASSERT in SetUp returns at once and the test body does not run, so tests
    // may use the pointers unchecked.
    if (!context) GTEST_SKIP() << "no offscreen GL context: " << error;
    ui = std::make_unique<UiRenderer>(resources);
    ASSERT_TRUE(ui->Init(&error)) << error;
    // The runtime's screen matches the size Frame passes by default; the two are separate values,
    // and tests change each on its own.
    rt.Screen().width = kWidth;
    rt.Screen().height = kHeight;

    GameObject* root = rt.GetScene().CreateObject("Hud");
    canvas = root->AddComponent<Canvas>();
    group = root->AddComponent<CanvasGroup>();
    panel = Rect("Panel", *canvas, {0, 0}, {200, 200});
    bar = panel->Owner().AddComponent<Image>();
    bar->type = ImageType::Filled;
    bar->SetFillAmount(0.5f);
    labelRect = Rect("Label", *panel, {0, 50}, {180, 40});
    label = labelRect->Owner().AddComponent<Text>();
    label->SetText("LEVEL 1");
    other = Rect("Other", *canvas, {0, -150}, {60, 60});
    other->Owner().AddComponent<Image>();
    rt.Step(1.0 / 60);
  }
  // The new object hangs under the transform of whichever component is passed, so a Canvas and a
  // RectTransform both serve as parents. Anchors and pivot keep their defaults.
  RectTransform* Rect(const char* name, Component& parent, Vec2 at, Vec2 size) {
    auto* r = rt.GetScene().CreateObject(name, &parent.GetTransform())->AddComponent<RectTransform>();
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(at);
    return r;
  }
  // One frame: the runtime steps, then the interface is laid out as the renderer does it.
  long long Frame(int width = kWidth, int height = kHeight) {
    rt.Step(1.0 / 60);
    // Begin starts the damage record for this frame and Finish closes it, so Rects() tells of the
    // latest Frame only.
    damage.Begin(width, height, 0);
    ui->Layout(width, height, damage);
    damage.Finish();
    // The count is a running total, not the number of layouts in this frame.
    return ui->LayoutCount();
  }

  // What a renderer's last layout draws over black, top row first.
  std::vector<uint8_t> Drawn(UiRenderer& renderer) {
    context->BeginFrame();
    // The clear to opaque black keeps earlier pictures out, so two results can be compared byte
    // for byte.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    renderer.Draw({0, 0, kWidth, kHeight});
    return context->ReadFrame();
  }

  Resources resources{VANTREL_DATA_DIR};
  Runtime rt;
  // Declared before ui and so destroyed after it: the renderer goes while its GL context still
  // exists.
  std::unique_ptr<OffscreenContext> context;
  std::unique_ptr<UiRenderer> ui;
  Damage damage;
  Canvas* canvas = nullptr;
  CanvasGroup* group = nullptr;
  RectTransform *panel = nullptr, *labelRect = nullptr, *other = nullptr;
  Image* bar = nullptr;
  Text* label = nullptr;
};

// The cases run in order on one scene and build on each other: an object is hidden before it is
// shown, a graphic disabled before it is enabled, and a Text added before it is destroyed. The
// opacity case leaves the group at 0.5, which gives the fade to 1 some way to go. A new case must
// really change the state left by those above it.
TEST_F(UiLayoutTest, EveryKindOfChangeLaysTheInterfaceOutAgainOnce) {
  struct Case {
    const char* what;
    std::function<void(UiLayoutTest&)> change;
  } cases[] = {
      {"anchored position",
       [](UiLayoutTest& t) {
         t.panel->SetAnchoredPosition({10, 0});
       }},
      {"size",
       [](UiLayoutTest& t) {
         t.panel->SetSizeDelta({220, 200});
       }},
      {"anchors (min)",
       [](UiLayoutTest& t) {
         t.labelRect->SetAnchorMin({0.4f, 0.5f});
       }},
      {"anchors (max)",
       [](UiLayoutTest& t) {
         t.labelRect->SetAnchorMax({0.6f, 0.5f});
       }},
      {"pivot",
       [](UiLayoutTest& t) {
         t.labelRect->SetPivot({0, 0});
       }},
      {"text", [](UiLayoutTest& t) { t.label->SetText("LEVEL 2"); }},
      {"fill", [](UiLayoutTest& t) { t.bar->SetFillAmount(0.75f); }},
      {"colour",
       [](UiLayoutTest& t) {
         t.bar->SetColor({1, 0, 0, 1});
       }},
      {"sprite", [](UiLayoutTest& t) { t.bar->SetSprite("no such sprite"); }},
      {"opacity", [](UiLayoutTest& t) { t.group->SetAlpha(0.5f); }},
      {"a fade's frame", [](UiLayoutTest& t) { tween::Fade(*t.group, 1, 0.5f); }},
      {"a move of the transform",
       [](UiLayoutTest& t) {
         t.other->GetTransform().SetPosition({5, 5, 0});
       }},
      {"a scale of the transform",
       [](UiLayoutTest& t) {
         t.panel->GetTransform().SetLocalScale({2, 2, 1});
       }},
      {"an object hidden", [](UiLayoutTest& t) { t.other->Owner().SetActive(false); }},
      {"an object shown", [](UiLayoutTest& t) { t.other->Owner().SetActive(true); }},
      {"a graphic disabled", [](UiLayoutTest& t) { t.label->SetEnabled(false); }},
      {"a graphic enabled", [](UiLayoutTest& t) { t.label->SetEnabled(true); }},
      {"parenting", [](UiLayoutTest& t) { t.other->GetTransform().SetParent(&t.panel->GetTransform()); }},
      {"sibling order", [](UiLayoutTest& t) { t.labelRect->GetTransform().SetSiblingIndex(0); }},
      {"sorting order", [](UiLayoutTest& t) { t.canvas->sortingOrder = 5; }},
      {"a graphic added", [](UiLayoutTest& t) { t.other->Owner().AddComponent<Text>()->SetText("3"); }},
      {"a graphic destroyed",
       [](UiLayoutTest& t) { t.rt.GetScene().DestroyImmediate(t.other->Owner().GetComponent<Text>()); }},
      {"the screen size",
       [](UiLayoutTest& t) {
         // Only the runtime's screen is halved; Frame still passes the full framebuffer size, so
         // this tests the screen alone.
         t.rt.Screen().width = kWidth / 2;
         t.rt.Screen().height = kHeight / 2;
       }},
  };
  // The first frame may lay out what SetUp built; counting starts after it.
  long long before = Frame();
  EXPECT_EQ(Frame(), before) << "nothing changed";
  for (const Case& c : cases) {
    c.change(*this);
    // Exactly one more: a missed change gives before, and a change laid out twice in the frame
    // gives before + 2.
    EXPECT_EQ(Frame(), before + 1) << c.what;
    // Read again rather than raised by one, so that a failed case does not make the later ones
    // fail too.
    before = ui->LayoutCount();
    if (std::string(c.what) == "a fade's frame") {
      EXPECT_GT(Frame(), before) << "each frame of a fade lays out";
      // The fade lasts 0.5 s, which is 30 frames of 1/60 s, so 40 more frames carry it past its
      // end.
      for (int i = 0; i < 40; ++i) Frame();  // the fade ends
      before = ui->LayoutCount();
    }
    // The change must not leave the interface marked as changed once it has been laid out.
    EXPECT_EQ(Frame(), before) << c.what << ", a frame later";
  }
  // The other half of the size test: the framebuffer doubles while the runtime's screen stays as
  // it is.
  EXPECT_EQ(Frame(kWidth * 2, kHeight * 2), before + 1) << "the framebuffer's size";
}

TEST_F(UiLayoutTest, ReadsAndSettingWhatIsAlreadyThereKeepTheLayout) {
  long long before = Frame();
  Vec3 corners[4];
  // Reading corners, rectangles or alpha may work values out, but must not count as a change.
  labelRect->GetWorldCorners(corners);
  (void)labelRect->GetWorldRect();
  (void)labelRect->AnchoredPosition();
  (void)label->EffectiveAlpha();
  // From here each setter is given what its own getter returns, so any layout below comes from the
  // call and not from a new value.
  panel->SetAnchoredPosition(panel->AnchoredPosition());
  panel->SetSizeDelta(panel->SizeDelta());
  labelRect->SetPivot(labelRect->Pivot());
  label->SetText(label->GetText());
  bar->SetFillAmount(bar->FillAmount());
  bar->SetColor(bar->Color());
  group->SetAlpha(group->Alpha());
  canvas->ApplyLayout();
  other->Owner().SetActive(true);
  other->GetTransform().SetLocalPosition(other->GetTransform().LocalPosition());
  // Several frames, in case a call takes effect late. The calls share this check, so a failure
  // does not tell which of them caused it.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Frame(), before) << "frame " << i;
}

TEST_F(UiLayoutTest, WhatShowsNothingChangesWithoutALayoutAndShowsWhereItHasGotTo) {
  // A pointer overlay faded out, as the demo hand is outside the tutorial: a rectangle with an image and
  // a label below it; beside it a graphic of no opacity of its own; and a 3D object.
  RectTransform* overlay = Rect("Overlay", *canvas, {0, 0}, {kWidth, kHeight});
  auto* fade = overlay->Owner().AddComponent<CanvasGroup>();
  // The group's alpha hides the pointer and the tip below it, though their own colours stay
  // opaque. The ghost is hidden the other way, by its own colour, under a canvas that shows.
  fade->SetAlpha(0);
  RectTransform* pointer = Rect("Pointer", *overlay, {-60, 120}, {40, 40});
  auto* pointerImage = pointer->Owner().AddComponent<Image>();
  RectTransform* tipRect = Rect("Tip", *pointer, {0, -40}, {80, 30});
  auto* tip = tipRect->Owner().AddComponent<Text>();
  tip->SetText("HERE");
  RectTransform* ghostRect = Rect("Ghost", *canvas, {60, -60}, {30, 30});
  auto* ghost = ghostRect->Owner().AddComponent<Image>();
  ghost->SetColor({1, 1, 1, 0});
  // Created without a parent, so it stands outside the canvas and has no RectTransform.
  GameObject* brick = rt.GetScene().CreateObject("Brick");

  // Changes add up and nothing is put back, so the final check sees all of them together. The fade
  // case sets half of Graphic::kUnseenAlpha because that constant, not exact zero, is the limit
  // below which nothing is drawn.
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"the pointer followed",
       [&] {
         pointer->SetAnchoredPosition({80, -100});
       }},
      {"the pointer moved by its transform",
       [&] {
         pointer->GetTransform().SetPosition({150, 300, 0});
       }},
      {"the pointer tilting",
       [&] {
         // The turn takes 0.2 s, or 12 frames, so it runs and ends within the 15 frames given to
         // each case.
         tween::LocalRotate(pointer->GetTransform(), {0, 0, 15}, 0.2f);
       }},
      {"the pointer's size",
       [&] {
         pointer->SetSizeDelta({50, 60});
       }},
      {"the pointer's colour",
       [&] {
         pointerImage->SetColor({1, 0.5f, 0.5f, 1});
       }},
      {"the label's text", [&] { tip->SetText("THERE"); }},
      {"the label's anchors",
       [&] {
         tipRect->SetAnchorMin({0.2f, 0.5f});
       }},
      {"the overlay moved",
       [&] {
         // Moving the parent carries the hidden pointer along, so its final place is not the one
         // set on it above.
         overlay->SetAnchoredPosition({10, -20});
       }},
      {"the fade, still below what is drawn", [&] { fade->SetAlpha(Graphic::kUnseenAlpha / 2); }},
      {"the graphic of no opacity moved",
       [&] {
         ghostRect->SetAnchoredPosition({-40, -150});
       }},
      {"its colour, still of no opacity",
       [&] {
         ghost->SetColor({1, 0.2f, 0.2f, 0});
       }},
      {"the 3D object moved",
       [&] {
         brick->GetTransform().SetPosition({1, 2, 3});
       }},
      {"the 3D object turned",
       [&] {
         brick->GetTransform().SetLocalEulerAngles({0, 0, 30});
       }},
      {"the 3D object hidden", [&] { brick->SetActive(false); }},
      {"the 3D object shown", [&] { brick->SetActive(true); }},
  };
  // This frame takes in the objects just created, so the cases start from a settled count.
  long long before = Frame();
  // Taken before any case, as the picture that all of them must leave alone.
  const std::vector<uint8_t> hidden = Drawn(*ui);
  for (const Case& c : cases) {
    c.change();
    for (int i = 0; i < 15; ++i) {  // a tween's frames too
      EXPECT_EQ(Frame(), before) << c.what;
      // Checked beside the count, because a frame could keep its layout and still ask for a
      // redraw.
      EXPECT_TRUE(damage.Rects().empty()) << c.what << ": nothing to redraw";
    }
  }
  EXPECT_EQ(Drawn(*ui), hidden) << "nothing of them is drawn";

  // Shown, they are drawn where they have got to, as a layout made afresh draws them.
  fade->SetAlpha(1);
  // One layout has to catch up with all that was changed while the overlay was hidden.
  EXPECT_EQ(Frame(), before + 1) << "the overlay faded in";
  EXPECT_FALSE(damage.Rects().empty()) << "the overlay faded in";
  // The hue is the one set while unseen; only the alpha rises, from 0 to 1.
  ghost->SetColor({1, 0.2f, 0.2f, 1});
  EXPECT_EQ(Frame(), before + 2) << "the graphic made opaque";
  // This renderer has no earlier layout to reuse, so a place or size that ui failed to bring up to
  // date shows as a difference in pixels.
  UiRenderer fresh(resources);
  std::string error;
  ASSERT_TRUE(fresh.Init(&error)) << error;
  Damage freshDamage;
  freshDamage.Begin(kWidth, kHeight, 0);
  // The runtime is not stepped in between, so both renderers lay out the same state of the scene.
  fresh.Layout(kWidth, kHeight, freshDamage);
  const std::vector<uint8_t> shown = Drawn(*ui);
  EXPECT_EQ(shown, Drawn(fresh)) << "drawn as a fresh layout draws it";
  // Equal pictures alone would also pass if both renderers drew nothing, so each centre must
  // differ from the hidden picture.
  for (RectTransform* r : {pointer, ghostRect}) {  // and drawn indeed, at the place each has got to
    Vec3 centre = r->WorldPosition();
    // World y runs upward while the picture starts at its top row, so y is turned over. A centre
    // at (95, 90) is in row 480 - 1 - 90 = 389 and starts at byte (389 * 270 + 95) * 4 = 420500.
    size_t at = (static_cast<size_t>(kHeight - 1 - static_cast<int>(centre.y)) * kWidth +
                 static_cast<size_t>(centre.x)) *
                4;
    EXPECT_NE(shown[at] + shown[at + 1] + shown[at + 2], hidden[at] + hidden[at + 1] + hidden[at + 2])
        << r->Owner().Name() << " at " << centre.x << ", " << centre.y;
  }
}

}  // namespace
}  // namespace vt::test
