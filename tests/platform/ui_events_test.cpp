// The interface event dispatcher: clicks by press and release, what blocks them, and which button is on top.
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui_fixture.h"

namespace vt::uitest {
namespace {

struct ClickTest : UiTest {
  EventSystem* events = scene.CreateObject("EventSystem")->AddComponent<EventSystem>();
  Canvas* canvas = MakeCanvas("Screen", 100);
  CanvasGroup* group = canvas->Owner().AddComponent<CanvasGroup>();
  int clicks = 0;
  Button* button = MakeButton(*canvas, "Play", {270, 480}, &clicks);

  // An image with a button, 200 x 100 pixels around centre (screen pixels; the canvas is 1:1).
  Button* MakeButton(Component& parent, const char* name, Vec2 centre, int* counter) {
    RectTransform* r = MakeCentred(name, parent, centre - Vec2{270, 480}, {200, 100});
    r->Owner().AddComponent<Image>();
    auto* b = r->Owner().AddComponent<Button>();
    b->onClick.AddListener(static_cast<const void*>(this), name, [counter] { ++*counter; });
    return b;
  }
  // A full-screen image (a dimmer or a popup background) on its own canvas.
  Image* Cover(int sortingOrder) {
    Canvas* top = MakeCanvas("Cover", sortingOrder);
    RectTransform* r = MakeRect("Dim", *top, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    return r->Owner().AddComponent<Image>();
  }
};

TEST_F(ClickTest, PressAndReleaseOverTheButtonClickItOnce) {
  PointerDown({300, 500});
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(events->PressedButton(), button);
  EXPECT_EQ(clicks, 0);
  PointerUp({320, 470});  // moved a little, still over it
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->IsPressed());
  Frames(3);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ClickTest, AReleaseAwayFromThePressedButtonOrAPressBesideItDoesNotClick) {
  PointerDown({270, 480});
  PointerUp({270, 700});
  PointerDown({270, 700});
  PointerUp({270, 480});
  EXPECT_EQ(clicks, 0);
  // The rectangle's right and top edges are outside it.
  Tap({370, 480});
  Tap({270, 530});
  EXPECT_EQ(clicks, 0);
  Tap({369.5f, 529.5f});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ClickTest, APressAndReleaseWithinOneFrameIsATap) {
  rt.Input().SetMousePosition({270, 480});
  rt.Input().SetMouseButton(true);
  rt.Input().SetMouseButton(false);
  Frames(1);
  EXPECT_EQ(clicks, 1);
  rt.Input().SetTouch(true, {260, 470});  // a finger works the same way
  Frames(1);
  rt.Input().SetTouch(false, {260, 470});
  Frames(1);
  EXPECT_EQ(clicks, 2);
}

TEST_F(ClickTest, ADisabledEventSystemTakesNoInputAndDropsAPressInProgress) {
  events->SetEnabled(false);
  Tap({270, 480});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(EventSystem::Current(), nullptr);

  events->SetEnabled(true);
  PointerDown({270, 480});
  events->SetEnabled(false);  // an input lock between press and release
  EXPECT_FALSE(button->IsPressed());
  PointerUp({270, 480});
  events->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(clicks, 0);
  Tap({270, 480});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ClickTest, ANonInteractableButtonOrGroupTakesNoClick) {
  button->interactable = false;
  Tap({270, 480});
  EXPECT_EQ(clicks, 0);
  button->interactable = true;
  group->interactable = false;
  Tap({270, 480});
  EXPECT_FALSE(button->Click());
  EXPECT_EQ(clicks, 0);
  group->interactable = true;
  PointerDown({270, 480});
  group->interactable = false;  // locked while held
  PointerUp({270, 480});
  EXPECT_EQ(clicks, 0);
}

TEST_F(ClickTest, APointerBlockingCoverSwallowsTheClickAndANonBlockingOneLetsItThrough) {
  Image* dim = Cover(200);
  Tap({270, 480});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(EventSystem::RaycastTop({270, 480}), dim);
  EXPECT_TRUE(events->IsPointerOverInterface());

  // A closing screen clears its group's pointer blocking, so what lies behind gets the input.
  auto* coverGroup = dim->GetCanvas()->Owner().AddComponent<CanvasGroup>();
  coverGroup->blocksRaycasts = false;
  Tap({270, 480});
  EXPECT_EQ(clicks, 1);

  coverGroup->blocksRaycasts = true;
  dim->raycastTarget = false;  // a graphic that does not catch the pointer lets it through as well
  Tap({270, 480});
  EXPECT_EQ(clicks, 2);
}

TEST_F(ClickTest, TheTopMostButtonTakesTheClickBySortingOrderThenHierarchyOrder) {
  int back = 0, front = 0, later = 0;
  Canvas* low = MakeCanvas("Low", 10);
  MakeButton(*low, "Low", {270, 480}, &back);
  Tap({270, 480});
  EXPECT_EQ(clicks, 1);  // order 100 beats 10 though made first
  EXPECT_EQ(back, 0);

  Canvas* high = MakeCanvas("High", 150);
  Button* first = MakeButton(*high, "First", {270, 480}, &front);
  MakeButton(*high, "Second", {300, 480}, &later);
  Tap({280, 480});
  EXPECT_EQ(later, 1);  // the later sibling draws over the earlier one
  EXPECT_EQ(front, 0);
  first->GetTransform().SetSiblingIndex(1);
  Tap({280, 480});
  EXPECT_EQ(front, 1);
  Tap({180, 480});  // only First is there
  EXPECT_EQ(front, 2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ClickTest, AClickOnALabelInsideAButtonGoesToTheButton) {
  RectTransform* label = MakeCentred("Label", *button, {0, 0}, {120, 40});
  auto* text = label->Owner().AddComponent<Text>();
  text->SetText("Play");
  text->alignment = TextAnchor::MiddleCenter;
  EXPECT_EQ(EventSystem::RaycastTop({270, 480}), text);
  Tap({270, 480});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ClickTest, ListenersRunInOrderAndAreRemovedByOwnerAndKey) {
  std::vector<std::string> calls;
  GameObject* holder = scene.CreateObject("Listener");
  Button* keeper = holder->AddComponent<Button>();  // any component can own a listener
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(static_cast<const void*>(this), "a", [&] { calls.push_back("a"); });
  button->onClick.AddListener(keeper, "b", [&] { calls.push_back("b"); });
  button->onClick.AddListener(static_cast<const void*>(this), "c", [&] {
    calls.push_back("c");
    button->onClick.RemoveListener(this, "d");  // removed during the call: not called this time
  });
  button->onClick.AddListener(static_cast<const void*>(this), "d", [&] { calls.push_back("d"); });
  Tap({270, 480});
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(button->onClick.RemoveListener(this, "a"));
  EXPECT_FALSE(button->onClick.RemoveListener(this, "a"));
  scene.DestroyImmediate(holder);  // its listener goes with it
  calls.clear();
  Tap({270, 480});
  EXPECT_EQ(calls, (std::vector<std::string>{"c"}));
  EXPECT_EQ(button->onClick.ListenerCount(), 1);
}

}  // namespace
}  // namespace vt::uitest
