// The desktop back end: an SDL2 window with a GL 3.3 core context (multisampled by the renderer), mouse,
// touch and keys to the input state, fixed steps of game time at 60 Hz, pause on focus loss, quit on
// close, recording and screenshots.
#include "app/Desktop.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <exception>
#include <iostream>
#include <optional>
#include <thread>
#include <utility>

#include "app/GameSession.h"
#include "app/Replay.h"
#include "app/WindowPresenter.h"
#include "platform/core/LowerCase.h"
#include "platform/input/InputState.h"
#include "platform/math/ColorVision.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Runtime.h"
#include "render/Renderer.h"

namespace vt {
namespace {

constexpr int kMaxCatchUpSteps = 4;
constexpr int kRestFrames = 30;  // half a second without a change: the picture is at rest

std::string KeyName(SDL_Keycode key) { return LowerCase(SDL_GetKeyName(key)); }

struct Window {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  ~Window() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

// Connects to the display; false (with the message written) when it cannot.
bool InitVideo() {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::cerr << "vantrel: cannot open a window: " << SDL_GetError() << '\n';
    return false;
  }
  return true;
}

// Opens the window and its GL 3.3 core context; false (with the message written) when it cannot.
bool OpenWindow(Window& w, const Options& options) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // Multisampling is the renderer's own (a multisampled target resolved into the window), so it can
  // leave it out on a software rasteriser, where it would cost several times the frame.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  w.window = SDL_CreateWindow("Vantrel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                              options.height, flags);
  if (!w.window || !(w.context = SDL_GL_CreateContext(w.window))) {
    std::cerr << "vantrel: cannot create an OpenGL 3.3 window: " << SDL_GetError() << '\n';
    return false;
  }
  SDL_GL_SetSwapInterval(1);
  return true;
}

// The window's events turned into the game's input (and the recording), its pause and quit, and the
// drawable's size in pixels.
class WindowEvents {
 public:
  WindowEvents(SDL_Window* window, GameSession& session, ReplayRecorder* recorder)
      : window_(window), session_(session), recorder_(recorder) {
    Measure();
  }

  // Handles every pending event; false once the window has been closed.
  bool Poll() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (!Handle(e)) return false;
    return true;
  }

  // Reads the drawable's size into the screen; true when it changed. A high-DPI drawable may change
  // without the window's size in points (moved to a screen of another density), so it is asked before
  // each frame too.
  bool Measure() {
    int oldW = drawW_, oldH = drawH_;
    SDL_GL_GetDrawableSize(window_, &drawW_, &drawH_);
    SDL_GetWindowSize(window_, &winW_, &winH_);
    ScreenInfo& screen = session_.GetRuntime().Screen();
    screen.width = std::max(drawW_, 1);
    screen.height = std::max(drawH_, 1);
    screen.safeArea = Rect{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    return drawW_ != oldW || drawH_ != oldH;
  }

  int DrawWidth() const { return drawW_; }
  int DrawHeight() const { return drawH_; }
  // The window's back buffer was resized since the last call.
  bool TakeResized() { return std::exchange(resized_, false); }
  // The window's content was lost (to be shown again whole) since the last call.
  bool TakeExposed() { return std::exchange(exposed_, false); }

 private:
  bool Handle(const SDL_Event& e) {
    InputState& input = session_.GetRuntime().Input();
    switch (e.type) {
      case SDL_QUIT:
        return false;
      case SDL_WINDOWEVENT:
        OnWindowEvent(e.window.event);
        break;
      case SDL_MOUSEMOTION: {
        Vec2 p = ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        input.SetMousePosition(p);
        if (recorder_) recorder_->PointerMove(NextTime(), p, false);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.button != SDL_BUTTON_LEFT) break;
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        Vec2 p = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        input.SetMousePosition(p);
        input.SetMouseButton(down);
        if (recorder_)
          down ? recorder_->PointerDown(NextTime(), p, false) : recorder_->PointerUp(NextTime(), p, false);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        Vec2 p{e.tfinger.x * drawW_, (1.0f - e.tfinger.y) * drawH_};
        input.SetTouch(e.type != SDL_FINGERUP, p);
        if (!recorder_) break;
        if (e.type == SDL_FINGERDOWN)
          recorder_->PointerDown(NextTime(), p, true);
        else if (e.type == SDL_FINGERUP)
          recorder_->PointerUp(NextTime(), p, true);
        else
          recorder_->PointerMove(NextTime(), p, true);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (e.key.repeat) break;
        std::string name = KeyName(e.key.keysym.sym);
        input.SetKey(name, e.type == SDL_KEYDOWN);
        if (recorder_) recorder_->Key(NextTime(), name, e.type == SDL_KEYDOWN);
        break;
      }
      default:
        break;
    }
    return true;
  }

