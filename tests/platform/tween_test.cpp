// Tweens and delayed calls: end values, easing end points, callbacks, stopping, destroyed targets.
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include "platform/runtime/Runtime.h"

namespace vt::test {
namespace {

// Steps a runtime by hand, one sixtieth of a second per frame, and checks tweens and delayed calls
// at chosen frame counts. A duration times 60 gives its frames, so 0.3 s ends on frame 18. A new
// tween leaves its target alone until the next step, which gives a test room to chain settings or
// move the target first.
constexpr double kFrame = 1.0 / 60;

struct TweenTest : ::testing::Test {
  Runtime rt;
  // Members initialize in this order: the object comes from the scene of rt, and t refers into
  // that object.
  GameObject* go = rt.GetScene().CreateObject("target");
  Transform& t = go->GetTransform();
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Step(kFrame);
  }
};

TEST_F(TweenTest, MoveReachesItsTargetWhenItsDurationHasPassedAndThenCallsBack) {
  int completed = 0;
  tween::Move(t, {0, 0, -1.5f}, 0.3f).SetEase(Ease::OutExpo).OnComplete([&] { ++completed; });
  // 17 frames are 0.283 s of 0.3 s. OutExpo is within a hundredth of the end by then, hence the
  // separate check that the end value is not reached yet.
  Frames(17);
  EXPECT_LT(t.Position().z, -1.4f);
  EXPECT_NE(t.Position().z, -1.5f);
  EXPECT_EQ(completed, 0);
  Frames(1);
  EXPECT_EQ(t.Position().z, -1.5f);
  EXPECT_EQ(completed, 1);
  Frames(5);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, EveryKindLandsExactlyOnItsEndValue) {
  tween::Scale(t, 0.6f, 0.2f);
  tween::Rotate(t, {0, 0, 90}, 0.2f).SetEase(Ease::OutExpo);
  Frames(12);
  EXPECT_EQ(t.LocalScale(), (Vec3{0.6f, 0.6f, 0.6f}));
  EXPECT_NEAR(t.EulerAngles().z, 90, 1e-3);
  float v = 0;
  tween::Value(*go, 0, 1, 0.5f, [&](float x) { v = x; });
  Frames(30);
  EXPECT_EQ(v, 1.0f);
}

TEST_F(TweenTest, RotateTakesTheShortWayFrom270To360) {
  t.SetEulerAngles({0, 0, 270});
  tween::Rotate(t, {0, 0, 360}, 0.2f).SetEase(Ease::Linear);
  Frames(6);  // half way
  // The short way is 90 degrees forward, so half of it adds 45; the long way back would be at 135
  // here.
  EXPECT_NEAR(t.EulerAngles().z, 315, 0.5);
  Frames(6);
  EXPECT_NEAR(t.EulerAngles().z, 0, 1e-3);
}

TEST_F(TweenTest, AStartedTweenTakesItsStartValueWhenItFirstMoves) {
  tween::Move(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
  t.SetPosition({5, 0, 0});  // moved in the same frame, before the tween starts
  Frames(30);
  // Half way from 5 to 10. A start value taken at creation, from 0, would give 5.
  EXPECT_NEAR(t.Position().x, 7.5f, 1e-4);
}

TEST_F(TweenTest, KillStopsWithoutCallbackAndCanSelectById) {
  bool called = false;
  tween::Move(t, {1, 0, 0}, 1).SetId("move").OnComplete([&] { called = true; });
  tween::Scale(t, 2.0f, 1).SetId("grow");
  EXPECT_EQ(tween::Kill(*go, "move"), 1);
  Frames(61);
  EXPECT_FALSE(called);
  EXPECT_EQ(t.LocalScale().x, 2.0f);
  EXPECT_EQ(t.Position().x, 0.0f);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedEndsQuietly) {
  bool called = false;
  tween::Move(t, {1, 0, 0}, 0.5f).OnComplete([&] { called = true; });
  Frames(3);
  rt.GetScene().Destroy(go);
  Frames(60);
  EXPECT_FALSE(called);
  EXPECT_EQ(rt.Tweens().Count(), 0u);
}

TEST_F(TweenTest, RealTimeDelayedCallFiresWhileTimeStandsStill) {
  rt.Time().SetTimeScale(0);
  bool game = false, real = false;
  tween::DelayedCall(0.5f, [&] { game = true; });
  tween::DelayedCall(
      0.5f, [&] { real = true; }, true);
  // 30 frames are 0.5 s of real time, while scaled time gains nothing, so only the call made with
  // true comes due.
  Frames(30);
  EXPECT_TRUE(real);
  EXPECT_FALSE(game);
}

struct InvokeHost : Component {
  VT_COMPONENT(InvokeHost)
};

TEST_F(TweenTest, ComponentInvokeIsDroppedWithItsComponent) {
  using Host = InvokeHost;
  Host* host = go->AddComponent<Host>();
  int calls = 0;
  host->Invoke([&] { ++calls; }, 0.2f);
  Frames(12);
  EXPECT_EQ(calls, 1);
  host->Invoke([&] { ++calls; }, 0.2f);
  rt.GetScene().DestroyImmediate(host);
  Frames(20);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, CompletionCallbackMayStartANewTween) {
  tween::Move(t, {1, 0, 0}, 0.1f).OnComplete([this] { tween::Move(t, {1, 1, 0}, 0.1f); });
  Frames(6);
  EXPECT_EQ(t.Position(), (Vec3{1, 0, 0}));
  Frames(6);
  EXPECT_EQ(t.Position(), (Vec3{1, 1, 0}));
}

}  // namespace
}  // namespace vt::test
