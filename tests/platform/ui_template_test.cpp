// Interface screens built from templates: every component's fields, the layout they give, refused entries.
#include <gtest/gtest.h>

#include "platform/core/DataError.h"
#include "platform/resources/Resources.h"
#include "platform/resources/SceneDump.h"
#include "platform/resources/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "resources_fixture.h"
#include "ui_fixture.h"

namespace vt::uitest {
namespace {

// Writes interface templates as JSON into a temporary folder, loads them through Resources and
// checks what comes out. One test follows a whole screen from its text to component fields, pixel
// layout, a click and the scene dump; the other feeds in faulty component lists that have to be
// refused. The folder is declared before the resources because they are constructed from its path.
struct UiTemplateTest : UiTest {
  restest::TempFolder data;
  Resources res{data.Path()};
};

TEST_F(UiTemplateTest, AScreenTemplateReadsEveryInterfaceFieldAndLaysOutForTheScreen) {
  SetScreen(540, 960);
  data.Write("templates/hud.json", R"({"name": "Hud",
    "components": [{"type": "Canvas", "sortingOrder": 100, "referenceResolution": [1080, 1920],
                    "matchWidthOrHeight": 1},
                   {"type": "CanvasGroup", "alpha": 0, "interactable": false, "blocksRaycasts": false}],
    "children": [
      {"name": "Bar", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
         "anchoredPosition": [0, -100], "sizeDelta": [-200, 40]},
        {"type": "Image", "sprite": "bar_fill", "color": [0.2, 0.8, 0.3, 0.9], "imageType": "Filled",
         "fillMethod": "Horizontal", "fillOrigin": 1, "fillAmount": 0.25, "raycastTarget": false}]},
      {"name": "Next", "components": [
        {"type": "RectTransform", "sizeDelta": [300, 120], "anchoredPosition": [0, -600]},
        {"type": "Image", "imageType": "Simple", "preserveAspect": true},
        {"type": "Button", "interactable": true}],
       "children": [{"name": "Label", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "text": "Next", "fontSize": 48, "alignment": "MiddleCenter", "bold": true,
         "color": [1, 1, 1]}]}]}]})");
  GameObject* hud = Instantiate(res.GetTemplate("hud"));
  auto* canvas = hud->GetComponent<Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->sortingOrder, 100);
  // Matching the height alone gives 960 / 1920 = 0.5, so each unit in the template is half a pixel
  // below.
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
  auto* group = hud->GetComponent<CanvasGroup>();
  EXPECT_EQ(group->Alpha(), 0);
  EXPECT_FALSE(group->blocksRaycasts);

  GameObject* bar = scene.FindByPath("Hud/Bar");
  auto* fill = bar->GetComponent<Image>();
  EXPECT_EQ(fill->Sprite(), "bar_fill");
  EXPECT_EQ(fill->type, ImageType::Filled);
  // The number 1 in the template means the right end for a horizontal fill.
  EXPECT_EQ(fill->fillOrigin, Image::kOriginRight);
  EXPECT_FLOAT_EQ(fill->FillAmount(), 0.25f);
  EXPECT_FALSE(fill->raycastTarget);
  // The image's own alpha of 0.9 is multiplied by the group's 0.
  EXPECT_NEAR(fill->EffectiveAlpha(), 0, 1e-6f);  // the screen starts hidden
  // The width is 1080 - 200 = 880 units, or 440 pixels, which leaves 50 on either side. The top is
  // at 1920 - 100 = 1820 units, or pixel 910, and the bar hangs 20 pixels down from it to 890.
  EXPECT_TRUE(NearRect(bar->GetComponent<RectTransform>()->GetWorldRect(), Rect(50, 890, 440, 20)));

  auto* text = scene.FindByPath("Hud/Next/Label")->GetComponent<Text>();
  EXPECT_EQ(text->GetText(), "Next");
  EXPECT_EQ(text->fontSize, 48);
  EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(AlignmentPoint(text->alignment), (Vec2{0.5f, 0.5f}));
  EXPECT_TRUE(text->bold);
  // The label fills its parent, which names no anchors or pivot and so is placed by its centre:
  // 960 - 600 = 360 units up, or pixel 180. Its 300 x 120 units become 150 x 60 pixels.
  EXPECT_TRUE(NearRect(text->GetRectTransform()->GetWorldRect(), Rect(195, 150, 150, 60)));

  // Shown and made interactable, the button takes a click on its label.
  group->SetAlpha(1);
  // Both flags are needed: without interactable the button refuses the click, and without
  // blocksRaycasts the pointer passes through the whole group.
  group->interactable = group->blocksRaycasts = true;
  scene.CreateObject("EventSystem")->AddComponent<EventSystem>();
  int clicks = 0;
  scene.FindByPath("Hud/Next")
      ->GetComponent<Button>()
      ->onClick.AddListener(static_cast<const void*>(this), "n", [&] { ++clicks; });
  // The centre of both the button and the label that covers it.
  Tap({270, 180});
  EXPECT_EQ(clicks, 1);

  nlohmann::json dump = DumpScene(scene, 0, 0);
  // Without this flag the loop would pass silently if the dump had no entry for the bar.
  bool found = false;
  for (const auto& entry : dump["objects"])
    if (entry["path"] == "Hud/Bar") {
      found = true;
      // 0.25 has an exact binary form, so the comparison needs no tolerance.
      EXPECT_EQ(entry["fillAmount"], 0.25);
      EXPECT_EQ(entry["worldRect"], nlohmann::json({50, 890, 440, 20}));
    }
  EXPECT_TRUE(found);
}

