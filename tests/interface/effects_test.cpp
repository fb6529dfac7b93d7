// Flying icons (spread, timing, the shared counter and its one callback), the interface input lock and the
// safe-area panel.
#include <gtest/gtest.h>

#include <cmath>

#include "interface/Orv_GUICollection.h"
#include "interface/Orv_GUIEventSystemLock.h"
#include "interface/Orv_SafeAreaPanel.h"
#include "interface_world.h"
#include "platform/core/Random.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace vt {
namespace {

using uitest::InterfaceWorld;

// An interface world with a full-screen holder (one unit per pixel) carrying the effects.
struct EffectsWorld {
  // The star template has to be on disk before GetTemplate reads it at the end. The item starts at
  // 120 x 120, well away from the 50 x 50 it has on arrival, so a test can see that the flight
  // resized it.
  EffectsWorld() : w({}) {
    w.folder.Write(
        "templates/items/Star.json",
        {{"name", "Star"},
         {"components", {{{"type", "RectTransform"}, {"sizeDelta", {120, 120}}}, {{"type", "Image"}}}}});
    Scene& scene = w.rt->GetScene();
    GameObject* canvas = scene.CreateObject("Effects");
    canvas->AddComponent<Canvas>();
    GameObject* holder = scene.CreateObject("Holder", &canvas->GetTransform());
    auto* rt = holder->AddComponent<RectTransform>();
    // Anchors at opposite corners with a zero size difference stretch the holder over the whole
    // canvas, so an item's anchored position is its offset from the screen centre.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    effects = canvas->AddComponent<Orv_GUICollection>();
    effects->HolderPanel = Ref<RectTransform>(rt);
    item = &w.resources->GetTemplate("items/Star");
  }
  int Flying() { return effects->HolderPanel->GetTransform().ChildCount(); }
  Vec2 ItemPosition(int i) {
    return effects->HolderPanel->GetTransform()
        .GetChild(i)
        ->Owner()
        .GetComponent<RectTransform>()
        ->AnchoredPosition();
  }
  // Callback times and the limit of RunUntilCalls are read from this clock. The limit is therefore
  // an absolute reading, not a length of time from the call.
  double Now() { return w.rt->Time().RealTime(); }
  // Steps until the callback list has `n` entries or `limit` seconds pass.
  void RunUntilCalls(size_t n, double limit) {
    while (calls.size() < n && Now() < limit) w.Step();
  }
  // The lambda holds this world's address, so the world must stay in place for as long as a flight
  // may still call back.
  Orv_GUICollection::Callback Recorder(std::string name) {
    return [this, name](int count) { calls.push_back({name, count, Now()}); };
  }

