// One run of the game: the engine, the data, the scene and the services, stepped frame by frame.
// Both back ends (window and headless) drive the game through it.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "platform/math/Vector.h"

namespace vt {

class Audio;
class Runtime;
class Resources;

class GameSession {
 public:
  static constexpr double kFrameTime = 1.0 / 60;

  // Loads and checks every data document and the scene; throws DataError when one is bad.
  explicit GameSession(const Options& options);
  ~GameSession();

  void Step();  // one frame of kFrameTime game seconds (scaled by the time scale)
  Runtime& GetRuntime() { return *runtime_; }
  Audio& GetAudio() { return *audio_; }
  long long Frame() const;
  double Time() const;

  // The app's pause (sent to the background, focus lost; the sound falls silent) and quit handling.
  void Pause(bool paused);
  void Quit();

  nlohmann::json Dump() const;
  // The world position of the piece waiting in a tray slot (for replays and the autoplay).
  static std::optional<Vec3> SlotPosition(int slot);

 private:
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<Runtime> runtime_;
  std::unique_ptr<Resources> resources_;
  bool quit_ = false;
  int logSink_ = -1;
};

// Where the data and the saves live when the command line does not say, and where the compiled
// shaders are kept ($XDG_CACHE_HOME/vantrel/shaders, else ~/.cache/vantrel/shaders; empty when neither
// is known).
std::string DefaultDataDir(const char* argv0);
std::string DefaultSaveDir();
std::string ShaderCacheDir();

}  // namespace vt
