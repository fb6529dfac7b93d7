// Event bus signature rules: one argument list per name, errors that name the event and both lists.
#include <gtest/gtest.h>

#include <functional>

#include "platform/events/EventBus.h"
#include "platform/events_probe.h"

namespace vt::test {
namespace {

// Checks that a name with listeners holds exactly one argument list, and that a call with a
// different one throws an EventBusError naming the event and the lists. The list is set by the
// first listener and given up with the last one or by Clear, after which the name can take
// another. Refused calls must leave the registrations as they were, which the tests confirm by
// counting and broadcasting afterwards.
class EventBusSignature : public ::testing::Test {
 protected:
  // Runs `action` and returns the EventBusError's message, or "" when nothing was thrown.
  static std::string ErrorOf(const std::function<void()>& action) {
    // Only EventBusError is turned into text; an exception of another type leaves this function
    // and fails the test.
    try {
      action();
    } catch (const EventBusError& e) {
      return e.what();
    }
    return "";
  }

  EventBus bus;
  Journal journal;
  Probe a{&journal, "a"}, b{&journal, "b"};
};

TEST_F(EventBusSignature, EveryBrokenRuleThrowsNamingTheEventAndTheLists) {
  // This registration fixes the list of "ProgressChange" as void (float), against which most of
  // the cases below are refused.
  bus.AddListener("ProgressChange", &a, &Probe::OnProgress);

  struct Case {
    const char* what;
    std::function<void()> action;
    std::vector<std::string> mentions;
  };
  // The cases share one bus and run in turn, so they rely on each refused call leaving it
  // unchanged. There is no implicit conversion in the check: an int or a double is refused where
  // float is registered, though C++ itself would convert either.
  const Case cases[] = {
      {"add with another list",
       [&] { bus.AddListener("ProgressChange", &b, &Probe::OnCount); },
       {"\"ProgressChange\"", "void (int)", "void (float)"}},
      {"add with no arguments",
       [&] { bus.AddListener("ProgressChange", &b, &Probe::OnReset); },
       {"\"ProgressChange\"", "void ()", "void (float)"}},
      {"broadcast with another list",
       [&] { bus.Broadcast("ProgressChange", 1); },
       {"\"ProgressChange\"", "void (int)", "void (float)"}},
      {"broadcast a double to float listeners",
       [&] { bus.Broadcast("ProgressChange", 0.5); },
       {"\"ProgressChange\"", "void (double)", "void (float)"}},
      {"broadcast with too many arguments",
       [&] { bus.Broadcast("ProgressChange", 0.5f, 0.5f); },
       {"\"ProgressChange\"", "void (float, float)", "void (float)"}},
      {"remove with another list",
       [&] { bus.RemoveListener("ProgressChange", &a, &Probe::OnLock); },
       {"\"ProgressChange\"", "void (bool)", "void (float)"}},
      {"remove from a name without listeners",
       [&] { bus.RemoveListener("ResetGui", &a, &Probe::OnReset); },
       {"\"ResetGui\"", "void ()", "no listeners"}},
      {"remove a callable from a name without listeners",
       [&] { bus.RemoveListener<int>("LevelChange", &a, "k"); },
       {"\"LevelChange\"", "void (int)", "no listeners"}},
  };
  for (const Case& c : cases) {
    // Adds the case's description to the failures reported inside this pass of the loop.
    SCOPED_TRACE(c.what);
    std::string message = ErrorOf(c.action);
    // A missing error ends the whole test here, while a missing mention below is reported and the
    // loop goes on.
    ASSERT_FALSE(message.empty()) << "no EventBusError";
    for (const std::string& mention : c.mentions)
      EXPECT_NE(message.find(mention), std::string::npos) << message;
  }

  // None of the refused calls changed the name's listeners or reached them.
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(bus.ListenerCount("ProgressChange"), 1);
  // The original listener still answers with the original list, and b, which the refused additions
  // named, is not called.
  bus.Broadcast("ProgressChange", 0.75f);
  EXPECT_EQ(journal, (Journal{"a:progress 0.750000"}));
}

TEST_F(EventBusSignature, EventBusErrorIsALogicError) {
  bus.AddListener("LockInput", &a, &Probe::OnLock);
  // Callers can catch the error as std::logic_error without knowing the bus's own type.
  EXPECT_THROW(bus.Broadcast("LockInput"), std::logic_error);
}

TEST_F(EventBusSignature, NameIsForgottenWithItsLastListener) {
  bus.AddListener("LevelChange", &a, &Probe::OnCount);
  bus.AddListener("LevelChange", &b, &Probe::OnCount);
  bus.RemoveListener("LevelChange", &a, &Probe::OnCount);
  EXPECT_THROW(bus.AddListener("LevelChange", &a, &Probe::OnProgress), EventBusError);  // b still holds it

  bus.RemoveListener("LevelChange", &b, &Probe::OnCount);
  EXPECT_EQ(bus.ListenerCount("LevelChange"), 0);
  // Once the name is forgotten, removal throws. While the name still has listeners of the same
  // list, an absent listener only gives false.
  EXPECT_THROW(bus.RemoveListener("LevelChange", &b, &Probe::OnCount), EventBusError);
  EXPECT_NO_THROW(bus.Broadcast("LevelChange", 1.5f));  // no listeners: any list, nothing happens

  // The name held int before and now takes float, so the last line's int, once accepted, is
  // refused.
  bus.AddListener("LevelChange", &a, &Probe::OnProgress);
  bus.Broadcast("LevelChange", 0.5f);
  EXPECT_EQ(journal, (Journal{"a:progress 0.500000"}));
  EXPECT_THROW(bus.Broadcast("LevelChange", 1), EventBusError);
}

TEST_F(EventBusSignature, ClearForgetsEveryName) {
  bus.AddListener("LevelChange", &a, &Probe::OnCount);
  bus.AddListener("ResetGui", &a, &Probe::OnReset);
  bus.Clear();
  EXPECT_EQ(bus.ListenerCount("LevelChange"), 0);
  // OnLock takes a bool where the old listener took an int, so this would throw if Clear had kept
  // the list of the name.
  EXPECT_NO_THROW(bus.AddListener("LevelChange", &a, &Probe::OnLock));
}

TEST_F(EventBusSignature, RemovingAnAbsentListenerOfTheRightListIsNotAnError) {
  bus.AddListener("LockInput", &a, &Probe::OnLock);
  // b was never added, but the name exists and the list fits, so the result is false and a's
  // registration stays.
  EXPECT_FALSE(bus.RemoveListener("LockInput", &b, &Probe::OnLock));
  EXPECT_EQ(bus.ListenerCount("LockInput"), 1);
}

}  // namespace
}  // namespace vt::test
