// The bare WebGL2 page the web benchmark measures the game beside: a canvas sized like the game's that
// only clears, every animation frame, built with the same compiler and flags.
#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace {

int width = 1, height = 1, frames = 0;

EM_JS(void, FirstFrameJs, (), { window.vantrelFirstFrame = performance.now(); });

void Frame() {
  double cssW = 1, cssH = 1;
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, 2.0);
  int w = std::max(1, static_cast<int>(std::lround(cssW * ratio))),
      h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
  if (w != width || h != height) emscripten_set_canvas_element_size("#canvas", width = w, height = h);
  float shade = static_cast<float>(frames++ % 60) / 60.0f;
  glViewport(0, 0, width, height);
  glClearColor(0.36f, 0.23f, 0.16f + 0.1f * shade, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (frames == 1) FirstFrameJs();
}

}  // namespace

int main() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.alpha = EM_TRUE;  // as the game page's, for a like cost
  attributes.antialias = EM_FALSE;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
  if (context <= 0) return 1;
  emscripten_webgl_make_context_current(context);
  emscripten_set_main_loop(Frame, 0, false);
  return 0;
}
