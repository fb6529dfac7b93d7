// Making and tearing down the engine's state in a fixed order, and the context current on each thread.
#include "platform/runtime/EngineContext.h"

#include <cassert>

#include "platform/audio/Audio.h"
#include "platform/core/Random.h"
#include "platform/resources/EngineComponents.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/Analytics.h"
#include "platform/services/Haptics.h"
#include "platform/storage/Storage.h"

namespace vt {
namespace {
thread_local EngineContext* t_current = nullptr;
}

// Defaulted here, where Audio is a complete type; the header only declares it, and the unique_ptr
// member needs the full type to delete it.
EngineSetup::EngineSetup() = default;
EngineSetup::~EngineSetup() = default;
EngineSetup::EngineSetup(EngineSetup&&) noexcept = default;
EngineSetup& EngineSetup::operator=(EngineSetup&&) noexcept = default;

// Scopes on a thread must end in reverse order of their making, as each restores the context it
// found.
EngineContext::Scope::Scope(EngineContext& context) : previous_(t_current) { t_current = &context; }

EngineContext::Scope::~Scope() { t_current = previous_; }

EngineContext& EngineContext::Current() {
  assert(t_current && "no engine context on this thread: the app or the test makes one current");
  return *t_current;
}

bool EngineContext::Exists() { return t_current != nullptr; }

EngineContext::EngineContext(EngineSetup setup) {
  RegisterEngineComponents();
  // Needed before the calls below, which reach their state through the current context.
  Scope making(*this);
  if (setup.seed) Random::Seed(*setup.seed);
  if (!setup.persistentDataPath.empty()) Storage::SetPersistentDataPath(setup.persistentDataPath);

  ownAudio_ = setup.audio ? std::move(setup.audio) : std::make_unique<RecordingAudio>();
  // The pointer in use is kept apart from the owner, so Using can swap it and put it back without
  // touching ownership.
  audio_ = ownAudio_.get();
  if (!setup.haptics) ownHaptics_ = std::make_unique<RecordingHaptics>();
  haptics_ = setup.haptics ? setup.haptics : ownHaptics_.get();
  if (!setup.analytics) ownAnalytics_ = std::make_unique<RecordingAnalytics>();
  analytics_ = setup.analytics ? setup.analytics : ownAnalytics_.get();

  if (!setup.dataFolder.empty()) {
    ownResources_ = std::make_unique<Resources>(setup.dataFolder);
    resources_ = ownResources_.get();
  }
  if (setup.runtime) {
    ownRuntime_ = std::make_unique<Runtime>();  // in use from here on (see Runtime's constructor)
    ScreenInfo& screen = ownRuntime_->Screen();
    screen.width = setup.width;
    screen.height = setup.height;
    // With the default size and no safe area given, this is the rectangle 0, 0, 540, 960.
    screen.safeArea = setup.safeArea.value_or(
        Rect{0, 0, static_cast<float>(setup.width), static_cast<float>(setup.height)});
  }
}

EngineContext::~EngineContext() {
  Scope tearingDown(*this);
  ownRuntime_.reset();
  // Game caches (configurations, singletons) refer to the data folder's templates: they go first.
  while (!parts_.empty()) parts_.pop_back();
  // Cleared first, so GetResources() gives null while the folder is destroyed. Haptics and
  // analytics are not reset here; owned ones go with the members after this body.
  resources_ = nullptr;
  ownResources_.reset();
  audio_ = nullptr;
  ownAudio_.reset();
}

}  // namespace vt