  void OnWindowEvent(Uint8 event) {
    if (event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      Measure();
      resized_ = true;
    }
    if (event == SDL_WINDOWEVENT_EXPOSED) exposed_ = true;
    if ((event == SDL_WINDOWEVENT_FOCUS_LOST || event == SDL_WINDOWEVENT_MINIMIZED) && !paused_) {
      paused_ = true;
      session_.Pause(true);
    }
    if ((event == SDL_WINDOWEVENT_FOCUS_GAINED || event == SDL_WINDOWEVENT_RESTORED) && paused_) {
      paused_ = false;
      session_.Pause(false);
    }
  }

  // Window points to drawable pixels with the origin at the bottom-left.
  Vec2 ToPixels(float x, float y) const {
    float sx = winW_ > 0 ? static_cast<float>(drawW_) / winW_ : 1,
          sy = winH_ > 0 ? static_cast<float>(drawH_) / winH_ : 1;
    return Vec2{x * sx, static_cast<float>(drawH_) - y * sy};
  }

  // The game time of the frame the event will be seen in (what a recording stamps it with).
  double NextTime() {
    const GameTime& time = session_.GetRuntime().Time();
    return time.Time() + GameSession::kFrameTime * time.TimeScale();
  }

  SDL_Window* window_;
  GameSession& session_;
  ReplayRecorder* recorder_;
  int drawW_ = 0, drawH_ = 0, winW_ = 0, winH_ = 0;
  bool paused_ = false, resized_ = false, exposed_ = false;
};

// Fixed steps of GameSession::kFrameTime against the wall clock: the steps that are due, at most
// kMaxCatchUpSteps at a time (after a stall it does not try to catch up), and none past the step limit.
class FixedSteps {
 public:
  explicit FixedSteps(std::optional<long long> limit) : limit_(limit), last_(SDL_GetPerformanceCounter()) {}

  // Steps the session as far as the clock says; the number of steps taken.
  int Run(GameSession& session) {
    Uint64 now = SDL_GetPerformanceCounter();
    accumulator_ += static_cast<double>(now - last_) / SDL_GetPerformanceFrequency();
    last_ = now;
    int steps = 0;
    while (accumulator_ >= GameSession::kFrameTime - 1e-4 && steps < kMaxCatchUpSteps) {
      if (limit_ && session.Frame() >= *limit_) {
        ended_ = true;
        break;
      }
      session.Step();
      accumulator_ -= GameSession::kFrameTime;
      ++steps;
    }
    if (steps == kMaxCatchUpSteps) accumulator_ = 0;
    return steps;
  }

  // The step limit was reached.
  bool Ended() const { return ended_; }

 private:
  std::optional<long long> limit_;
  Uint64 last_;
  double accumulator_ = GameSession::kFrameTime;  // the first frame is drawn at once
  bool ended_ = false;
};

// Every thread allocates from the one heap. By default glibc gives each new thread a heap of its own:
// the loading thread would build the scene in one, with its free pages left beside what stays, and each
// of the GL driver's threads would keep another; the game's threads allocate little once it runs, so
// they seldom wait for each other there.
void ShareOneHeap() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 1);
#endif
}

// Gives the heap's free pages back to the system (glibc keeps them for the next allocations).
void ReturnFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

// The session's last frame as a PNG (after the vision simulation asked for).
void WriteScreenshot(Renderer& renderer, GameSession& session, int width, int height,
                     const Options& options) {
  renderer.Draw(session.GetRuntime().GetScene(), width, height);
  std::vector<uint8_t> pixels = renderer.ReadPixels(width, height);
  SimulateVisionPixels(pixels.data(), pixels.size() / 4,
                       VisionFromName(options.vision).value_or(Vision::Normal));
  if (!WritePng(options.screenshotFile, pixels, width, height))
    std::cerr << "vantrel: cannot write the screenshot to " << options.screenshotFile << '\n';
}

}  // namespace

