// The web back end: a WebGL2 canvas sized to the page, touch, mouse and keys to the input state, fixed
// steps of game time at 60 Hz on the browser's animation frames, pause while the page is hidden, quit on
// pagehide, and the saves kept in the browser's IndexedDB.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "app/WebHaptics.h"
#include "platform/audio/Audio.h"
#include "platform/core/DataError.h"
#include "platform/core/LowerCase.h"
#include "platform/input/InputState.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/Trace.h"
#include "render/Renderer.h"

namespace vt {
namespace {

constexpr int kMaxCatchUpSteps = 4;
// A 3x phone drawing 9x the pixels of its CSS size would look no better for the cost.
constexpr double kMaxPixelRatio = 2;
constexpr const char* kCanvas = "#canvas";
constexpr const char* kSaveDir = "/vantrel";  // IndexedDB behind it (web/saves.js mounts it)
constexpr const char* kDataDir = "/data";     // the preloaded data package

// The page's side of things: the shell (web/index.html) shows messages and the loading screen.
// clang-format off
EM_JS(void, ShowMessageJs, (const char* text), {
  var message = UTF8ToString(text);
  if (Module.showMessage) Module.showMessage(message); else console.error(message);
});
// A mark on the browser's performance timeline ("vantrel: <step>"), for bench/web_timeline.mjs and the
// developer tools: where the start's time goes.
EM_JS(void, MarkJs, (const char* step), { performance.mark("vantrel: " + UTF8ToString(step)); });
EM_JS(void, FirstFrameJs, (), {
  if (Module.onFirstFrame) Module.onFirstFrame();
});
// One inset of CSS env(safe-area-inset-*) in CSS pixels (0 top, 1 right, 2 bottom, 3 left).
EM_JS(double, SafeInsetJs, (int side), {
  var probe = document.getElementById("safe-area");
  if (!probe) return 0;
  var style = getComputedStyle(probe);
  var value = [style.paddingTop, style.paddingRight, style.paddingBottom, style.paddingLeft][side];
  return parseFloat(value) || 0;
});
// Starts the game once the saves are read (web/saves.js began reading them before main() ran).
EM_JS(void, StartWhenSavesReadJs, (), {
  Module.savesRead.then(function(read) { Module._VtStart(read ? 1 : 0); });
});
EM_JS(void, SyncSavesJs, (), {
  FS.syncfs(false, function(error) {
    if (error) console.warn("Vantrel: the progress could not be written to the browser's storage:", error);
    Module._VtSavesSynced();
  });
});
// Events the HTML5 API has no call for: pagehide, and the long-press menu.
EM_JS(void, ListenToPageJs, (), {
  window.addEventListener("pagehide", function() { Module._VtPageHide(); });
  var canvas = document.querySelector("#canvas");
  canvas.addEventListener("contextmenu", function(e) { e.preventDefault(); });
});
// Whether the browser draws WebGL in software (Chromium's SwiftShader, where no GPU is usable), as the
// page's first look at WebGL found (the canvas takes its drawing attributes once, with its context).
EM_JS(int, SoftwareRasteriserJs, (), { return Module.softwareRasteriser ? 1 : 0; });
// clang-format on

// Browser key names to the names the game's input uses (SDL's, lower case): "r", "space", "escape".
std::string KeyName(const EmscriptenKeyboardEvent& e) {
  std::string key = e.key;
  if (key == " ") return "space";
  if (key == "Escape") return "escape";
  if (key == "Enter") return "return";
  if (key == "Backspace") return "backspace";
  if (key == "Tab") return "tab";
  if (key.rfind("Arrow", 0) == 0) key = key.substr(5);
  return LowerCase(key);
}

struct WebGame {
  WebHaptics haptics;  // the session's haptics
  std::unique_ptr<GameSession> session;
  std::unique_ptr<Renderer> renderer;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  int width = 1, height = 1;  // the canvas in pixels
  double pixelsPerCssPixel = 1;
  double last = 0, accumulator = GameSession::kFrameTime;  // draw the first frame at once
  bool paused = false, redraw = true, measureAgain = false, firstFrame = true, failed = false;
  int touchId = -1;                 // the finger that drives the pointer; others are ignored until it lifts
  bool savesRead = false;           // false: the browser's storage could not be read, so it is never written
  bool canvasKeepsContent = false;  // drawn into in place, rectangle by rectangle (software rasterisers)
  bool syncing = false, syncAgain = false, savePending = false;
  int traceCallback = -1;
};

WebGame* game = nullptr;

void Fail(const std::string& message) {
  std::cerr << "vantrel: " << message << '\n';
  ShowMessageJs(message.c_str());
  if (game) game->failed = true;
  emscripten_cancel_main_loop();
}

// Writes the save folder to IndexedDB; a save during a write is written by one more round after it.
void SyncSaves() {
  game->savePending = false;
  if (!game->savesRead) return;
  if (game->syncing) {
    game->syncAgain = true;
    return;
  }
  game->syncing = true;
  SyncSavesJs();
}

Rect SafeArea(int width, int height, double scale) {
  double top = SafeInsetJs(0) * scale, right = SafeInsetJs(1) * scale, bottom = SafeInsetJs(2) * scale,
         left = SafeInsetJs(3) * scale;
  float w = static_cast<float>(std::max(0.0, width - left - right)),
        h = static_cast<float>(std::max(0.0, height - top - bottom));
  return Rect{static_cast<float>(left), static_cast<float>(bottom), w, h};
}

// The canvas's size in pixels: its CSS size times the device pixel ratio (capped).
void MeasureCanvas(int* width, int* height, double* scale) {
  double cssW = 1, cssH = 1;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  *scale = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
  *width = std::max(1, static_cast<int>(std::lround(cssW * *scale)));
  *height = std::max(1, static_cast<int>(std::lround(cssH * *scale)));
  *scale = cssW > 0 ? *width / cssW : *scale;
}

void Resize() {
  int w, h;
  double scale;
  MeasureCanvas(&w, &h, &scale);
  game->pixelsPerCssPixel = scale;
  if (w != game->width || h != game->height) {
    game->width = w;
    game->height = h;
    emscripten_set_canvas_element_size(kCanvas, w, h);
    game->redraw = true;  // the canvas's content is gone
  }
  ScreenInfo& screen = game->session->GetRuntime().Screen();
  screen.width = w;
  screen.height = h;
  screen.safeArea = SafeArea(w, h, scale);
  screen.dpi = static_cast<float>(160 * scale);
}

// CSS pixels from the canvas's top-left to drawable pixels from its bottom-left.
Vec2 ToPixels(double x, double y) {
  return Vec2{static_cast<float>(x * game->pixelsPerCssPixel),
              static_cast<float>(game->height - y * game->pixelsPerCssPixel)};
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
  game->session->GetAudio().OnUserGesture();  // the browser lets sound start inside a gesture only
  InputState& input = game->session->GetRuntime().Input();
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    Vec2 p = ToPixels(t.targetX, t.targetY);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      if (game->touchId >= 0) continue;
      game->touchId = static_cast<int>(t.identifier);
      input.SetTouch(true, p);
    } else if (t.identifier == game->touchId) {
      bool lifted = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
      input.SetTouch(!lifted, p);
      if (lifted) game->touchId = -1;
    }
  }
  return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touch
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
  InputState& input = game->session->GetRuntime().Input();
  // The canvas covers the page from its top-left corner, so page coordinates are canvas coordinates.
  Vec2 p = ToPixels(e->clientX, e->clientY);
  input.SetMousePosition(p);
  if (type != EMSCRIPTEN_EVENT_MOUSEMOVE) game->session->GetAudio().OnUserGesture();
  if (e->button == 0 && type == EMSCRIPTEN_EVENT_MOUSEDOWN) input.SetMouseButton(true);
  if (e->button == 0 && type == EMSCRIPTEN_EVENT_MOUSEUP) input.SetMouseButton(false);
  return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;  // no text selection from a drag
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
  if (e->repeat) return EM_FALSE;
  game->session->GetAudio().OnUserGesture();
  game->session->GetRuntime().Input().SetKey(KeyName(*e), type == EMSCRIPTEN_EVENT_KEYDOWN);
  return EM_FALSE;  // the browser's own keys keep working
}

