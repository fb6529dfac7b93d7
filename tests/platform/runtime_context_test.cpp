// The engine context: current per thread, fresh state in each, and the scene torn down before its services.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/runtime/EngineContext.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SingletonBehaviour.h"
#include "platform/services/Haptics.h"
#include "platform/services/Trace.h"
#include "platform/storage/Storage.h"

namespace vt {
namespace {

// Reports its end through the services, as game components do when a level is torn down.
struct Farewell : SingletonBehaviour<Farewell> {
  VT_COMPONENT(Farewell)
  void OnDisable() override { Log::Info("disabled"); }
  // The pulse leaves a "haptic" trace record before "farewell" is emitted, and the teardown test
  // below expects that order.
  void OnDestroy() override {
    Haptics::Current().Pulse(HapticPulse::Medium);
    Trace::Emit("farewell");
  }
};

TEST(EngineContext, IsCurrentOnlyOnTheThreadThatMadeItCurrent) {
  EngineContext& shown = EngineContext::Current();  // the test's
  // Declared outside the thread so that the context, and the scene loaded into it, live on after
  // the loader ends.
  std::unique_ptr<EngineContext> loaded;
  bool sawNoneAtStart = false, sawItsOwn = false;
  std::thread loader([&] {
    sawNoneAtStart = !EngineContext::Exists();
    EngineSetup setup;
    setup.runtime = true;
    loaded = std::make_unique<EngineContext>(std::move(setup));
    // Creating the context does not hand it to the thread for good; the scope makes it current
    // until the lambda returns, while the context itself stays alive in loaded.
    EngineContext::Scope loading(*loaded);
    sawItsOwn = &EngineContext::Current() == loaded.get() && Runtime::Exists();
    Random::Seed(7);
    Runtime::Current().GetScene().CreateObject("Board")->AddComponent<Farewell>();
  });
  // The lambda writes these locals by reference without a lock, so they may be read only after the
  // join.
  loader.join();
  EXPECT_TRUE(sawNoneAtStart) << "a new thread starts with no context";
  EXPECT_TRUE(sawItsOwn);
  EXPECT_EQ(&EngineContext::Current(), &shown) << "this thread never saw the loading context";
  EXPECT_FALSE(Runtime::Exists());

  // Seeding this thread's own context alike gives the number that an unused generator seeded with
  // 7 draws first.
  Random::Seed(7);
  const uint32_t expected = Random::NextBits();
  {
    // The context made on the loader thread becomes current on this one until the block ends.
    EngineContext::Scope showing(*loaded);
    EXPECT_EQ(Random::NextBits(), expected) << "the generator seeded while loading is the one drawn from";
    // This has to be an ASSERT, since the next line dereferences the instance.
    ASSERT_NE(Farewell::Instance(), nullptr);
    EXPECT_EQ(Farewell::Instance()->Owner().Name(), "Board") << "the loaded scene's object, no emergency one";
  }
  EXPECT_EQ(&EngineContext::Current(), &shown) << "the context before comes back";
}

TEST(EngineContext, EachStartsWithStateOfItsOwn) {
  std::vector<std::string> heard;
  Log::AddSink([&](LogLevel, std::string_view text) { heard.emplace_back(text); });
  Storage::SetPersistentDataPath(::testing::TempDir() + "context-outer");
  // A throwaway context supplies the first draw of an untouched generator, to compare with a
  // second new context below.
  const uint32_t firstDraw = [] {
    EngineContext other;
    EngineContext::Scope current(other);
    return Random::NextBits();
  }();
  // This moves the outer generator on. If the inner context shared it, its first draw below would
  // no longer match.
  Random::NextBits();
  {
    EngineContext other;
    EngineContext::Scope current(other);
    EXPECT_EQ(Random::NextBits(), firstDraw) << "every context's generator starts from the default seed";
    Log::Info("inner");
    Storage::SetPersistentDataPath(::testing::TempDir() + "context-inner");
    EXPECT_FALSE(Runtime::Exists());
  }
  // Logged after the inner scope has closed, so this also shows that the outer sink is still
  // attached once its context is current again.
  Log::Info("outer");
  EXPECT_EQ(heard, std::vector<std::string>{"outer"}) << "a sink hears its own context only";
  EXPECT_EQ(Storage::PersistentDataPath(), ::testing::TempDir() + "context-outer");
}

TEST(EngineContext, TearsTheSceneDownWhileItsServicesStillHearIt) {
  // The recorder and both lists stand outside the block because the context writes to them while
  // it is destroyed at the closing brace; the setup holds only a pointer to the recorder.
  RecordingHaptics haptics;
  std::vector<std::string> log;
  std::vector<std::string> kinds;
  {
    EngineSetup setup;
    setup.runtime = true;
    setup.haptics = &haptics;
    EngineContext context(std::move(setup));
    // Locals end in reverse order, so this scope closes before the context is destroyed. The
    // static calls in Farewell's hooks must nevertheless reach this context's log, haptics and
    // trace during the teardown.
    EngineContext::Scope current(context);
    Log::AddSink([&](LogLevel, std::string_view text) { log.emplace_back(text); });
    Trace::AddCallback([&](const Trace::Record& r) { kinds.push_back(r["kind"].get<std::string>()); });
    Runtime::Current().GetScene().CreateObject("Board")->AddComponent<Farewell>();
    Runtime::Current().Step(1.0 / 60);
  }
  EXPECT_EQ(log, std::vector<std::string>{"disabled"});
  EXPECT_EQ(haptics.Pulses(), std::vector<HapticPulse>{HapticPulse::Medium});
  // Both records come from OnDestroy, so the trace callback was still attached after OnDisable had
  // already been logged.
  EXPECT_EQ(kinds, (std::vector<std::string>{"haptic", "farewell"}));
}

}  // namespace
}  // namespace vt
