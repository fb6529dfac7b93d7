// The game's four actions driven frame by frame: taps, holds, the debug key, pointer position, and the
// rules for enabling, disabling and listeners.
#include <gtest/gtest.h>

#include "input_fixture.h"

namespace vt::test {
namespace {

using Log = std::vector<std::string>;

// Each test of this fixture runs once with the mouse and once with a finger. SetUp uses up frame 1
// and empties the log, so the first thing a test does happens in frame 2, the number after the @
// in the expected entries.
class PointerActions : public ::testing::TestWithParam<Pointer> {
 protected:
  void SetUp() override {
    rig.asset->Enable();
    rig.Step();
    rig.Take();
  }
  // Down and Up each advance one frame, which has to be counted when working out the expected
  // frame numbers.
  void Down(Vec2 at = {120, 340}) {
    rig.Step([&](InputState& s) { Press(s, GetParam(), true, at); });
  }
  void Up(Vec2 at = {120, 340}) {
    rig.Step([&](InputState& s) { Press(s, GetParam(), false, at); });
  }

  InputRig rig;
};

TEST_P(PointerActions, ShortPressIsATapThenTheHoldEnds) {
  Down();
  EXPECT_EQ(rig.Take(), (Log{"TouchTap.started@2", "TouchHold.started@2", "TouchHold.performed@2"}));
  EXPECT_EQ(rig.Action("TouchHold").ReadValue<float>(), 1.0f);
  // The value -1 cannot be a real duration, so it would show that the listener was not called.
  double tapDuration = -1;
  rig.Action("TouchTap").performed.Add([&](const InputCallbackContext& c) { tapDuration = c.Duration(); });
  // The press is in frame 2, these are frames 3 and 4, and the release falls in frame 5: 3/60 =
  // 0.05 s, under the tap's limit of 0.1 s.
  rig.Steps(2);
  Up();  // released 3 frames = 0.05 s after the press
  EXPECT_EQ(rig.Take(), (Log{"TouchTap.performed@5", "TouchHold.cancelled@5"}));
  EXPECT_NEAR(tapDuration, 0.05, 1e-9);
  EXPECT_EQ(rig.Action("TouchHold").ReadValue<float>(), 0.0f);
  EXPECT_EQ(rig.Action("TouchTap").Phase(), InputActionPhase::Waiting);
  // Twenty frames take the time well past the tap's limit. A tap that has been performed must not
  // be cancelled later by a timer left running.
  rig.Steps(20);
  EXPECT_EQ(rig.Take(), Log{});
}

TEST_P(PointerActions, PressHeldForTheTapDurationCancelsTheTapWhileStillHeld) {
  float holdAtTapCancel = -1;
  rig.Action("TouchTap").cancelled.Add([&](const InputCallbackContext&) {
    // Reading the hold inside the listener shows that the tap was given up while the press was
    // still on, not because of a release.
    holdAtTapCancel = rig.Action("TouchHold").ReadValue<float>();
  });
  Down();  // frame 2
  rig.Take();
  rig.Steps(5);  // frames 3..7: 0.0833 s held
  EXPECT_EQ(rig.Take(), Log{});
  rig.Step();  // frame 8: 6 frames = 0.1 s held (summed time lands just under 0.1)
  EXPECT_EQ(rig.Take(), Log{"TouchTap.cancelled@8"});
  EXPECT_EQ(holdAtTapCancel, 1.0f);
  // Frames 9 to 18, so the release is frame 19 and the new press frame 20. That press starts a new
  // tap, so the cancelled one leaves nothing behind.
  rig.Steps(10);
  Up();
  EXPECT_EQ(rig.Take(), Log{"TouchHold.cancelled@19"});  // the late release does nothing for the tap
  Down();
  EXPECT_EQ(rig.Take(), (Log{"TouchTap.started@20", "TouchHold.started@20", "TouchHold.performed@20"}));
}

TEST_P(PointerActions, PositionFollowsThePointerAndListenersSeeThisFramesValues) {
  Vec2 positionAtTapStart, positionAtTap;
  rig.Action("TouchTap").started.Add([&](const InputCallbackContext&) {
    // The position is read from inside another action's listener. It must already hold this
    // frame's value by then, whatever order the notifications go out in.
    positionAtTapStart = rig.Action("TouchPosition").ReadValue<Vec2>();
  });
  rig.Action("TouchTap").performed.Add([&](const InputCallbackContext&) {
    positionAtTap = rig.Action("TouchPosition").ReadValue<Vec2>();
  });
  Down({50, 60});
  EXPECT_EQ(positionAtTapStart, Vec2(50, 60));
  Up({55, 66});
  EXPECT_EQ(positionAtTap, Vec2(55, 66));  // a lifted finger keeps its place for the release frame
  EXPECT_EQ(rig.Action("TouchPosition").ReadValue<Vec2>(), Vec2(55, 66));
}

TEST_P(PointerActions, PressAndReleaseWithinOneFrameStillTaps) {
  // The state at the end of the frame equals the state before it, so comparing the two would miss
  // the press. Both changes within the frame have to be kept and played through.
  rig.Step([&](InputState& s) {
    Press(s, GetParam(), true);
    Press(s, GetParam(), false);
  });
  // Entries are grouped by action: the tap runs through its whole course before the hold begins.
  EXPECT_EQ(rig.Take(), (Log{"TouchTap.started@2", "TouchTap.performed@2", "TouchHold.started@2",
                             "TouchHold.performed@2", "TouchHold.cancelled@2"}));
}

INSTANTIATE_TEST_SUITE_P(MouseAndTouch, PointerActions, ::testing::Values(Pointer::Mouse, Pointer::Touch),
                         [](const auto& test) { return test.param == Pointer::Mouse ? "Mouse" : "Touch"; });

TEST(InputActions, MouseAndTouchTogetherMakeOnePress) {
  // With true the log also takes in TouchPosition, which the rigs built without it leave out.
  InputRig rig(true);
  rig.asset->Enable();
  rig.Step([](InputState& s) { Press(s, Pointer::Mouse, true); });
  rig.Step([](InputState& s) { Press(s, Pointer::Touch, true); });
  rig.Step([](InputState& s) { Press(s, Pointer::Mouse, false); });
  // The mouse is up again but the finger is still down, so the hold stays at 1. Frames 2 and 3 add
  // nothing to the log, since a second pointer joining and the first one leaving do not change the
  // press as a whole.
  EXPECT_EQ(rig.Action("TouchHold").ReadValue<float>(), 1.0f);
  rig.Step([](InputState& s) { Press(s, Pointer::Touch, false); });
  // The tap, whose binding carries an interaction, is evaluated before the plain actions.
  EXPECT_EQ(rig.Take(), (Log{"TouchTap.started@1", "TouchPosition.started@1", "TouchPosition.performed@1",
                             "TouchHold.started@1", "TouchHold.performed@1", "TouchTap.performed@4",
                             "TouchHold.cancelled@4"}));
}

TEST(InputActions, FlaggingGroupNeedsNoMaskButAMaskFiltersBindings) {
  InputRig rig;
  rig.asset->Enable();
  rig.Step([](InputState& s) { Press(s, Pointer::Mouse, true); });
  rig.Step([](InputState& s) { Press(s, Pointer::Mouse, false); });
  Log withoutMask = rig.Take();
  // The log is searched for the one entry that matters here, so the others may change without
  // touching this check.
  EXPECT_NE(std::find(withoutMask.begin(), withoutMask.end(), "TouchTap.performed@2"), withoutMask.end());

  rig.asset->SetBindingMask(InputBinding::MaskByGroup("Flagging"));  // only the mouse tap binding is live
  // Index 1 counts within the action: it is the tap's touch binding, which is not in the group.
  EXPECT_FALSE(rig.Action("TouchTap").IsBindingLive(1));
  rig.Step([](InputState& s) { Press(s, Pointer::Mouse, true); });
  rig.Step([](InputState& s) { Press(s, Pointer::Mouse, false); });
  rig.Step([](InputState& s) { Press(s, Pointer::Touch, true); });
  rig.Step([](InputState& s) { Press(s, Pointer::Touch, false); });
  // The mouse makes the tap in frames 3 and 4. The finger in frames 5 and 6 leaves no entry, and
  // neither does the hold, whose bindings the mask leaves out.
  EXPECT_EQ(rig.Take(), (Log{"TouchTap.started@3", "TouchTap.performed@4"}));

  // The mask has to go first; with it still set, the key's binding would be filtered out as well.
  // After that the device list alone decides, and in frame 7 the mouse press is ignored while the
  // key gets through.
  rig.asset->SetBindingMask(std::nullopt);
  rig.asset->SetDevices(std::vector<InputDevice>{InputDevice::Keyboard});
  rig.Step([](InputState& s) {
    Press(s, Pointer::Mouse, true);
    s.SetKey("r", true);
  });
  EXPECT_EQ(rig.Take(), (Log{"DEBUG.started@7", "DEBUG.performed@7"}));
}

TEST(InputActions, RKeyPerformsDebug) {
  InputRig rig;
  rig.asset->Enable();
  // Pressed as "R" and released as "r": key names ignore case, so both mean the same key.
  rig.Step([](InputState& s) { s.SetKey("R", true); });
  EXPECT_EQ(rig.Take(), (Log{"DEBUG.started@1", "DEBUG.performed@1"}));
  rig.Step([](InputState& s) { s.SetKey("r", false); });
  EXPECT_EQ(rig.Take(), Log{"DEBUG.cancelled@2"});
  // No action is bound to this key, so the frame passes without an entry.
  rig.Step([](InputState& s) { s.SetKey("t", true); });
  EXPECT_EQ(rig.Take(), Log{});
  rig.Step([](InputState& s) {  // a replay's key entry: down and up in the same frame
    s.SetKey("r", true);
    s.SetKey("r", false);
  });
  EXPECT_EQ(rig.Take(), (Log{"DEBUG.started@4", "DEBUG.performed@4", "DEBUG.cancelled@4"}));
}

TEST(InputActions, InitialStateCheckMakesThePositionCurrentAtEnabling) {
  InputRig rig(true);
  rig.Step([](InputState& s) { s.SetMousePosition({200, 300}); });  // known state, actions still off
  EXPECT_EQ(rig.Action("TouchPosition").ReadValue<Vec2>(), Vec2());
  // Enabling takes over the known position at once, for reading, while the notifications wait for
  // the next frame. That is why the value is checked here and the log only after the following
  // step.
  rig.asset->Enable();
  EXPECT_EQ(rig.Action("TouchPosition").ReadValue<Vec2>(), Vec2(200, 300));
  Vec2 performedWith;
  rig.Action("TouchPosition").performed.Add([&](const InputCallbackContext& c) {
    performedWith = c.ReadValue<Vec2>();
  });
  rig.Step();  // the pointer has not moved; the state at enabling counts
  EXPECT_EQ(rig.Take(), (Log{"TouchPosition.started@2", "TouchPosition.performed@2"}));
  EXPECT_EQ(performedWith, Vec2(200, 300));
  rig.Step();
  EXPECT_EQ(rig.Take(), Log{});
  rig.Step([](InputState& s) { s.SetMousePosition({201, 300}); });
  // The action is already under way, so a move brings "performed" without another "started".
  EXPECT_EQ(rig.Take(), Log{"TouchPosition.performed@4"});
}

TEST(InputActions, PositionPrefersAHeldTouchThenThePointerUsedLast) {
  InputRig rig;
  rig.asset->Enable();
  InputAction& position = rig.Action("TouchPosition");
  rig.Step([](InputState& s) { s.SetMousePosition({10, 20}); });
  EXPECT_EQ(position.ReadValue<Vec2>(), Vec2(10, 20));
  rig.Step([](InputState& s) { s.SetTouch(true, {300, 400}); });
  EXPECT_EQ(position.ReadValue<Vec2>(), Vec2(300, 400));
  rig.Step([](InputState& s) { s.SetMousePosition({11, 21}); });
  EXPECT_EQ(position.ReadValue<Vec2>(), Vec2(300, 400));  // a held touch outranks the mouse
  // The finger is lifted at a new place. With no touch held, the pointer used last counts, and
  // that is still the finger until the mouse moves in the next frame.
  rig.Step([](InputState& s) { s.SetTouch(false, {310, 410}); });
  EXPECT_EQ(position.ReadValue<Vec2>(), Vec2(310, 410));
  rig.Step([](InputState& s) { s.SetMousePosition({12, 22}); });
  EXPECT_EQ(position.ReadValue<Vec2>(), Vec2(12, 22));
}

TEST(InputActions, ButtonHeldWhileEnablingWaitsForTheNextPress) {
  InputRig rig;
  // The press comes in frame 1, before the actions are on. Frames 2 to 11 pass with it held and
  // frame 12 releases it, all without an entry; the first press that counts is the one in frame
  // 13.
  rig.Step([](InputState& s) { Press(s, Pointer::Touch, true); });
  rig.asset->Enable();
  rig.Steps(10);
  rig.Step([](InputState& s) { Press(s, Pointer::Touch, false); });
  EXPECT_EQ(rig.Take(), Log{});
  rig.Step([](InputState& s) { Press(s, Pointer::Touch, true); });
  EXPECT_EQ(rig.Take(), (Log{"TouchTap.started@13", "TouchHold.started@13", "TouchHold.performed@13"}));
}

TEST(InputActions, DisablingCancelsWhatIsInProgressOneActionAfterTheOther) {
  InputRig rig(true);
  rig.asset->Enable();
  rig.Step([](InputState& s) { Press(s, Pointer::Touch, true, {70, 80}); });
  rig.Take();
  // Both start at -1, a value the hold does not take, so a listener that was not called cannot
  // pass for one that read 0.
  float holdAtOwnCancel = -1, holdAtTapCancel = -1;
  rig.Action("TouchHold").cancelled.Add([&](const InputCallbackContext&) {
    holdAtOwnCancel = rig.Action("TouchHold").ReadValue<float>();
  });
  // The tap's cancellation starts a pick in the game; by then the hold already reads 0, so a lock during
  // a press lifts nothing.
  rig.Action("TouchTap").cancelled.Add([&](const InputCallbackContext&) {
    holdAtTapCancel = rig.Action("TouchHold").ReadValue<float>();
  });
  rig.asset->Disable();
  // The order matters to listeners: the hold is cancelled before the tap. In its own cancellation
  // the hold still reads 1, and by the tap's it has been reset to 0. The entries carry frame 1
  // because disabling notifies at once, without a step.
  EXPECT_EQ(rig.Take(), (Log{"TouchPosition.cancelled@1", "TouchHold.cancelled@1", "TouchTap.cancelled@1"}));
  EXPECT_EQ(holdAtOwnCancel, 1.0f);
  EXPECT_EQ(holdAtTapCancel, 0.0f);
  EXPECT_FALSE(rig.asset->Enabled());
  EXPECT_EQ(rig.Action("TouchHold").Phase(), InputActionPhase::Disabled);
  EXPECT_EQ(rig.Action("TouchHold").ReadValue<float>(), 0.0f);
  // The release comes after disabling and has nothing left to cancel.
  rig.Step([](InputState& s) { Press(s, Pointer::Touch, false); });
  EXPECT_EQ(rig.Take(), Log{});
}

TEST(InputActions, ListenerThatDisablesStopsTheRestOfThatAction) {
  InputRig rig;
  rig.asset->Enable();
  rig.Action("TouchHold").started.Add([&](const InputCallbackContext&) {
    // Disabling from within "started" cancels the action on the spot, so the "performed" that
    // would have followed in the same frame does not go out. The tap, another action, is not
    // affected.
    rig.Action("TouchHold").Disable();
  });
  rig.Step([](InputState& s) { Press(s, Pointer::Mouse, true); });
  EXPECT_EQ(rig.Take(), (Log{"TouchTap.started@1", "TouchHold.started@1", "TouchHold.cancelled@1"}));
  EXPECT_FALSE(rig.Action("TouchHold").Enabled());
  EXPECT_TRUE(rig.Action("TouchTap").Enabled());
}

TEST(InputActions, ListenerMayDestroyTheAsset) {
  InputRig rig;
  rig.asset->Enable();
  // This destroys the action whose listener is running, along with the rest of the asset. The step
  // must come back without touching the asset again.
  rig.Action("TouchTap").started.Add([&](const InputCallbackContext&) { rig.asset.reset(); });
  rig.Step([](InputState& s) { Press(s, Pointer::Mouse, true); });
  EXPECT_EQ(rig.asset, nullptr);
  EXPECT_EQ(rig.Take(), Log{"TouchTap.started@1"});  // the hold's notifications of that frame never go out
}

TEST(InputActions, MapSwitchesAloneAndEnablingTwiceChangesNothing) {
  InputRig rig;
  // The second argument turns a failed lookup into an error instead of a null pointer, so the
  // result can be dereferenced.
  InputActionMap& map = *rig.asset->FindActionMap("Actions", true);
  EXPECT_FALSE(map.Enabled());
  map.Enable();
  // A repeated Enable must leave the actions as they are.
  map.Enable();
  EXPECT_TRUE(map.Enabled() && rig.asset->Enabled());
  EXPECT_EQ(rig.Action("DEBUG").Phase(), InputActionPhase::Waiting);
  rig.Action("DEBUG").Disable();
  EXPECT_TRUE(map.Enabled());  // any action on
  map.Disable();
  EXPECT_FALSE(map.Enabled());
}

TEST(InputCallbackList, RemovalDuringDeliveryIsSafe) {
  InputRig rig;
  InputCallbackList& list = rig.Action("DEBUG").performed;
  std::vector<int> calls;
  // Both ids are captured by reference, as the lambdas are written before or while Add returns
  // them. Zero is not an id that Remove accepts, as checked below.
  int second = 0, self = 0;
  list.Add([&](const InputCallbackContext&) {
    calls.push_back(1);
    list.Remove(second);                                                 // not yet called: skipped this time
    list.Add([&](const InputCallbackContext&) { calls.push_back(4); });  // waits for the next delivery
  });
  second = list.Add([&](const InputCallbackContext&) { calls.push_back(2); });
  self = list.Add([&](const InputCallbackContext&) {
    calls.push_back(3);
    EXPECT_TRUE(list.Remove(self));
  });
  rig.asset->Enable();
  rig.Step([](InputState& s) { s.SetKey("r", true); });
  // The first listener took the second off before its turn, so 2 is missing; 4 was added during
  // this delivery and does not take part in it.
  EXPECT_EQ(calls, (std::vector<int>{1, 3}));
  EXPECT_FALSE(list.Remove(second));
  EXPECT_FALSE(list.Remove(0));
  // The key has to be released before it can perform the action again; the release itself does not
  // call this list.
  rig.Step([](InputState& s) { s.SetKey("r", false); });
  calls.clear();
  rig.Step([](InputState& s) { s.SetKey("r", true); });
  // The third listener removed itself, and the one added last time now gets its turn. The first
  // listener adds one more during this delivery, which again waits, so there is a single 4.
  EXPECT_EQ(calls, (std::vector<int>{1, 4}));
}

}  // namespace
}  // namespace vt::test
