// The desktop back end: an SDL2 window with a GL 3.3 core context (multisampled by the renderer), mouse,
// touch and keys to the input state, fixed steps of game time at 60 Hz, pause on focus loss, quit on
// close, recording and screenshots.
#include <SDL.h>

#include <algorithm>
#include <exception>
#include <iostream>
#include <optional>
#include <thread>

#include "app/CommandLine.h"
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

}  // namespace

int RunDesktop(const Options& options) {
  // The game's data loads and its scene is built while the window and its GL context are made, which
  // keeps the GL driver busy for a good while; nothing of the game touches the window or GL.
  std::unique_ptr<GameSession> loaded;
  std::exception_ptr loadFailure;
  std::jthread loader([&] {
    try {
      loaded = std::make_unique<GameSession>(options);
    } catch (...) {
      loadFailure = std::current_exception();
    }
  });

  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::cerr << "vantrel: cannot open a window: " << SDL_GetError() << '\n';
    return 1;
  }
  Window w;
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
    return 1;
  }
  SDL_GL_SetSwapInterval(1);

  loader.join();
  if (loadFailure) std::rethrow_exception(loadFailure);  // a broken data document: reported by main
  GameSession& session = *loaded;
  Runtime& rt = session.GetRuntime();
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

  int drawW = 0, drawH = 0, winW = 0, winH = 0;
  // True when the drawable's size changed; a high-DPI drawable may change without the window's size in
  // points (moved to a screen of another density), so it is asked before each frame too.
  auto measure = [&] {
    int oldW = drawW, oldH = drawH;
    SDL_GL_GetDrawableSize(w.window, &drawW, &drawH);
    SDL_GetWindowSize(w.window, &winW, &winH);
    ScreenInfo& screen = rt.Screen();
    screen.width = std::max(drawW, 1);
    screen.height = std::max(drawH, 1);
    screen.safeArea = Rect{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    return drawW != oldW || drawH != oldH;
  };
  measure();
  // Window points to drawable pixels with the origin at the bottom-left.
  auto toPixels = [&](float x, float y) {
    float sx = winW > 0 ? static_cast<float>(drawW) / winW : 1,
          sy = winH > 0 ? static_cast<float>(drawH) / winH : 1;
    return Vec2{x * sx, static_cast<float>(drawH) - y * sy};
  };
  auto nextTime = [&] { return rt.Time().Time() + GameSession::kFrameTime * rt.Time().TimeScale(); };

  // --frames or --seconds end the session after that many steps (used by the render test).
  std::optional<long long> stepLimit = options.frames;
  if (options.seconds) stepLimit = static_cast<long long>(*options.seconds / GameSession::kFrameTime + 0.5);

  InputState& input = rt.Input();
  // redraw: the window's content was lost (shown again whole); resized: its back buffer too.
  bool running = true, paused = false, redraw = true, resized = false;
  Uint64 last = SDL_GetPerformanceCounter();
  double accumulator = GameSession::kFrameTime;  // draw the first frame at once
  while (running) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          running = false;
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            measure();
            resized = true;
          }
          if (e.window.event == SDL_WINDOWEVENT_EXPOSED) redraw = true;  // the window's content is gone
          if ((e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) &&
              !paused) {
            paused = true;
            session.Pause(true);
          }
          if ((e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
               e.window.event == SDL_WINDOWEVENT_RESTORED) &&
              paused) {
            paused = false;
            session.Pause(false);
          }
          break;
        case SDL_MOUSEMOTION: {
          Vec2 p = toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
          input.SetMousePosition(p);
          if (recorder) recorder->PointerMove(nextTime(), p, false);
          break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
          if (e.button.button != SDL_BUTTON_LEFT) break;
          bool down = e.type == SDL_MOUSEBUTTONDOWN;
          Vec2 p = toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
          input.SetMousePosition(p);
          input.SetMouseButton(down);
          if (recorder)
            down ? recorder->PointerDown(nextTime(), p, false) : recorder->PointerUp(nextTime(), p, false);
          break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
          Vec2 p{e.tfinger.x * drawW, (1.0f - e.tfinger.y) * drawH};
          bool pressed = e.type != SDL_FINGERUP;
          input.SetTouch(pressed, p);
          if (recorder) {
            if (e.type == SDL_FINGERDOWN)
              recorder->PointerDown(nextTime(), p, true);
            else if (e.type == SDL_FINGERUP)
              recorder->PointerUp(nextTime(), p, true);
            else
              recorder->PointerMove(nextTime(), p, true);
          }
          break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
          if (e.key.repeat) break;
          std::string name = KeyName(e.key.keysym.sym);
          input.SetKey(name, e.type == SDL_KEYDOWN);
          if (recorder) recorder->Key(nextTime(), name, e.type == SDL_KEYDOWN);
          break;
        }
        default:
          break;
      }
    }
    if (!running) break;

    Uint64 now = SDL_GetPerformanceCounter();
    accumulator += static_cast<double>(now - last) / SDL_GetPerformanceFrequency();
    last = now;
    int steps = 0;
    while (accumulator >= GameSession::kFrameTime - 1e-4 && steps < kMaxCatchUpSteps) {
      if (stepLimit && session.Frame() >= *stepLimit) {
        running = false;
        break;
      }
      session.Step();
      accumulator -= GameSession::kFrameTime;
      ++steps;
    }
    if (steps == kMaxCatchUpSteps) accumulator = 0;  // far behind (a stall): do not try to catch up
    if (steps > 0) {
      if (measure() || resized) {  // before the first frame of the new size is drawn
        presenter->Resized(drawW, drawH);
        renderer->TargetLost();
        resized = false;
        redraw = true;
      }
      // An unchanged picture is neither drawn nor shown again: the window keeps showing it.
      if (renderer->DrawIfChanged(rt.GetScene(), drawW, drawH, redraw) &&
          !(redraw ? presenter->PresentAll() : presenter->Present(renderer->ChangedRects())))
        renderer->TargetLost();  // the window changed under the frame: the next one is drawn whole
      redraw = false;
    } else {
      SDL_Delay(1);
    }
  }

  if (!options.screenshotFile.empty()) {
    renderer->Draw(rt.GetScene(), drawW, drawH);
    std::vector<uint8_t> pixels = renderer->ReadPixels(drawW, drawH);
    SimulateVisionPixels(pixels.data(), pixels.size() / 4,
                         VisionFromName(options.vision).value_or(Vision::Normal));
    if (!WritePng(options.screenshotFile, pixels, drawW, drawH))
      std::cerr << "vantrel: cannot write the screenshot to " << options.screenshotFile << '\n';
  }
  if (recorder && !recorder->Save(options.recordFile))
    std::cerr << "vantrel: cannot write the replay to " << options.recordFile << '\n';
  session.Quit();
  return 0;
}

}  // namespace vt
