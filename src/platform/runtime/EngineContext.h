// The engine's process-wide state in one object: data folder, runtime, services, log, trace, random.
//
// The app makes one and the tests make one per test (tests/support). A context is current on one thread
// at a time, through a Scope; the class-wide accessors (Runtime::Current, Resources::Current, Log,
// Random, Haptics::Current, EventBus::Global, the singletons' Instance ...) read the context current on
// the calling thread, so a context being built on another thread is out of their reach.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/Rect.h"

namespace vt {

class Analytics;
class Audio;
class Haptics;
class Resources;
class Runtime;

// What a context is made with; everything left out gets the engine's default.
struct EngineSetup {
  std::string dataFolder;          // empty: no data folder (Resources::Exists() is false)
  std::string persistentDataPath;  // empty: the per-user default, settled on first use
  std::optional<uint32_t> seed;    // of the random generator; else mt19937's default seed
  std::unique_ptr<Audio> audio;    // null: a recording one
  Haptics* haptics = nullptr;      // not owned; null: a recording one
  Analytics* analytics = nullptr;  // not owned; null: a recording one
  bool runtime = false;            // make a runtime (one scene, its clock) owned by the context
  int width = 540, height = 960;   // the runtime's screen size in pixels
  std::optional<Rect> safeArea;    // the runtime's safe area; the whole screen when none

  EngineSetup();
  ~EngineSetup();
  EngineSetup(EngineSetup&&) noexcept;
  EngineSetup& operator=(EngineSetup&&) noexcept;
};

class EngineContext {
 public:
  // Makes the parts in this order: random seed, persistent folder, services, data folder, runtime. The
  // context is current on the calling thread while it is made, and not after.
  explicit EngineContext(EngineSetup setup = {});
  // Current on the calling thread while it is torn down: the runtime first (the scene's disabling and
  // destroy steps still reach every service, the log and the trace), then the parts in the reverse order
  // they were made (the game's caches before the data folder they refer to), then the data folder and
  // the sound.
  ~EngineContext();
  EngineContext(const EngineContext&) = delete;
  EngineContext& operator=(const EngineContext&) = delete;

  // The context current on the calling thread; Exists() is false when there is none.
  static EngineContext& Current();
  static bool Exists();

  // Makes a context current on the calling thread for its lifetime, then restores the one before.
  class Scope {
   public:
    explicit Scope(EngineContext& context);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    EngineContext* previous_;
  };

  // For as long as it lives, the current context reads another data folder (T = Resources) or uses
  // another service (Haptics, Analytics, Audio); the one before comes back after. The value must outlive
  // it. How a test or a level check hands an engine what it needs.
  template <class T>
  class Using {
   public:
    explicit Using(T& value) : context_(EngineContext::Current()), previous_(context_.Slot<T>()) {
      context_.Slot<T>() = &value;
    }
    ~Using() { context_.Slot<T>() = previous_; }
    Using(const Using&) = delete;
    Using& operator=(const Using&) = delete;

   private:
    EngineContext& context_;
    T* previous_;
  };

  // The data folder and runtime in use: the context's own, or one a test made later (a Runtime made while
  // the context is current is in use until it is destroyed; see Runtime).
  Resources* GetResources() const { return resources_; }
  Runtime* GetRuntime() const { return runtime_; }
  Audio& GetAudio() const { return *audio_; }
  Haptics& GetHaptics() const { return *haptics_; }
  Analytics& GetAnalytics() const { return *analytics_; }

  // State an engine or game part keeps per context (its log sinks, its caches), made on first use and
  // destroyed with the context, the one made last first.
  template <class T>
  T& Part() {
    const void* key = &PartKey<T>::id;
    for (auto& [k, part] : parts_)
      if (k == key) return static_cast<PartOf<T>*>(part.get())->value;
    auto made = std::make_unique<PartOf<T>>();
    T& value = made->value;
    parts_.emplace_back(key, std::move(made));
    return value;
  }

 private:
  friend class Runtime;
  friend class Resources;

  template <class T>
  T*& Slot();

  struct PartBase {
    virtual ~PartBase() = default;
  };
  template <class T>
  struct PartOf : PartBase {
    T value{};
  };
  template <class T>
  struct PartKey {
    static inline const char id = 0;
  };

  std::vector<std::pair<const void*, std::unique_ptr<PartBase>>> parts_;
  std::unique_ptr<Audio> ownAudio_;
  std::unique_ptr<Haptics> ownHaptics_;
  std::unique_ptr<Analytics> ownAnalytics_;
  std::unique_ptr<Resources> ownResources_;
  std::unique_ptr<Runtime> ownRuntime_;
  Audio* audio_ = nullptr;
  Haptics* haptics_ = nullptr;
  Analytics* analytics_ = nullptr;
  Resources* resources_ = nullptr;
  Runtime* runtime_ = nullptr;
};

template <>
inline Resources*& EngineContext::Slot<Resources>() {
  return resources_;
}
template <>
inline Haptics*& EngineContext::Slot<Haptics>() {
  return haptics_;
}
template <>
inline Analytics*& EngineContext::Slot<Analytics>() {
  return analytics_;
}
template <>
inline Audio*& EngineContext::Slot<Audio>() {
  return audio_;
}

}  // namespace vt
