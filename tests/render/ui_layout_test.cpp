// The interface is laid out again after every kind of change to what it shows, and only then: frames
// with nothing changed, reads, and setting a value a thing already has keep the last layout.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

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
#include "render/UiRenderer.h"

namespace vt::test {
namespace {

constexpr int kWidth = 270, kHeight = 480;

struct UiLayoutTest : ::testing::Test {
  void SetUp() override {
    std::string error;
    context = OffscreenContext::Create(kWidth, kHeight, &error);
    if (!context) GTEST_SKIP() << "no offscreen GL context: " << error;
    ui = std::make_unique<UiRenderer>(resources);
    ASSERT_TRUE(ui->Init(&error)) << error;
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
  RectTransform* Rect(const char* name, Component& parent, Vec2 at, Vec2 size) {
    auto* r = rt.GetScene().CreateObject(name, &parent.GetTransform())->AddComponent<RectTransform>();
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(at);
    return r;
  }
  // One frame: the runtime steps, then the interface is laid out as the renderer does it.
  long long Frame(int width = kWidth, int height = kHeight) {
    rt.Step(1.0 / 60);
    damage.Begin(width, height, 0);
    ui->Layout(width, height, damage);
    damage.Finish();
    return ui->LayoutCount();
  }

  Resources resources{VANTREL_DATA_DIR};
  Runtime rt;
  std::unique_ptr<OffscreenContext> context;
  std::unique_ptr<UiRenderer> ui;
  Damage damage;
  Canvas* canvas = nullptr;
  CanvasGroup* group = nullptr;
  RectTransform *panel = nullptr, *labelRect = nullptr, *other = nullptr;
  Image* bar = nullptr;
  Text* label = nullptr;
};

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
         t.rt.Screen().width = kWidth / 2;
         t.rt.Screen().height = kHeight / 2;
       }},
  };
  long long before = Frame();
  EXPECT_EQ(Frame(), before) << "nothing changed";
  for (const Case& c : cases) {
    c.change(*this);
    EXPECT_EQ(Frame(), before + 1) << c.what;
    before = ui->LayoutCount();
    if (std::string(c.what) == "a fade's frame") {
      EXPECT_GT(Frame(), before) << "each frame of a fade lays out";
      for (int i = 0; i < 40; ++i) Frame();  // the fade ends
      before = ui->LayoutCount();
    }
    EXPECT_EQ(Frame(), before) << c.what << ", a frame later";
  }
  EXPECT_EQ(Frame(kWidth * 2, kHeight * 2), before + 1) << "the framebuffer's size";
}

TEST_F(UiLayoutTest, ReadsAndSettingWhatIsAlreadyThereKeepTheLayout) {
  long long before = Frame();
  Vec3 corners[4];
  labelRect->GetWorldCorners(corners);
  (void)labelRect->GetWorldRect();
  (void)labelRect->AnchoredPosition();
  (void)label->EffectiveAlpha();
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
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Frame(), before) << "frame " << i;
}

}  // namespace
}  // namespace vt::test
