// The demo hand overlay (follow, tilt, show/hide and freeze keys, hand choice) and the Example screen.
#include <gtest/gtest.h>

#include "interface/ExampleController.h"
#include "interface/ExampleGUIScreen.h"
#include "interface/UA_Hand.h"
#include "interface_world.h"
#include "platform/input/InputState.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/Uses.h"

namespace vt {
namespace {

using uitest::InterfaceWorld;

// Drives the hand overlay and the Example screen through whole frames and reads back what their
// objects show. HandWorld builds one overlay on an InterfaceWorld, fills in the UA_Hand fields and
// only then awakens it. A test changes the pointer or a key, steps the world, and compares alpha,
// position and tilt, because the input helpers alone move nothing. The Example test swaps in the
// shipped data and follows two overlapping screens through their trace records.
struct HandWorld {
  explicit HandWorld(int hands = 1, int index = 0, bool rotate = true) : w({}) {
    Scene& scene = w.rt->GetScene();
    GameObject* overlay = scene.CreateObject("HandOverlay", nullptr, false);
    overlay->AddComponent<Canvas>();
    group = overlay->AddComponent<CanvasGroup>();
    GameObject* holder = scene.CreateObject("HandPosition", &overlay->GetTransform());
    position = holder->AddComponent<RectTransform>();
    hand = overlay->AddComponent<UA_Hand>();
    // The graphics are children of the holder, so moving the holder carries them along while each
    // keeps its own tilt.
    for (int i = 0; i < hands; ++i)
      hand->HandsTR.emplace_back(scene.CreateObject("Hand" + std::to_string(i), &holder->GetTransform())
                                     ->AddComponent<RectTransform>());
    hand->handPositionHolder = Ref<RectTransform>(position);
    hand->handHolderCanvasGroup = Ref<CanvasGroup>(group);
    hand->currentHandIndex = index;
    hand->Rotate = rotate;
    hand->showHideKey = "h";
    hand->stopStartMouseFollowKey = "f";
    // Awakening waits until the hands, index and keys are set, so that start-up code finds them
    // filled in.
    scene.Awaken(*overlay);
    w.Step();
  }
  float Tilt(int i = 0) {
    // Euler angles can come back as 0 to 360, so a tilt of -5 read as 355 becomes 355 - 360 = -5,
    // while 15 stays 15.
    float z = hand->HandsTR[i]->GetTransform().LocalEulerAngles().z;
    return z > 180 ? z - 360 : z;
  }
  // Holds the key for one frame. The release is written after that frame, so tests step between
  // two presses of the same key.
  void Key(const char* k) {
    w.rt->Input().SetKey(k, true);
    w.Step();
    w.rt->Input().SetKey(k, false);
  }
  void Pointer(Vec2 p, bool held) {
    w.rt->Input().SetMousePosition(p);
    w.rt->Input().SetMouseButton(held);
  }
  // The raw pointers below point into this world's scene and are only good while it lives.
  InterfaceWorld w;
  CanvasGroup* group;
  RectTransform* position;
  UA_Hand* hand;
};

TEST(Hand, StartsHiddenFollowingThePointerAndTheKeyFadesItInAndOut) {
  HandWorld h;
  EXPECT_FLOAT_EQ(h.group->Alpha(), 0);
  EXPECT_FALSE(h.hand->IsHandVisible());
  h.Pointer({270, 480}, false);
  h.w.Step();
  EXPECT_EQ(h.position->AnchoredPosition(), (Vec2{0, 0}));  // the screen centre
  h.Pointer({100, 900}, false);
  h.w.Step();
  // Measured from the centre (270, 480): 100 - 270 = -170 and 900 - 480 = 420.
  EXPECT_EQ(h.position->AnchoredPosition(), (Vec2{-170, 420}));

  h.Key("h");
  h.w.Step(6);
  float half = h.group->Alpha();
  EXPECT_GT(half, 0.3f);
  EXPECT_LT(half, 1);
  h.Key("h");  // the opposite fade, from where the first one got to
  h.w.Seconds(0.3);
  EXPECT_FLOAT_EQ(h.group->Alpha(), 0);
  h.Key("h");
  h.w.Seconds(0.3);
  EXPECT_FLOAT_EQ(h.group->Alpha(), 1);
  EXPECT_TRUE(h.hand->IsHandVisible());
}

TEST(Hand, PressingTiltsTheHandAndReleasingTiltsItBack) {
  for (bool rotate : {true, false}) {
    HandWorld h(1, 0, rotate);
    // The resting tilt is -5, with Rotate on or off.
    EXPECT_NEAR(h.Tilt(), -5, 1e-3);
    h.Pointer({200, 200}, true);
    h.w.Seconds(0.45);
    EXPECT_NEAR(h.Tilt(), rotate ? 15 : -5, 1e-3);
    h.Pointer({200, 200}, false);
    h.w.Seconds(0.45);
    EXPECT_NEAR(h.Tilt(), -5, 1e-3);
  }
}

TEST(Hand, TheFollowKeyFreezesPositionAndTiltUntilPressedAgain) {
  HandWorld h;
  h.Pointer({300, 300}, false);
  h.w.Step();
  h.Key("f");
  EXPECT_FALSE(h.hand->IsFollowing());
  // The button is held as well, so this one input would change both position and tilt if the hand
  // were following.
  h.Pointer({50, 50}, true);
  h.w.Seconds(0.5);
  EXPECT_EQ(h.position->AnchoredPosition(), (Vec2{30, -180}));
  EXPECT_NEAR(h.Tilt(), -5, 1e-3);
  h.Key("f");  // following again on that same frame
  EXPECT_EQ(h.position->AnchoredPosition(), (Vec2{-220, -430}));
}

TEST(Hand, OnlyTheChosenGraphicIsShownAndTilts) {
  HandWorld h(2, 1);
  EXPECT_FALSE(h.hand->HandsTR[0]->Owner().ActiveSelf());
  EXPECT_TRUE(h.hand->HandsTR[1]->Owner().ActiveSelf());
  h.Pointer({200, 200}, true);
  h.w.Seconds(0.45);
  EXPECT_NEAR(h.Tilt(1), 15, 1e-3);
  // The hidden graphic stays at 0, so it does not even receive the resting tilt of -5.
  EXPECT_NEAR(h.Tilt(0), 0, 1e-3);

  h.hand->currentHandIndex = 5;  // out of range: every graphic hidden
  h.hand->SetActiveHand();
  EXPECT_FALSE(h.hand->HandsTR[0]->Owner().ActiveSelf());
  EXPECT_FALSE(h.hand->HandsTR[1]->Owner().ActiveSelf());
}

TEST(ExampleScreen, TheCloseButtonFadesItOutAndASecondShowMakesANewOne) {
  vt::test::Uses uses;
  Resources shipped(VANTREL_DATA_DIR);
  InterfaceWorld w({});
  // The world has pointed the configuration at its empty scratch folder. Unloading makes the next
  // lookup read the shipped catalogue instead.
  Configuration::UnloadAll();
  uses.Data(&shipped);
  auto* controller = w.rt->GetScene().CreateObject("ExampleController")->AddComponent<ExampleController>();
  controller->ShowExampleGUI();
  ASSERT_EQ(w.Manager().AllOpenedUIScreens.size(), 1u);
  // This Ref turns false once the screen is destroyed, which a raw pointer could not show.
  Ref<GUIScreen> first = w.Manager().AllOpenedUIScreens[0];
  w.Seconds(0.5);
  auto* example = first->Owner().GetComponent<ExampleGUIScreen>();
  ASSERT_TRUE(example->CloseButton);
  EXPECT_TRUE(example->CloseButton->Click());
  // The screen leaves the open list at the click, although its object lives on until the fade
  // ends. That is why the next show makes a new one.
  EXPECT_TRUE(w.Manager().AllOpenedUIScreens.empty());
  w.Step(5);
  controller->ShowExampleGUI();  // while the first fades out
  EXPECT_EQ(w.LiveScreens(GUIScreenType::Example), 2);
  w.Seconds(0.4);
  EXPECT_FALSE(first);
  EXPECT_EQ(w.LiveScreens(GUIScreenType::Example), 1);
  controller->RemoveExampleGUI();
  w.Seconds(0.4);
  EXPECT_EQ(w.LiveScreens(GUIScreenType::Example), 0);
  // The second "open" precedes the first "destroy" because the two screens overlap.
  EXPECT_EQ(w.ScreenRecords(),
            (std::vector<std::string>{"open Example", "close Example", "open Example", "destroy Example",
                                      "close Example", "destroy Example"}));
  uses.Data(nullptr);
}

}  // namespace
}  // namespace vt