  struct Call {
    std::string who;
    int count;
    double at;
  };
  // Owns the runtime and the templates that the two raw pointers below point into.
  InterfaceWorld w;
  Orv_GUICollection* effects;
  const Template* item;
  std::vector<Call> calls;
};

// The first call raises the counter to 2. The empty calls leave it there (-3 does not pull it down
// to -1), yet they still overwrite the stored count, which is why the first recorder later
// receives -3.
TEST(FlyingIcons, ABatchOfNoneOrFewerCreatesNothingButSetsTheCount) {
  EffectsWorld e;
  e.effects->AddPrefabOnScreenPositionWithDelay(*e.item, e.Recorder("first"), {0, 0}, {0, 300}, 0, 2);
  for (int n : {0, -3}) {
    e.effects->AddPrefabOnScreenPositionWithDelay(*e.item, e.Recorder("empty"), {0, 0}, {0, 300}, 0, n);
    EXPECT_EQ(e.effects->AnimsInProgress(), 2);
  }
  e.RunUntilCalls(1, 3);
  ASSERT_EQ(e.calls.size(), 1u);
  EXPECT_EQ(e.calls[0].who, "first");
  EXPECT_EQ(e.calls[0].count, -3);  // the count of the most recent call
  // Gives landed items time to be removed, and a callback from one of the empty batches time to
  // show itself if there were one.
  e.w.Seconds(0.5);
  EXPECT_EQ(e.calls.size(), 1u);
  EXPECT_EQ(e.Flying(), 0);  // every item removed after arriving
}

// The spread radius depends on the batch size: up to 100 units for 10 items and up to 150 for 11,
// so the two cases sit on either side of the step.
TEST(FlyingIcons, LaterItemsSpreadAroundTheStartAndItemZeroStartsOnIt) {
  struct Case {
    int count;
    float radius;
  };
  for (Case c : {Case{10, 100}, Case{11, 150}}) {
    EffectsWorld e;
    // The lower bound on the spread depends on the draw, so a fixed seed keeps the result the same
    // on every run.
    Random::Seed(7);
    const Vec2 from{40, -200};
    e.effects->AddPrefabOnScreenPositionWithDelay(*e.item, nullptr, from, {0, 400}, 0, c.count);
    e.w.Step();  // created now; their hop moves from the next frame
    ASSERT_EQ(e.Flying(), c.count);
    EXPECT_EQ(e.ItemPosition(0), from);
    float farthest = 0;
    for (int i = 1; i < c.count; ++i) farthest = std::max(farthest, (e.ItemPosition(i) - from).Length());
    EXPECT_LE(farthest, c.radius + 1e-3f) << c.count;
    // An upper bound alone would pass if all the items sat on the start. At least one must lie
    // beyond 60 units for 10 items, or 90 for 11.
    EXPECT_GT(farthest, c.radius * 0.6f) << c.count;
  }
}

// The delay is 0.5 s and the callback comes near 1.5 s, so a flight lasts about one second. The
// counter already reads 4 before any item exists, because it counts from the call and not from the
// creation.
TEST(FlyingIcons, ABatchHopsAfterItsDelayAndCallsBackOnceWhenTheLastArrives) {
  EffectsWorld e;
  e.effects->AddPrefabOnScreenPositionWithDelay(*e.item, e.Recorder("batch"), {0, -300}, {100, 400}, 0.5f, 4);
  EXPECT_EQ(e.effects->AnimsInProgress(), 4);
  e.w.Seconds(0.45);
  EXPECT_EQ(e.Flying(), 0);
  e.w.Seconds(0.1);
  EXPECT_EQ(e.Flying(), 4);
  // The clock is now near 0.75 s, a quarter second into the flight: -300 + 50 gives the expected
  // -250.
  e.w.Seconds(0.2);  // the hop rises 50 units
  EXPECT_NEAR(e.ItemPosition(0).y, -250, 1);
  e.RunUntilCalls(1, 3);
  ASSERT_EQ(e.calls.size(), 1u);
  EXPECT_EQ(e.calls[0].count, 4);
  EXPECT_NEAR(e.calls[0].at, 1.5, 0.05);
  EXPECT_EQ(e.effects->AnimsInProgress(), 0);
  // The callback comes before the landed items are removed, so the first child can still be
  // inspected at its final size and place.
  auto* rt = e.effects->HolderPanel->GetTransform().GetChild(0)->Owner().GetComponent<RectTransform>();
  EXPECT_EQ(rt->SizeDelta(), (Vec2{50, 50}));
  EXPECT_EQ(rt->AnchoredPosition(), (Vec2{100, 400}));
  e.w.Seconds(0.1);
  EXPECT_EQ(e.Flying(), 0);
  EXPECT_EQ(e.calls.size(), 1u);
}

// Both the world point (270, 480) and the holder's centre are the middle of the 540 x 960 screen,
// so only the timing is tested here and not the path.
TEST(FlyingIcons, ASeriesLeavesOneByOneAndCallsBackAtTheLastArrival) {
  EffectsWorld e;
  RectTransform* holder = e.effects->HolderPanel.get();
  e.effects->AddPrefabInSeriesOnWorldPositionWithDelay(*e.item, e.Recorder("series"), {270, 480, 0}, *holder,
                                                       0.1f, 5);
  std::vector<int> flyingAt;
  for (int k = 0; k < 5; ++k) {
    // Samples fall after 1, 7, 13, 19 and 25 frames, six frames or 0.1 s apart, and each finds one
    // item more. The first item is still in flight at the last sample, otherwise the count would
    // drop.
    e.w.Step(k == 0 ? 1 : 6);
    flyingAt.push_back(e.Flying());
  }
  EXPECT_EQ(flyingAt, (std::vector<int>{1, 2, 3, 4, 5}));
  e.RunUntilCalls(1, 2);
  ASSERT_EQ(e.calls.size(), 1u);
  EXPECT_EQ(e.calls[0].count, 5);
  EXPECT_NEAR(e.calls[0].at, 0.8, 0.05);
}

TEST(FlyingIcons, OverlappingCallsShareOneCounterAndOnlyTheEmptyingArrivalCallsBack) {
  {  // The earlier call's items all land while the later call's are under way: only the later one calls.
    EffectsWorld e;
    // A adds 2 and B adds 3, making 5. A's items land near 1 s and leave 3, so A stays silent. B's
    // land near 1.5 s and reach zero.
    e.effects->AddPrefabOnScreenPositionWithDelay(*e.item, e.Recorder("A"), {0, 0}, {0, 300}, 0, 2);
    e.effects->AddPrefabOnScreenPositionWithDelay(*e.item, e.Recorder("B"), {0, 0}, {0, 300}, 0.5f, 3);
    e.RunUntilCalls(1, 3);
    e.w.Seconds(0.5);
    ASSERT_EQ(e.calls.size(), 1u);
    EXPECT_EQ(e.calls[0].who, "B");
    EXPECT_EQ(e.calls[0].count, 3);
  }
  {  // The later call lands first: the earlier call's last item empties the counter and gets the later count.
    EffectsWorld e;
    // The counter starts at 2 + 1 = 3. B lands near 1 s and leaves 2, then A empties it near 1.5 s
    // and passes on 1, the count stored by B's call.
    e.effects->AddPrefabOnScreenPositionWithDelay(*e.item, e.Recorder("A"), {0, 0}, {0, 300}, 0.5f, 2);
    e.effects->AddPrefabOnScreenPositionWithDelay(*e.item, e.Recorder("B"), {0, 0}, {0, 300}, 0, 1);
    e.RunUntilCalls(1, 3);
    e.w.Seconds(0.5);
    ASSERT_EQ(e.calls.size(), 1u);
    EXPECT_EQ(e.calls[0].who, "A");
    EXPECT_EQ(e.calls[0].count, 1);
    EXPECT_NEAR(e.calls[0].at, 1.5, 0.05);
  }
}

// The badge sits on a canvas of its own, so its position has to be carried over to the holder of
// another canvas.
TEST(FlyingIcons, RectanglePositionsAreTheirCentresRelativeToTheScreenCentre) {
  EffectsWorld e;
  GameObject* canvas = e.w.rt->GetScene().CreateObject("Hud");
  canvas->AddComponent<Canvas>();
  auto* badge =
      e.w.rt->GetScene().CreateObject("Badge", &canvas->GetTransform())->AddComponent<RectTransform>();
  // The anchor is the top right corner (540, 960), and the offset puts the pivot at (520, 930). As
  // the pivot is the badge's own top right corner, the centre lies 50 left and 25 down from it.
  badge->SetAnchorMin({1, 1});
  badge->SetAnchorMax({1, 1});
  badge->SetPivot({1, 1});
  badge->SetSizeDelta({100, 50});
  badge->SetAnchoredPosition({-20, -30});
  // Centre at (470, 905) on the 540 x 960 screen: (200, 425) from the centre.
  Vec2 p = e.effects->GetRectTransformPositionOnHolderPanel(*badge);
  EXPECT_NEAR(p.x, 200, 1e-3);
  EXPECT_NEAR(p.y, 425, 1e-3);
  e.effects->AddPrefabOnRectTransformPositionWithDelay(*e.item, e.Recorder("r"), *badge, *badge, 0, 1);
  e.w.Step();
  EXPECT_EQ(e.ItemPosition(0), p);
}

// ---- The interface input lock.

struct LockWorld {
  // The object is created asleep and woken only once both components are on it, so the lock wakes
  // with the event system already beside it.
  LockWorld() : w({}) {
    GameObject* go = w.rt->GetScene().CreateObject("EventSystem", nullptr, false);
    es = go->AddComponent<EventSystem>();
    lock = go->AddComponent<Orv_GUIEventSystemLock>();
    w.rt->GetScene().Awaken(*go);
  }
  InterfaceWorld w;
  EventSystem* es;
  Orv_GUIEventSystemLock* lock;
};

// The lock lasts 0.2 s, or 12 frames. After 6 + 5 = 11 frames it still holds and after 13 it is
// gone. Had the second call at frame 6 restarted the time, it would have lasted until frame 18.
TEST(InputLock, ATimedLockIsNotExtendedByASecondCall) {
  LockWorld l;
  ASSERT_EQ(Orv_GUIEventSystemLock::instance(), l.lock);
  l.w.Manager().ButtonOnClick();  // what buttons call
  EXPECT_FALSE(l.es->Enabled());
  EXPECT_TRUE(l.lock->locked);
  l.w.Step(6);
  l.lock->LockForTime();
  l.w.Step(5);
  EXPECT_FALSE(l.es->Enabled());
  l.w.Step(2);  // 0.2 s after the first call
  EXPECT_TRUE(l.es->Enabled());
  EXPECT_FALSE(l.lock->locked);
}

TEST(InputLock, AnUntimedLockStaysUntilUnlocked) {
  LockWorld l;
  l.lock->Lock();
  // The lock is already held, so this call must not attach a timer that would end it. A full
  // second later it still holds.
  l.lock->LockForTime();
  l.w.Seconds(1);
  EXPECT_FALSE(l.es->Enabled());
  l.lock->Unlock();
  EXPECT_TRUE(l.es->Enabled());
}

// Unlocking does not cancel a running timer. The first call's timer, due at frame 12, therefore
// ends the lock taken at frame 6, which by its own time would have lasted until frame 18.
TEST(InputLock, AnOldTimerEndsANewerLockEarly) {
  LockWorld l;
  l.lock->LockForTime();
  l.w.Step(3);
  l.lock->Unlock();
  l.w.Step(3);
  l.lock->LockForTime();  // 0.1 s in: its own timer would end it at 0.3 s
  l.w.Step(5);
  EXPECT_FALSE(l.es->Enabled());
  l.w.Step(2);  // the first call's timer fires at 0.2 s
  EXPECT_TRUE(l.es->Enabled());
}

TEST(InputLock, ASecondLockRemovesItsOwnObject) {
  LockWorld l;
  GameObject* second = l.w.rt->GetScene().CreateObject("SecondEventSystem");
  second->AddComponent<EventSystem>();
  second->AddComponent<Orv_GUIEventSystemLock>();
  // A Ref turns false once its object is destroyed, whereas the raw pointer would dangle after the
  // step.
  Ref<GameObject> ref(second);
  l.w.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(Orv_GUIEventSystemLock::instance(), l.lock);
}

// ---- The safe-area panel.

TEST(SafeArea, ThePanelIsAnchoredToTheSafeAreaOnce) {
  struct Case {
    Rect safe;
    Vec2 min, max;
  };
  // Anchors are the safe rectangle's edges divided by the screen size: 48 / 960 = 0.05 and (48 +
  // 864) / 960 = 0.95, and likewise 27 / 540 and (27 + 486) / 540 across.
  const Case cases[] = {{{0, 0, 540, 960}, {0, 0}, {1, 1}},
                        {{0, 48, 540, 864}, {0, 0.05f}, {1, 0.95f}},
                        {{27, 0, 486, 960}, {0.05f, 0}, {0.95f, 1}}};
  for (const Case& c : cases) {
    InterfaceWorld w({});
    w.rt->Screen().safeArea = c.safe;
    // Created asleep so that the panel under it wakes only at Awaken, after the safe area and the
    // size are set. The panel reads the area just that once.
    GameObject* canvas = w.rt->GetScene().CreateObject("Canvas", nullptr, false);
    canvas->AddComponent<Canvas>();
    GameObject* panel = w.rt->GetScene().CreateObject("Panel", &canvas->GetTransform());
    auto* rt = panel->AddComponent<RectTransform>();
    rt->SetSizeDelta({0, 0});
    panel->AddComponent<Orv_SafeAreaPanel>();
    w.rt->GetScene().Awaken(*canvas);
    EXPECT_NEAR(rt->AnchorMin().x, c.min.x, 1e-6);
    EXPECT_NEAR(rt->AnchorMin().y, c.min.y, 1e-6);
    EXPECT_NEAR(rt->AnchorMax().x, c.max.x, 1e-6);
    EXPECT_NEAR(rt->AnchorMax().y, c.max.y, 1e-6);
    EXPECT_EQ(rt->SizeDelta(), (Vec2{0, 0}));
    // Following this change would move the lower anchor to 100 / 960, about 0.104.
    w.rt->Screen().safeArea = {0, 100, 540, 700};  // later changes are not followed
    w.Step();
    EXPECT_NEAR(rt->AnchorMin().y, c.min.y, 1e-6);
  }
}

}  // namespace
}  // namespace vt
