// The renderer's per-frame cost in a real window: the game at 540 x 960 on the level the save names,
// idle once the level's intro is over (nothing drawn for a while), then with a piece picked from tray
// slot 0 and dragged around over the box: one round unmeasured, which brings in every shader variant
// the drag draws with, then the measured frames. Prints the process CPU time per frame of each phase
// (every thread, the GL driver's included), how many measured drag frames were drawn over the still
// scene the renderer kept, and the peak resident memory. Under callgrind it leaves the
// frames unpaced and dumps the counts at the end of each phase ("intro", "idle", "warmup", "drag"), so
// that the instructions of each phase can be read apart.
// Usage: bench_render_frame SAVE_DIR [idle_frames] [drag_frames]
#include <SDL.h>
#include <sys/resource.h>
#include <valgrind/callgrind.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/WindowPresenter.h"
#include "platform/camera/Camera.h"
#include "platform/input/InputState.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Runtime.h"
#include "render/Renderer.h"

namespace {

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vt;
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_render_frame SAVE_DIR [idle_frames] [drag_frames]\n");
    return 2;
  }
  int idleFrames = argc > 2 ? std::atoi(argv[2]) : 120, dragFrames = argc > 3 ? std::atoi(argv[3]) : 240;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "render_frame: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("render_frame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540,
                                        960, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "render_frame: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(1);

  Options options;
  options.saveDir = argv[1];
  options.dataDir = VANTREL_DATA_DIR;
  int status = 0;
  {
    GameSession session(options);
    Runtime& rt = session.GetRuntime();
    std::string error;
    Renderer::KeepCompiledShadersIn(ShaderCacheDir());
    auto renderer = Renderer::Create(Resources::Current(), &error);
    if (!renderer) {
      std::fprintf(stderr, "render_frame: %s\n", error.c_str());
      return 1;
    }
    // Shown the way the game's window shows it.
    std::unique_ptr<WindowPresenter> presenter = WindowPresenter::For(window, renderer->Software());
    renderer->SetTargetKeepsContent(presenter->KeepsBackBuffer());
    bool first = true;
    Uint64 frequency = SDL_GetPerformanceFrequency(), next = SDL_GetPerformanceCounter();
    auto frame = [&]() -> bool {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
      }
      session.Step();
      bool changed = renderer->DrawIfChanged(rt.GetScene(), 540, 960, first);
      if (changed) first ? presenter->PresentAll() : presenter->Present(renderer->ChangedRects());
      bool drawn = first || changed;
      first = false;
      if (RUNNING_ON_VALGRIND) return drawn;  // counted, not timed: no waiting
      next += frequency / 60;
      while (SDL_GetPerformanceCounter() < next) SDL_Delay(1);
      return drawn;
    };
    // The level builds and the box comes in; the intro is over once a second passes with nothing drawn.
    int introFrames = 0;
    for (int quiet = 0; quiet < 60 && introFrames < 1800; ++introFrames) quiet = frame() ? 0 : quiet + 1;
    CALLGRIND_DUMP_STATS_AT("intro");

    double start = CpuSeconds();
    for (int i = 0; i < idleFrames; ++i) frame();
    double idle = (CpuSeconds() - start) / idleFrames;
    CALLGRIND_DUMP_STATS_AT("idle");

    InputState& input = rt.Input();
    auto toScreen = [&](Vec3 world) { return Camera::Main()->WorldToScreenPoint(world).xy(); };
    std::optional<Vec3> slot = GameSession::SlotPosition(0);
    if (!slot || !Camera::Main()) {
      std::fprintf(stderr, "render_frame: no piece in tray slot 0\n");
      return 1;
    }
    input.SetMousePosition(toScreen(*slot));
    frame();
    input.SetMouseButton(true);
    for (int i = 0; i < 10; ++i) frame();  // held long enough to be a pick, not a tap
    int step = 0;
    auto dragFrame = [&] {
      float a = static_cast<float>(step++) * 0.05f;
      input.SetMousePosition(toScreen({1.2f * std::cos(a), -1 + 1.2f * std::sin(a), -1}));
      frame();
    };
    for (int i = 0; i < 126; ++i) dragFrame();  // one round over the box and back to the start
    CALLGRIND_DUMP_STATS_AT("warmup");
    int keptBefore = renderer->FramesOverKeptScene();
    start = CpuSeconds();
    for (int i = 0; i < dragFrames; ++i) dragFrame();
    double drag = (CpuSeconds() - start) / dragFrames;
    CALLGRIND_DUMP_STATS_AT("drag");
    int kept = renderer->FramesOverKeptScene() - keptBefore;
    input.SetMouseButton(false);
    frame();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("intro_frames %d\n", introFrames);
    std::printf("idle_frames %d\n", idleFrames);
    std::printf("drag_frames %d\n", dragFrames);
    std::printf("drag_frames_over_kept_scene %d\n", kept);
    std::printf("idle_cpu_ms_per_frame %.3f\n", idle * 1000);
    std::printf("drag_cpu_ms_per_frame %.3f\n", drag * 1000);
    std::printf("peak_rss_mib %.1f\n", usage.ru_maxrss / 1024.0);
    session.Quit();
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return status;
}