EM_BOOL OnResize(int, const void*, void*) {
  game->measureAgain = true;
  return EM_FALSE;
}

void SetPaused(bool paused) {
  if (paused == game->paused) return;
  game->paused = paused;
  game->session->Pause(paused);  // pausing stores the quit time and saves
  if (paused) {
    SyncSaves();
  } else {
    game->last = emscripten_get_now() / 1000;  // the hidden time is not played through
    game->accumulator = GameSession::kFrameTime;
    game->redraw = true;
    game->measureAgain = true;
  }
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  SetPaused(e->hidden != 0);
  return EM_FALSE;
}

EM_BOOL OnContextLost(int, const void*, void*) {
  Fail("The graphics were lost (the browser took them back). Reload the page to play on.");
  return EM_TRUE;
}

void Frame() {
  if (game->failed || game->paused) return;
  if (game->measureAgain) {
    game->measureAgain = false;
    Resize();
  }
  GameSession& session = *game->session;
  double now = emscripten_get_now() / 1000;
  game->accumulator += now - game->last;
  game->last = now;
  int steps = 0;
  try {
    while (game->accumulator >= GameSession::kFrameTime - 1e-4 && steps < kMaxCatchUpSteps) {
      session.Step();
      game->accumulator -= GameSession::kFrameTime;
      ++steps;
    }
  } catch (const DataError& e) {
    return Fail(e.what());
  } catch (const std::exception& e) {
    return Fail(std::string("The game stopped: ") + e.what());
  }
  if (steps == kMaxCatchUpSteps) game->accumulator = 0;  // far behind (a stall): do not try to catch up
  if (game->savePending) SyncSaves();
  if (steps == 0) return;
  // An unchanged picture is not drawn again: the canvas keeps showing the last one.
  game->renderer->DrawIfChanged(session.GetRuntime().GetScene(), game->width, game->height, game->redraw);
  game->redraw = false;
  if (game->firstFrame) {
    game->firstFrame = false;
    FirstFrameJs();
  }
}

