// The event bus's broadcast observer: arguments as JSON, built only while an observer is set.
#include <gtest/gtest.h>

#include "platform/events/EventBus.h"
#include "platform/events_probe.h"

namespace vt::test {
namespace {

// Checks what a broadcast observer is told: the event's name and its arguments as a JSON array,
// one record for each accepted broadcast. The fixture sets the observer before each test and
// copies what it receives into a vector, which the tests then read by position. Two helper types
// cover the edges of the conversion: one counts how often it is converted, the other has no
// conversion at all.
struct Observed {
  std::string name;
  nlohmann::json args;
};

// An argument that counts how often it is turned into JSON.
struct Counted {
  // Static, so the count outlives a single Counted and a single test; the test that uses it sets
  // it to 0 first.
  static inline int conversions = 0;
  int value = 0;
};
// nlohmann::json finds this by argument-dependent lookup, so it has to stay in the namespace of
// Counted.
void to_json(nlohmann::json& j, const Counted& c) {
  ++Counted::conversions;
  j = c.value;
}

struct NotSerializable {
  int hidden = 0;
};

class EventBusObserver : public ::testing::Test {
 protected:
  void SetUp() override {
    bus.SetBroadcastObserver([this](std::string_view name, const nlohmann::json& args) {
      // The name arrives as a string_view, which owns no text, so the record makes its own string.
      seen.push_back({std::string(name), args});
    });
  }

  EventBus bus;
  std::vector<Observed> seen;
};

TEST_F(EventBusObserver, SeesEveryBroadcastWithItsArguments) {
  // No listener is registered in this test; the observer is called all the same.
  bus.Broadcast("PreGameStateChange", Phase::Gameplay, Phase::PreGameplay);
  bus.Broadcast("ProgressChange", 1.0f / 3.0f);
  bus.Broadcast("ProgressChange", 1.0f);
  bus.Broadcast("LockInput", true);
  bus.Broadcast("LevelChange", -2);
  bus.Broadcast("ResetGui");
  bus.Broadcast("Caption", std::string("Level 3"));
  bus.Broadcast("Opaque", NotSerializable{});

  // ASSERT, because the lines below index up to seen[7].
  ASSERT_EQ(seen.size(), 8u);
  EXPECT_EQ(seen[0].name, "PreGameStateChange");
  EXPECT_EQ(seen[0].args.dump(), R"(["Gameplay","PreGameplay"])");  // enumerations by member name
  EXPECT_EQ(seen[1].args.dump(), "[0.33333334]");                   // a float's own shortest text
  // A whole float appears as 1, where nlohmann's own dump of a floating-point value would give
  // 1.0.
  EXPECT_EQ(seen[2].args.dump(), "[1]");
  EXPECT_EQ(seen[3].args.dump(), "[true]");
  EXPECT_EQ(seen[4].args.dump(), "[-2]");
  EXPECT_EQ(seen[5].args.dump(), "[]");
  EXPECT_EQ(seen[6].args.dump(), R"(["Level 3"])");
  // A type without a JSON conversion still compiles and is shown as its type name in angle
  // brackets.
  EXPECT_EQ(seen[7].args.dump(), R"(["<vt::test::(anonymous namespace)::NotSerializable>"])");
}

TEST_F(EventBusObserver, SeesOuterBroadcastBeforeTheInnerOne) {
  struct Relay {
    EventBus* bus;
    void OnPhase(Phase now, Phase) { bus->Broadcast("LockInput", now != Phase::Gameplay); }
  } relay{&bus};
  bus.AddListener("PreGameStateChange", &relay, &Relay::OnPhase);
  bus.Broadcast("PreGameStateChange", Phase::Menu, Phase::Gameplay);
  ASSERT_EQ(seen.size(), 2u);
  // The observer hears of a broadcast before its listeners run. If it were told afterwards, the
  // relay's "LockInput" would come first.
  EXPECT_EQ(seen[0].name, "PreGameStateChange");
  EXPECT_EQ(seen[1].name, "LockInput");
  EXPECT_EQ(seen[1].args.dump(), "[true]");
}

TEST_F(EventBusObserver, RefusedBroadcastIsNotObserved) {
  Journal journal;
  Probe probe{&journal, "p"};
  bus.AddListener("LockInput", &probe, &Probe::OnLock);
  // An int doesn't match the listener's bool, and the check comes before the observer is called.
  EXPECT_THROW(bus.Broadcast("LockInput", 1), EventBusError);
  EXPECT_TRUE(seen.empty());
}

TEST_F(EventBusObserver, ArgumentsAreConvertedOnlyWhileObserved) {
  Counted::conversions = 0;
  bus.Broadcast("Counted", Counted{5});
  EXPECT_EQ(Counted::conversions, 1);
  EXPECT_EQ(seen.back().args.dump(), "[5]");

  // A null observer switches observation off. The broadcast after it must leave both the
  // conversion count and the number of records at 1.
  bus.SetBroadcastObserver(nullptr);
  bus.Broadcast("Counted", Counted{6});
  EXPECT_EQ(Counted::conversions, 1);
  EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
}  // namespace vt::test
