// The headless run: step the real scene frame by frame until the stop condition.
#include "app/Headless.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/AudioOutput.h"
#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "app/Offscreen.h"
#include "app/Replay.h"
#include "platform/camera/Camera.h"
#include "platform/core/PrintableText.h"
#include "platform/input/InputState.h"
#include "platform/math/ColorVision.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Runtime.h"
#include "render/Renderer.h"

namespace vt {
namespace {
constexpr double kDefaultSeconds = 10;

// Rounds up, so a part of a frame still gets its step: 0.51 s is 30.6 frames and gives 31. The
// small subtraction keeps a quotient that floating point leaves a hair above a whole number from
// adding a frame, so 10 s stays 600.
long long FramesFor(double seconds) {
  return static_cast<long long>(std::ceil(seconds / GameSession::kFrameTime - 1e-6));
}
}  // namespace

int RunHeadless(const Options& given) {
  Options options = given;
  std::optional<Replay> replay;
  if (!options.replayFile.empty()) {
    replay = LoadReplay(options.replayFile);
    // The replay's own size is taken before the session is built, because the session copies width
    // and height into its engine setup. A size given on the command line wins.
    if (!options.sizeGiven) {
      options.width = replay->width;
      options.height = replay->height;
    }
  }

  GameSession session(options);
  Runtime& rt = session.GetRuntime();

  // A screenshot needs a GL context: made before the run, so a machine without one fails at once.
  std::unique_ptr<OffscreenContext> offscreen;
  // Declared after the offscreen context, so every return destroys the renderer first, while the
  // GL context is still current.
  std::unique_ptr<Renderer> renderer;
  if (!options.screenshotFile.empty()) {
    std::string error;
    offscreen = OffscreenContext::Create(options.width, options.height, &error);
    Renderer::KeepCompiledShadersIn(ShaderCacheDir());
    if (offscreen) renderer = Renderer::Create(Resources::Current(), &error);
    // One test covers both failures: without an offscreen context the renderer is never created,
    // and error holds the reason from whichever step failed.
    if (!renderer) {
      std::cerr << "vantrel: cannot take a screenshot: " << PrintableText(error) << '\n';
      return 1;
    }
  }

  // The first of these that is given decides the length: frames, seconds, the replay, then the
  // default. A replay runs one second past its last time, so one ending at 4.5 s gets 330 frames.
  long long frames = FramesFor(kDefaultSeconds);
  if (options.frames)
    frames = *options.frames;
  else if (options.seconds)
    frames = FramesFor(*options.seconds);
  else if (replay)
    frames = FramesFor(replay->LastTime() + 1.0);

  std::optional<ReplayPlayer> player;
  if (replay) {
    ReplayPlayer::Targets targets;
    targets.slotPosition = &GameSession::SlotPosition;
    targets.worldToScreen = [](Vec3 world) -> std::optional<Vec2> {
      Camera* camera = Camera::Main();
      if (!camera) return std::nullopt;
      return camera->WorldToScreenPoint(world).xy();
    };
    // Moves the replay's contents out; its size and last time have been read by now.
    player.emplace(std::move(*replay), std::move(targets));
    rt.onBeforeInput = [&] { player->Apply(rt.Input(), rt.Time().Time()); };
  }

  std::optional<Autoplay> autoplay;
  if (options.autoplay) {
    autoplay.emplace(*options.autoplay,
                     [](const Autoplay::Win& win) { std::cout << Describe(win) << std::endl; });
    // Replaces the replay's hook when both are given, so only the autoplay then feeds the input.
    rt.onBeforeInput = [&] { autoplay->Feed(rt.Input(), rt.Time().Time()); };
    if (!options.frames && !options.seconds)
      frames = FramesFor(Autoplay::kLevelLimit * (*options.autoplay + 1));
  }

  // With an autoplay the frame count is only an upper limit, since the loop ends as soon as it has
  // finished.
  for (long long i = 0; i < frames && !(autoplay && autoplay->Finished()); ++i) session.Step();
  // The hooks hold references to player and autoplay, locals that are destroyed before the
  // session, so the runtime must not keep one.
  rt.onBeforeInput = nullptr;

  if (renderer) {
    offscreen->BeginFrame();
    // Only the state after the last step is drawn; no frame is rendered during the run.
    renderer->Draw(rt.GetScene(), offscreen->Width(), offscreen->Height());
    std::vector<uint8_t> pixels = offscreen->ReadFrame();
    // Four bytes make a pixel, hence the division. A vision name that is not recognised counts as
    // normal vision.
    SimulateVisionPixels(pixels.data(), pixels.size() / 4,
                         VisionFromName(options.vision).value_or(Vision::Normal));
    if (!WritePng(options.screenshotFile, pixels, offscreen->Width(), offscreen->Height())) {
      std::cerr << "vantrel: cannot write the screenshot to " << PrintableText(options.screenshotFile)
                << '\n';
      return 1;
    }
  }

  if (!options.dumpFile.empty()) {
    std::ofstream out(options.dumpFile, std::ios::trunc);
    out << session.Dump().dump() << '\n';
    if (!out) {
      std::cerr << "vantrel: cannot write the scene dump to " << PrintableText(options.dumpFile) << '\n';
      return 1;
    }
  }
  if (!options.audioOutFile.empty() &&
      !WriteMixedAudio(session.GetAudio(), session.Time(), options.audioOutFile)) {
    std::cerr << "vantrel: cannot write the sound to " << options.audioOutFile << '\n';
    return 1;
  }
  // Comes after the dump and the sound, so both show the game before its quit handling. The
  // session's destructor calls Quit again, which then does nothing.
  session.Quit();
  if (autoplay) return FinishAutoplay(*autoplay, std::cout, std::cerr);
  return 0;
}

}  // namespace vt
