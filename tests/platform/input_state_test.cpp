// Device state: levels, per-frame edges, and which pointer the position follows.
#include <gtest/gtest.h>

#include <limits>

#include "platform/input/InputState.h"
#include "platform/input/KeyNames.h"

namespace vt {
namespace {

// Drives an InputState by hand and reads back its levels, edges and pointer position. BeginFrame
// opens a frame and drops the edges of the one before, while held levels carry over. The Set calls
// then change levels and raise edges. Mouse and touch share one pointer, and keys match in any
// letter case.
TEST(InputState, EdgesLastOneFrame) {
  InputState s;
  s.BeginFrame();
  s.SetMouseButton(true);
  s.SetKey("Space", true);
  EXPECT_TRUE(s.PointerDown() && s.PointerHeld() && !s.PointerUp());
  EXPECT_TRUE(s.KeyDown("space") && s.Key("SPACE"));
  s.BeginFrame();
  EXPECT_FALSE(s.PointerDown() || s.KeyDown("space"));
  EXPECT_TRUE(s.PointerHeld() && s.Key("space"));
  s.SetMouseButton(true);  // no change, no edge
  EXPECT_FALSE(s.PointerDown());
  s.SetMouseButton(false);
  s.SetKey("space", false);
  EXPECT_TRUE(s.PointerUp() && s.KeyUp("space") && !s.PointerHeld());
  // A key that was never set reads as up, with no edge either way.
  EXPECT_FALSE(s.KeyDown("escape") || s.KeyUp("escape") || s.Key("escape"));
}

TEST(InputState, PressAndReleaseInOneFrameGiveBothEdges) {
  InputState s;
  s.BeginFrame();
  s.SetTouch(true, {5, 6});
  // Comparing levels between frames would find the touch up before and after and lose the tap, so
  // the down edge has to outlast this release.
  s.SetTouch(false, {5, 6});
  s.SetKey("r", true);
  s.SetKey("r", false);
  EXPECT_TRUE(s.PointerDown() && s.PointerUp() && !s.PointerHeld());
  EXPECT_TRUE(s.KeyDown("r") && s.KeyUp("r") && !s.Key("r"));
}

TEST(InputState, PointerPositionFollowsAHeldTouchThenTheDeviceUsedLast) {
  InputState s;
  s.SetMousePosition({10, 20});
  EXPECT_EQ(s.PointerPosition(), Vec2(10, 20));
  s.SetTouch(true, {300, 400});
  s.SetMousePosition({11, 21});
  EXPECT_EQ(s.PointerPosition(), Vec2(300, 400));
  // The lift moves the pointer as well, which stays at (305, 405) until the mouse moves.
  s.SetTouch(false, {305, 405});
  EXPECT_EQ(s.PointerPosition(), Vec2(305, 405));
  s.SetMousePosition({12, 22});
  EXPECT_EQ(s.PointerPosition(), Vec2(12, 22));
  EXPECT_EQ(s.TouchPosition(), Vec2(305, 405));
}

// A position that is not finite (a point projected from the camera's own plane) never reaches the game:
// the pointer stays where it was, and a touch still presses and releases.
TEST(InputState, PositionsThatAreNotFiniteAreIgnored) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  // One bad component rejects the whole pair: (nan, 5) leaves the mouse at (10, 20), not (10, 5).
  for (Vec2 bad : {Vec2(nan, 5), Vec2(5, nan), Vec2(inf, 0), Vec2(0, -inf)}) {
    InputState s;
    s.SetMousePosition({10, 20});
    s.SetMousePosition(bad);
    EXPECT_EQ(s.MousePosition(), Vec2(10, 20));
    s.SetTouch(true, {30, 40});
    s.SetTouch(true, bad);
    EXPECT_EQ(s.TouchPosition(), Vec2(30, 40));
    s.SetTouch(false, bad);
    EXPECT_FALSE(s.TouchPressed());
    EXPECT_EQ(s.PointerPosition(), Vec2(30, 40));
  }
}

TEST(InputState, ReleaseAllEndsEveryPress) {
  InputState s;
  s.SetMouseButton(true);
  s.SetTouch(true, {1, 1});
  s.SetKey("a", true);
  // The presses now belong to an earlier frame, so ReleaseAll has to raise up edges for levels
  // that were carried over.
  s.BeginFrame();
  s.ReleaseAll();
  EXPECT_FALSE(s.PointerHeld() || s.Key("a") || s.TouchPressed());
  EXPECT_TRUE(s.PointerUp() && s.KeyUp("a"));
}

TEST(KeyNames, CoverTheKeysTheGameAndToolsName) {
  for (const char* k : {"r", "a", "z", "space", "escape", "enter", "digit0", "f12", "uparrow", "leftshift"})
    EXPECT_TRUE(IsKeyName(k)) << k;
  // "R" is refused although InputState itself accepts "SPACE" for "space", so names checked here
  // must already be in lower case.
  for (const char* k : {"R", "shiftt", "", "f13", "digit10"}) EXPECT_FALSE(IsKeyName(k)) << k;
}

}  // namespace
}  // namespace vt
