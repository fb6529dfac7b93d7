// One run of the game: the engine, the data, the scene and the services, stepped frame by frame.
// Both back ends (window and headless) drive the game through it.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "platform/math/Vector.h"
#include "platform/runtime/EngineContext.h"

namespace vt {

class Audio;
class Haptics;
class Runtime;

class GameSession {
 public:
  static constexpr double kFrameTime = 1.0 / 60;

  // Whether the session's engine context becomes current on the constructing thread once loaded.
  enum class Shown { Now, Later };

  // Makes the session's engine context (the game's types registered first), then loads and checks every
  // data document and the scene in it; throws DataError when one is bad. Shown::Later leaves the context
  // current nowhere (the desktop loads on a second thread): Show() makes it current on the thread that
  // steps and draws. `haptics` (kept alive by the caller) plays the pulses; none: a recording stand-in.
  explicit GameSession(const Options& options, Shown shown = Shown::Now, Haptics* haptics = nullptr);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Makes the context current on the calling thread until the session ends (once); the session then
  // ends on that thread, and contexts made current there meanwhile end before it (scopes nest).
  void Show();
  EngineContext& Context() { return *context_; }

  void Step();  // one frame of kFrameTime game seconds (scaled by the time scale)
  Runtime& GetRuntime() { return *context_->GetRuntime(); }
  Audio& GetAudio() { return context_->GetAudio(); }
  long long Frame() const;
  double Time() const;

  // The app's pause (sent to the background, focus lost; the sound falls silent) and quit handling.
  void Pause(bool paused);
  void Quit();

  nlohmann::json Dump() const;
  // The world position of the piece waiting in a tray slot (for replays and the autoplay).
  static std::optional<Vec3> SlotPosition(int slot);

 private:
  // Reads the data and builds the scene, with the context current on this thread meanwhile.
  void Load(const Options& options);

  std::unique_ptr<EngineContext> context_;
  std::optional<EngineContext::Scope> shown_;
  bool quit_ = false;
};

// Where the data and the saves live when the command line does not say, the per-user cache
// ($XDG_CACHE_HOME/vantrel, else ~/.cache/vantrel; empty when neither is known) and the compiled shaders
// in it (shaders/).
std::string DefaultDataDir(const char* argv0);
std::string DefaultSaveDir();
std::string CacheDir();
std::string ShaderCacheDir();

}  // namespace vt