int RunDesktop(const Options& options) {
  // The display is opened before the loading thread starts: the X input method it opens reads its
  // compose table a character at a time, which costs twice as much once a second thread makes the C
  // library lock every read.
  Window w;
  if (!InitVideo()) return 1;

  // The game's data loads and its scene is built on a second thread while the window and its GL context
  // are made, which keeps the GL driver busy for a good while. The session's engine context is current
  // on the loading thread alone: nothing on this thread can reach the game until it is shown here.
  ShareOneHeap();
  std::unique_ptr<GameSession> loaded;
  std::exception_ptr loadFailure;
  std::jthread loader([&] {
    try {
      loaded = std::make_unique<GameSession>(options, GameSession::Shown::Later);
    } catch (...) {
      loadFailure = std::current_exception();
    }
  });

  bool opened = OpenWindow(w, options);
  loader.join();
  if (!opened) return 1;
  if (loadFailure) std::rethrow_exception(loadFailure);  // a broken data document: reported by main
  GameSession& session = *loaded;
  session.Show();

  std::string error;
  Renderer::KeepCompiledShadersIn(ShaderCacheDir());
  std::unique_ptr<Renderer> renderer = Renderer::Create(Resources::Current(), &error);
  if (!renderer) {
    std::cerr << "vantrel: cannot start the renderer: " << error << '\n';
    return 1;
  }
  std::unique_ptr<WindowPresenter> presenter = WindowPresenter::For(w.window, renderer->Software());
  renderer->SetTargetKeepsContent(presenter->KeepsBackBuffer());

  std::optional<ReplayRecorder> recorder;
  if (!options.recordFile.empty()) recorder.emplace(options.width, options.height);
  WindowEvents events(w.window, session, recorder ? &*recorder : nullptr);

  // --frames or --seconds end the session after that many steps (used by the render test).
  std::optional<long long> stepLimit = options.frames;
  if (options.seconds) stepLimit = static_cast<long long>(*options.seconds / GameSession::kFrameTime + 0.5);
  FixedSteps steps(stepLimit);

  bool redraw = true;     // the window shows nothing yet
  int restingFrames = 0;  // frames in a row that drew nothing
  while (events.Poll() && !steps.Ended()) {
    if (steps.Run(session) == 0) {
      if (!steps.Ended()) SDL_Delay(1);
      continue;
    }
    redraw |= events.TakeExposed();
    int drawW = events.DrawWidth(), drawH = events.DrawHeight();
    // Both are asked every frame: the one reads the drawable's size, the other clears the resize flag.
    bool measured = events.Measure(), resized = events.TakeResized();
    if (measured || resized) {  // before the first frame of the new size is drawn
      drawW = events.DrawWidth(), drawH = events.DrawHeight();
      presenter->Resized(drawW, drawH);
      renderer->TargetLost();
      redraw = true;
    }
    // An unchanged picture is neither drawn nor shown again: the window keeps showing it.
    bool drew = renderer->DrawIfChanged(session.GetRuntime().GetScene(), drawW, drawH, redraw);
    if (drew && !(redraw ? presenter->PresentAll() : presenter->Present(renderer->ChangedRects())))
      renderer->TargetLost();  // the window changed under the frame: the next one is drawn whole
    // Once the picture has rested a while, what the frames (and the load before them) freed goes back to
    // the system: a software rasteriser's frames leave megabytes of small holes in the heap. Not at the
    // first still frame: a piece held still for a moment is likely to move on.
    restingFrames = drew ? 0 : restingFrames + 1;
    if (restingFrames == kRestFrames) ReturnFreeMemory();
    redraw = false;
  }

  if (!options.screenshotFile.empty())
    WriteScreenshot(*renderer, session, events.DrawWidth(), events.DrawHeight(), options);
  if (recorder && !recorder->Save(options.recordFile))
    std::cerr << "vantrel: cannot write the replay to " << options.recordFile << '\n';
  session.Quit();
  return 0;
}

}  // namespace vt