bool CreateContext() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  // RGBA like the renderer's multisampled picture, which WebGL resolves only into the same format (the
  // renderer keeps every pixel opaque).
  attributes.alpha = EM_TRUE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;  // the renderer multisamples itself
  // On a GPU the renderer draws a multisampled picture of its own and resolves it into the canvas each
  // frame. In software both the four samples and the full-canvas resolve cost more than the drawing
  // itself (a frame about a quarter dearer, the first frame 50 ms later): there the canvas keeps its pixels
  // and the renderer redraws only what changed, straight into it, at one sample.
  game->canvasKeepsContent = SoftwareRasteriserJs() != 0;
  attributes.preserveDrawingBuffer = game->canvasKeepsContent ? EM_TRUE : EM_FALSE;
  // The renderer keeps to WebGL 2 itself: turning on every extension the browser offers, one call each,
  // would cost more than making the context.
  attributes.enableExtensionsByDefault = EM_FALSE;
  game->context = emscripten_webgl_create_context(kCanvas, &attributes);
  return game->context > 0 &&
         emscripten_webgl_make_context_current(game->context) == EMSCRIPTEN_RESULT_SUCCESS;
}

void Start(bool savesRead) {
  MarkJs("saves read");
  game->savesRead = savesRead;
  if (!savesRead)
    std::cerr << "vantrel: the browser's storage could not be read: this session's progress is not kept\n";
  if (game->context <= 0) {
    return Fail(
        "This browser cannot show Vantrel: it has no WebGL 2. Try a recent Chrome, Firefox or Safari.");
  }
  Options options;
  options.dataDir = kDataDir;
  options.saveDir = kSaveDir;
  double scale;
  MeasureCanvas(&game->width, &game->height, &scale);
  game->pixelsPerCssPixel = scale;
  emscripten_set_canvas_element_size(kCanvas, game->width, game->height);
  options.width = game->width;
  options.height = game->height;
  options.safeArea = SafeArea(game->width, game->height, scale);
  try {
    // Current on the page's one thread from here on: every callback below runs in it.
    game->session = std::make_unique<GameSession>(options, GameSession::Shown::Now, &game->haptics);
  } catch (const DataError& e) {
    return Fail(e.what());
  } catch (const UsageError& e) {
    return Fail(e.message);
  } catch (const std::exception& e) {
    return Fail(std::string("The game could not start: ") + e.what());
  }
  MarkJs("game loaded");
  Resize();
  // Every save is written through to IndexedDB once the frame that made it is over.
  game->traceCallback = Trace::AddCallback([](const Trace::Record& record) {
    if (record.value("kind", "") == "save") game->savePending = true;
  });
  SyncSaves();  // a first visit wrote a fresh record

  std::string error;
  game->renderer = Renderer::Create(Resources::Current(), &error);
  if (!game->renderer) return Fail("The game's graphics could not start: " + error);
  MarkJs("renderer made");
  game->renderer->SetTargetKeepsContent(game->canvasKeepsContent);

  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
  emscripten_set_resize_callback(
      EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE,
      [](int type, const EmscriptenUiEvent* e, void* data) { return OnResize(type, e, data); });
  emscripten_set_orientationchange_callback(
      nullptr, EM_TRUE, [](int type, const EmscriptenOrientationChangeEvent* e, void* data) {
        return OnResize(type, e, data);
      });
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);
  emscripten_set_webglcontextlost_callback(
      kCanvas, nullptr, EM_TRUE,
      [](int type, const void* e, void* data) { return OnContextLost(type, e, data); });
  ListenToPageJs();

  game->last = emscripten_get_now() / 1000;
  emscripten_set_main_loop(Frame, 0, false);  // on the browser's animation frames
  // The first frame at once, not at the next animation frame: the browser then shows it with that one.
  Frame();
}

}  // namespace
}  // namespace vt

extern "C" {

EMSCRIPTEN_KEEPALIVE void VtStart(int savesRead) { vt::Start(savesRead != 0); }

EMSCRIPTEN_KEEPALIVE void VtSavesSynced() {
  vt::game->syncing = false;
  if (vt::game->syncAgain) {
    vt::game->syncAgain = false;
    vt::SyncSaves();
  }
}

// The page is going away (closed, navigated from, or frozen): the game's quit handling saves.
EMSCRIPTEN_KEEPALIVE void VtPageHide() {
  if (!vt::game || !vt::game->session || vt::game->failed) return;
  vt::game->session->Quit();
  vt::SyncSaves();
}

}  // extern "C"

int main() {
  vt::MarkJs("main");
  vt::game = new vt::WebGame();  // lives as long as the page
  // The browser reads the saves while the graphics start.
  vt::StartWhenSavesReadJs();
  if (!vt::CreateContext()) vt::game->context = 0;
  vt::MarkJs("graphics made");
  return 0;  // the game starts once the saves are read (VtStart); the runtime stays for its frames
}
