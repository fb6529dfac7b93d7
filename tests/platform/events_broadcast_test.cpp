// Event bus delivery: registration order, snapshots, reentrancy, removal keys and independent buses.
#include <gtest/gtest.h>

#include "platform/events/EventBus.h"
#include "platform/events_probe.h"

namespace vt::test {
namespace {

// GoogleTest builds this fixture anew for each test, so registrations and journal entries do not
// carry over. The three probes write into one journal, which makes the order of calls across
// listeners visible.
class EventBusDelivery : public ::testing::Test {
 protected:
  EventBus bus;
  Journal journal;
  Probe a{&journal, "a"}, b{&journal, "b"}, c{&journal, "c"};
};

TEST_F(EventBusDelivery, CallsListenersInRegistrationOrderWithTheArguments) {
  // The order b, a, c differs from the order of the names and of the members, so a bus that sorted
  // its listeners would fail here.
  bus.AddListener("ProgressChange", &b, &Probe::OnProgress);
  bus.AddListener("ProgressChange", &a, &Probe::OnProgress);
  bus.AddListener("ProgressChange", &c, &Probe::OnProgress);
  bus.AddListener("ResetGui", &a, &Probe::OnReset);

  bus.Broadcast("ProgressChange", 0.5f);
  // std::to_string writes a float with six decimals, hence 0.500000. The listener for "ResetGui"
  // leaves no entry, since another name was broadcast.
  EXPECT_EQ(journal, (Journal{"b:progress 0.500000", "a:progress 0.500000", "c:progress 0.500000"}));

  journal.clear();
  bus.AddListener("PreGameStateChange", &a, &Probe::OnPhase);
  bus.Broadcast("PreGameStateChange", Phase::Gameplay, Phase::PreGameplay);
  // The probe writes the phases as numbers, the new one first: Gameplay is 2 and PreGameplay is 1.
  EXPECT_EQ(journal, (Journal{"a:phase 2<-1"}));
}

TEST_F(EventBusDelivery, RemovalKeepsTheOrderOfTheOthers) {
  for (Probe* p : {&a, &b, &c}) bus.AddListener("ProgressChange", p, &Probe::OnProgress);
  // The middle one of three is removed, so a bus that filled the gap with the last listener, or
  // lost the one after it, would be caught by the journal or the count.
  EXPECT_TRUE(bus.RemoveListener("ProgressChange", &b, &Probe::OnProgress));
  bus.Broadcast("ProgressChange", 1.0f);
  EXPECT_EQ(journal, (Journal{"a:progress 1.000000", "c:progress 1.000000"}));
  EXPECT_EQ(bus.ListenerCount("ProgressChange"), 2);
}

TEST_F(EventBusDelivery, ListenerRemovedDuringTheBroadcastStillGetsItAndAddedOneDoesNot) {
  // A listener that, on the first delivery, takes b off and puts c on.
  struct Rearranger {
    EventBus* bus;
    Probe *removed, *added;
    Journal* journal;
    void OnReset() {
      journal->push_back("rearranger");
      if (removed) bus->RemoveListener("ResetGui", removed, &Probe::OnReset);
      if (added) bus->AddListener("ResetGui", added, &Probe::OnReset);
      // Clearing both pointers makes the change happen once; on the second broadcast this listener
      // just writes its entry.
      removed = added = nullptr;
    }
  } rearranger{&bus, &b, &c, &journal};

  // The rearranger stands before b, so b is removed while its own call is still to come. The
  // broadcast works on the listeners it had at its start and calls b all the same, so an object
  // that removes itself during a broadcast has to stay alive until that broadcast ends.
  bus.AddListener("ResetGui", &a, &Probe::OnReset);
  bus.AddListener("ResetGui", &rearranger, &Rearranger::OnReset);
  bus.AddListener("ResetGui", &b, &Probe::OnReset);

  bus.Broadcast("ResetGui");
  EXPECT_EQ(journal, (Journal{"a:reset", "rearranger", "b:reset"}));

  journal.clear();
  bus.Broadcast("ResetGui");
  // The second broadcast sees the new list: b is gone and c, added last, comes last.
  EXPECT_EQ(journal, (Journal{"a:reset", "rearranger", "c:reset"}));
}

TEST_F(EventBusDelivery, ListenerMayRemoveItselfAndTheNameDuringTheBroadcast) {
  struct OneShot {
    EventBus* bus;
    Journal* journal;
    void OnLock([[maybe_unused]] bool locked) {
      journal->push_back("one-shot");
      // This drops the very registration whose handler is running, and with it the last one under
      // the name. The bus therefore cannot rely on its stored entry once the handler has been
      // called.
      bus->RemoveListener("LockInput", this, &OneShot::OnLock);
    }
  } once{&bus, &journal};
  bus.AddListener("LockInput", &once, &OneShot::OnLock);
  bus.AddListener("LockInput", &a, &Probe::OnLock);
  bus.RemoveListener("LockInput", &a, &Probe::OnLock);  // leaves the one-shot as the last listener

  bus.Broadcast("LockInput", true);
  // The second broadcast finds nobody, so the journal keeps its single entry.
  bus.Broadcast("LockInput", true);
  EXPECT_EQ(journal, (Journal{"one-shot"}));
  EXPECT_EQ(bus.ListenerCount("LockInput"), 0);
}

TEST_F(EventBusDelivery, InnerBroadcastCompletesBeforeTheOuterGoesOn) {
  // Like the screen manager, which sends "LockInput" while it handles "PreGameStateChange".
  struct Relay {
    EventBus* bus;
    Journal* journal;
    void OnPhase(Phase now, [[maybe_unused]] Phase before) {
      journal->push_back("relay");
      // The new phase is Gameplay, so the argument is false and the probes write "unlock".
      bus->Broadcast("LockInput", now != Phase::Gameplay);
    }
  } relay{&bus, &journal};

  bus.AddListener("PreGameStateChange", &a, &Probe::OnPhase);
  bus.AddListener("PreGameStateChange", &relay, &Relay::OnPhase);
  // c listens to both names and stands after the relay in the outer one. Its "unlock" before its
  // "phase" shows that the inner broadcast ran to its end before the outer one reached c.
  bus.AddListener("PreGameStateChange", &c, &Probe::OnPhase);
  bus.AddListener("LockInput", &b, &Probe::OnLock);
  bus.AddListener("LockInput", &c, &Probe::OnLock);

  bus.Broadcast("PreGameStateChange", Phase::Gameplay, Phase::PreGameplay);
  EXPECT_EQ(journal, (Journal{"a:phase 2<-1", "relay", "b:unlock", "c:unlock", "c:phase 2<-1"}));
}

TEST_F(EventBusDelivery, BroadcastToANameWithoutListenersDoesNothing) {
  // No listener has fixed an argument list for these names, so an int and a pair of phases are
  // both accepted.
  EXPECT_NO_THROW(bus.Broadcast("LevelChange", 4));
  EXPECT_NO_THROW(bus.Broadcast("PostGameStateChange", Phase::Menu, Phase::Gameplay));
  EXPECT_EQ(bus.ListenerCount("LevelChange"), 0);
  EXPECT_TRUE(journal.empty());
}

TEST_F(EventBusDelivery, NamesAreExactCaseSensitiveText) {
  bus.AddListener("ResetGui", &a, &Probe::OnReset);
  bus.Broadcast("resetgui");
  // The trailing space makes this another name; the bus does not trim.
  bus.Broadcast("ResetGui ");
  EXPECT_TRUE(journal.empty());
  EXPECT_NO_THROW(bus.Broadcast("resetgui", 1));  // another name, so another argument list is fine
}

TEST_F(EventBusDelivery, RemovalMatchesObjectAndHandlerWithAFreshlyBuiltKey) {
  bus.AddListener("ProgressChange", &a, &Probe::OnProgress);
  bus.AddListener("ProgressChange", &b, &Probe::OnProgress);

  // Same handler on another object, and the object with another handler of the same list: no match.
  struct Other {
    // Same method name and same arguments as the probe's handler, but a member of another class.
    void OnProgress(float) {}
  } other;
  EXPECT_FALSE(bus.RemoveListener("ProgressChange", &c, &Probe::OnProgress));
  EXPECT_FALSE(bus.RemoveListener("ProgressChange", &other, &Other::OnProgress));
  EXPECT_EQ(bus.ListenerCount("ProgressChange"), 2);

  // This pointer is formed in another source file. Removal must therefore recognise the handler by
  // its value and not by anything that differs between translation units.
  void (Probe::*handler)(float) = ProgressHandlerFromElsewhere();
  EXPECT_TRUE(bus.RemoveListener("ProgressChange", &a, handler));
  bus.Broadcast("ProgressChange", 0.25f);
  EXPECT_EQ(journal, (Journal{"b:progress 0.250000"}));
}

TEST_F(EventBusDelivery, DisablingAndEnablingAgainLeavesOneRegistration) {
  // A removal that missed its listener would leave one more registration per round, and the counts
  // below would be 4 instead of 1.
  for (int i = 0; i < 3; ++i) {
    bus.AddListener("ProgressChange", &a, &Probe::OnProgress);
    bus.AddListener("ResetGui", &a, &Probe::OnReset);
    bus.RemoveListener("ProgressChange", &a, &Probe::OnProgress);
    bus.RemoveListener("ResetGui", &a, &Probe::OnReset);
  }
  bus.AddListener("ProgressChange", &a, &Probe::OnProgress);
  bus.AddListener("ResetGui", &a, &Probe::OnReset);
  EXPECT_EQ(bus.ListenerCount("ProgressChange"), 1);
  EXPECT_EQ(bus.ListenerCount("ResetGui"), 1);
}

TEST_F(EventBusDelivery, SameListenerTwiceIsCalledTwiceAndRemovedOneAtATime) {
  bus.AddListener("ResetGui", &a, &Probe::OnReset);
  bus.AddListener("ResetGui", &b, &Probe::OnReset);
  bus.AddListener("ResetGui", &a, &Probe::OnReset);
  bus.Broadcast("ResetGui");
  EXPECT_EQ(journal, (Journal{"a:reset", "b:reset", "a:reset"}));

  journal.clear();
  bus.RemoveListener("ResetGui", &a, &Probe::OnReset);  // the later registration goes first
  bus.Broadcast("ResetGui");
  // Taking off the earlier registration of a would have left b before a; this order shows that the
  // later one went.
  EXPECT_EQ(journal, (Journal{"a:reset", "b:reset"}));
}

TEST_F(EventBusDelivery, InheritedVirtualAndConstHandlers) {
  struct Base {
    Journal* journal;
    virtual ~Base() = default;
    virtual void OnReset() { journal->push_back("base"); }
  };
  struct Derived : Base {
    void OnReset() override { journal->push_back("derived"); }
  };
  Derived derived;
  // The pointer is set after construction because a class with virtual functions is no aggregate
  // and cannot be filled from a braced list.
  derived.journal = &journal;
  // Calling through &Base::OnReset still dispatches virtually, so the override runs and writes
  // "derived". Removal names the same object and the same base handler as the registration.
  bus.AddListener("ResetGui", &derived, &Base::OnReset);  // a derived object with a base handler
  bus.AddListener("LevelChange", &c, &Probe::OnCount);    // a const handler
  bus.Broadcast("ResetGui");
  bus.Broadcast("LevelChange", 7);
  EXPECT_EQ(journal, (Journal{"derived", "c:count 7"}));

  EXPECT_TRUE(bus.RemoveListener("ResetGui", &derived, &Base::OnReset));
  EXPECT_TRUE(bus.RemoveListener("LevelChange", &c, &Probe::OnCount));
}

TEST_F(EventBusDelivery, CallableListenersAreKeyedByOwnerAndKey) {
  // The two ints serve just as identities: their addresses tell the owners apart and their values
  // are not read.
  int owner1 = 0, owner2 = 0;
  // A lambda cannot be compared, so owner and key text stand in for the handler when it is
  // removed. The argument list is given explicitly as <int>.
  bus.AddListener<int>("LevelChange", &owner1, "label",
                       [&](int n) { journal.push_back("1/label " + std::to_string(n)); });
  bus.AddListener<int>("LevelChange", &owner2, "label",
                       [&](int n) { journal.push_back("2/label " + std::to_string(n)); });
  bus.AddListener<int>("LevelChange", &owner1, "bar",
                       [&](int n) { journal.push_back("1/bar " + std::to_string(n)); });

  EXPECT_TRUE(bus.RemoveListener<int>("LevelChange", &owner1, "label"));
  // The first call took off the one registration with this owner and key, so a repeat reports
  // false. The same key under owner2 and the other key under owner1 stay.
  EXPECT_FALSE(bus.RemoveListener<int>("LevelChange", &owner1, "label"));
  bus.Broadcast("LevelChange", 3);
  EXPECT_EQ(journal, (Journal{"2/label 3", "1/bar 3"}));
}

TEST_F(EventBusDelivery, ConstReferenceHandlersShareTheByValueList) {
  bus.AddListener("Caption", &a, &Probe::OnText);  // takes const std::string&
  bus.AddListener<std::string>("Caption", &b, "copy",
                               [&](std::string text) { journal.push_back("b:copy " + text); });
  // The explicit std::string gives the broadcast the argument type of both registrations; a bare
  // literal is a character array.
  bus.Broadcast("Caption", std::string("hello"));
  EXPECT_EQ(journal, (Journal{"a:text hello", "b:copy hello"}));
}

TEST(EventBusGlobal, IsOneBusAndIndependentOfTestBuses) {
  EXPECT_EQ(&EventBus::Global(), &EventBus::Global());
  Journal journal;
  Probe probe{&journal, "p"};
  EventBus own;
  // The probe is registered on the local bus alone, so the shared bus keeps no pointer to it after
  // the test.
  own.AddListener("ResetGui", &probe, &Probe::OnReset);
  EventBus::Global().Broadcast("ResetGui");
  EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace vt::test
