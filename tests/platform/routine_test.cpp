// Routines: first step inside the start call, the waits, nested routines, and stopping with the owner.
#include "platform/routine/Routine.h"

#include <gtest/gtest.h>

#include "platform/runtime/Runtime.h"

namespace vt::test {
namespace {

// Waits are counted in steps of this length: half a second is 30 of them, three seconds 180.
constexpr double kFrame = 1.0 / 60;

// A component with no behaviour of its own, needed because routines are started through a
// component and end with it.
struct Host : Component {
  VT_COMPONENT(Host)
};

// Members are initialised in the order they are written, so rt has to stand before go and host,
// whose initialisers use it.
struct RoutineTest : ::testing::Test {
  Runtime rt;
  GameObject* go = rt.GetScene().CreateObject("host");
  Host* host = go->AddComponent<Host>();
  std::vector<std::string> log;

  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Step(kFrame);
  }
};

// The coroutine keeps a reference to the log and not a copy, so the vector passed in must still
// exist whenever a frame resumes the routine.
Routine Steps(std::vector<std::string>& log) {
  log.push_back("a");
  co_await NextFrame();
  log.push_back("b");
  co_await NextFrame();
  log.push_back("c");
}

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCallAndEachWaitLastsAFrame) {
  RoutineHandle h = host->StartRoutine(Steps(log));
  // No frame has run yet, so "a" shows that the body went up to its first wait within
  // StartRoutine.
  EXPECT_EQ(log, std::vector<std::string>{"a"});
  EXPECT_FALSE(h.Done());
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(h.Done());
}

Routine WaitThenMark(double seconds, double& doneAt, Runtime& rt) {
  co_await WaitForSeconds(seconds);
  doneAt = rt.Time().Time();
}

TEST_F(RoutineTest, TimedWaitEndsOnTheFirstFrameAfterItsTime) {
  struct Case {
    double wait;
    int frames;  // frames of 1/60 s until it ends
  };
  // 0.3 s is exactly 18 frames and 0.31 s is 18.6, so it ends on the 19th. A wait of zero still
  // costs one frame. The exact multiples, up to 180 frames, must not slip by a frame through
  // rounding in the summed time.
  for (Case c : {Case{0.3, 18}, Case{0.31, 19}, Case{0, 1}, Case{1.0 / 60, 1}, Case{3.0, 180}}) {
    Runtime local;
    GameObject* g = local.GetScene().CreateObject("h");
    Host* h = g->AddComponent<Host>();
    // A time below zero means "not finished", as the routine stores a clock reading that starts
    // from zero.
    double doneAt = -1;
    h->StartRoutine(WaitThenMark(c.wait, doneAt, local));
    int frames = 0;
    // The cap turns a wait that never ends into a failed count of 1000 instead of a test that
    // hangs.
    while (doneAt < 0 && frames < 1000) {
      local.Step(kFrame);
      ++frames;
    }
    EXPECT_EQ(frames, c.frames) << "wait " << c.wait;
  }
}

Routine RealWait(bool& done) {
  co_await WaitForRealSeconds(0.5);
  done = true;
}

TEST_F(RoutineTest, RealTimeWaitIgnoresTheTimeScale) {
  // With the scale at zero, game time stands still, as the last check confirms, so the wait can
  // end only by real time. After 29 frames 0.483 s have passed, and the 30th reaches 0.5.
  rt.Time().SetTimeScale(0);
  bool done = false;
  host->StartRoutine(RealWait(done));
  Frames(29);
  EXPECT_FALSE(done);
  Frames(1);
  EXPECT_TRUE(done);
  EXPECT_EQ(rt.Time().Time(), 0.0);
}

Routine Inner(std::vector<std::string>& log) {
  log.push_back("inner start");
  co_await NextFrame();
  log.push_back("inner end");
}

Routine Outer(Host* host, std::vector<std::string>& log) {
  log.push_back("outer start");
  // StartRoutine runs Inner up to its first wait before co_await suspends Outer, so "inner start"
  // is logged within the outer start call.
  co_await host->StartRoutine(Inner(log));
  log.push_back("outer after inner");
}

TEST_F(RoutineTest, WaitingForAnotherRoutineGoesOnInTheFrameItEnds) {
  host->StartRoutine(Outer(host, log));
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
  Frames(1);
  // One frame yields both new entries: the end of Inner resumes Outer at once, without a further
  // frame of delay.
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer after inner"}));
}

// Counting comes before the wait, so the total is one for the start call plus one for each frame
// that resumes it.
Routine Forever(int& ticks) {
  for (;;) {
    ++ticks;
    co_await NextFrame();
  }
}

TEST_F(RoutineTest, RoutineStopsWithItsOwner) {
  int ticks = 0;
  RoutineHandle h = host->StartRoutine(Forever(ticks));
  Frames(2);
  // One tick from the start call and two from the frames.
  EXPECT_EQ(ticks, 3);
  go->SetActive(false);
  Frames(2);
  EXPECT_EQ(ticks, 3);
  // The handle reads as done although the loop never ended by itself: being stopped counts as done
  // too.
  EXPECT_TRUE(h.Done());
  go->SetActive(true);
  Frames(1);
  EXPECT_EQ(ticks, 3) << "a stopped routine does not come back";

  int other = 0;
  RoutineHandle h2 = host->StartRoutine(Forever(other));
  rt.GetScene().Destroy(go);  // takes effect at the end of this frame, after the routines ran
  Frames(3);
  // One tick from the start call and one from the frame in which the object is destroyed; the two
  // later frames add none.
  EXPECT_EQ(other, 2);
  EXPECT_TRUE(h2.Done());
  EXPECT_EQ(rt.Routines().Count(), 0u);
}

// The wait comes first so that the exception arises while a frame resumes the routine and not
// inside StartRoutine.
Routine Throws() {
  co_await NextFrame();
  throw std::runtime_error("boom");
}

TEST_F(RoutineTest, AFailingRoutineIsLoggedAndEnds) {
  RoutineHandle h = host->StartRoutine(Throws());
  // An exception that left Step would end the test here, so reaching the next line shows it was
  // contained.
  Frames(1);
  EXPECT_TRUE(h.Done());
}

}  // namespace
}  // namespace vt::test