// Each row pairs a component list holding one fault with the place the refusal has to name. Values
// out of range, unknown names and misspelt keys point at the field itself. For anchors that cross,
// 0.6 against 0.4, it is anchorMax. Faults in wired calls go by path: the whole of onClick when it
// is not a list, entry 0 when it has no receiver, and its object when that cannot be found. An
// unknown component type is reported at the call, just like an unknown method.
TEST_F(UiTemplateTest, BrokenInterfaceEntriesNameThePlaceOfTheFault) {
  restest::ExpectComponentsRefused(
      data, res,
      {
          {R"([{"type": "Image", "fillAmount": 1.5}])", "fillAmount"},
          {R"([{"type": "Image", "fillMethod": "Radial90"}])", "fillMethod"},
          {R"([{"type": "Image", "fillMethod": "Radial360", "fillOrigin": 4}])", "fillOrigin"},
          {R"([{"type": "Text", "alignment": "Centre"}])", "alignment"},
          {R"([{"type": "Text", "fontSize": 0}])", "fontSize"},
          {R"([{"type": "CanvasGroup", "alpha": -0.1}])", "alpha"},
          {R"([{"type": "Canvas", "matchWidthOrHeight": 2}])", "matchWidthOrHeight"},
          {R"([{"type": "RectTransform", "anchorMin": [0.6, 0], "anchorMax": [0.4, 1]}])", "anchorMax"},
          {R"([{"type": "Button", "onClik": []}])", "onClik"},
          {R"([{"type": "Button", "onClick": {"scene": "Button", "call": "Click"}}])", "/onClick"},
          {R"([{"type": "Button", "onClick": [{"call": "Click"}]}])", "/onClick/0"},
          {R"([{"type": "Button", "onClick": [{"object": "Nowhere", "call": "Click"}]}])",
           "/onClick/0/object"},
          {R"([{"type": "Button", "onClick": [{"object": ".", "call": "Nothing"}]}])", "/onClick/0/call"},
          {R"([{"type": "Button", "onClick": [{"scene": "NoSuchType", "call": "Click"}]}])",
           "/onClick/0/call"},
      });
}

}  // namespace
}  // namespace vt::uitest
