// The EGL offscreen context: tries Mesa's surfaceless platform, then the default display with a pbuffer.
#include "app/Offscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>
#include <cstring>

#include "render/Gl.h"

namespace vt {
namespace {

// Matches whole names in a space-separated list: "EGL_KHR_surfaceless" is not found in
// "EGL_KHR_surfaceless_context", because an underscore follows it. A null list, which
// eglQueryString returns on failure, holds nothing.
bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)); p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

EGLDisplay SurfacelessDisplay() {
  // Asked without a display, EGL lists its client extensions, the ones usable before any display
  // exists. Where it cannot do that it returns null, and the attempt ends as "no display".
  const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!HasExtension(client, "EGL_MESA_platform_surfaceless")) return EGL_NO_DISPLAY;
  // An extension's function has to be looked up at run time, as the EGL library need not export it
  // for linking.
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) return EGL_NO_DISPLAY;
  return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

// A context of the API on display; config and context out, false when it cannot be made.
bool MakeContext(EGLDisplay display, bool desktopGl, bool needPbuffer, EGLConfig* config,
                 EGLContext* context) {
  // The bound API is state of the thread that eglCreateContext reads, so it must be set before the
  // context is made.
  if (!eglBindAPI(desktopGl ? EGL_OPENGL_API : EGL_OPENGL_ES_API)) return false;
  // A surface type of 0 accepts any config. Leaving the attribute out would not do the same,
  // because its default asks for window support.
  const EGLint attributes[] = {EGL_SURFACE_TYPE,
                               needPbuffer ? EGL_PBUFFER_BIT : 0,
                               EGL_RENDERABLE_TYPE,
                               desktopGl ? EGL_OPENGL_BIT : EGL_OPENGL_ES3_BIT,
                               EGL_RED_SIZE,
                               8,
                               EGL_GREEN_SIZE,
                               8,
                               EGL_BLUE_SIZE,
                               8,
                               EGL_ALPHA_SIZE,
                               8,
                               EGL_NONE};
  EGLint count = 0;
  // eglChooseConfig also succeeds when nothing matches, so the count is checked too.
  if (!eglChooseConfig(display, attributes, config, 1, &count) || count < 1) return false;
  const EGLint desktop[] = {EGL_CONTEXT_MAJOR_VERSION,
                            3,
                            EGL_CONTEXT_MINOR_VERSION,
                            3,
                            EGL_CONTEXT_OPENGL_PROFILE_MASK,
                            EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                            EGL_NONE};
  const EGLint es[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
  *context = eglCreateContext(display, *config, EGL_NO_CONTEXT, desktopGl ? desktop : es);
  return *context != EGL_NO_CONTEXT;
}

}  // namespace

// Tries the surfaceless display, then the default one, and keeps the first on which a context can
// be made current. A failed attempt undoes its own EGL objects and adds its reason to tried,
// giving for example "surfaceless: no display; pbuffer: no pbuffer". Sizes below 1 become 1.
std::unique_ptr<OffscreenContext> OffscreenContext::Create(int width, int height, std::string* error) {
  std::unique_ptr<OffscreenContext> self(new OffscreenContext());
  self->width_ = std::max(width, 1);
  self->height_ = std::max(height, 1);

  struct Attempt {
    const char* kind;
    EGLDisplay display;
  };
  EGLDisplay surfaceless = SurfacelessDisplay();
  std::string tried;
  for (int attempt = 0; attempt < 2; ++attempt) {
    EGLDisplay display = attempt == 0 ? surfaceless : eglGetDisplay(EGL_DEFAULT_DISPLAY);
    const char* kind = attempt == 0 ? "surfaceless" : "pbuffer";
    if (display == EGL_NO_DISPLAY) {
      tried += std::string(tried.empty() ? "" : "; ") + kind + ": no display";
      continue;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
      tried += std::string(tried.empty() ? "" : "; ") + kind + ": cannot initialise EGL";
      continue;
    }
    // The second attempt always uses a pbuffer. The first needs one only when its display cannot
    // make a context current without a surface.
    bool needPbuffer =
        attempt == 1 || !HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
    EGLConfig config = nullptr;
    EGLContext context = EGL_NO_CONTEXT;
    // Desktop GL 3.3 core is preferred; GLES 3 is asked for only when that fails.
    if (!MakeContext(display, true, needPbuffer, &config, &context) &&
        !MakeContext(display, false, needPbuffer, &config, &context)) {
      tried += std::string(tried.empty() ? "" : "; ") + kind + ": no GL 3.3 core or GLES 3.0 context";
      eglTerminate(display);
      continue;
    }
    EGLSurface surface = EGL_NO_SURFACE;
    if (needPbuffer) {
      // One pixel is enough, because drawing goes to the framebuffer objects and the surface only
      // lets the context become current.
      const EGLint size[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
      surface = eglCreatePbufferSurface(display, config, size);
      if (surface == EGL_NO_SURFACE) {
        eglDestroyContext(display, context);
        eglTerminate(display);
        tried += std::string(tried.empty() ? "" : "; ") + kind + ": no pbuffer";
        continue;
      }
    }
    if (!eglMakeCurrent(display, surface, surface, context)) {
      if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
      eglDestroyContext(display, context);
      eglTerminate(display);
      tried += std::string(tried.empty() ? "" : "; ") + kind + ": cannot make the context current";
      continue;
    }
    // From here the object owns the display, context and surface, and its destructor releases
    // them; until now each failure had to do so by hand.
    self->display_ = display;
    self->context_ = context;
    self->surface_ = surface;
    self->kind_ = kind;
    // Failing here ends Create without trying the other display. Returning null destroys self,
    // which also releases what was made.
    if (!self->MakeFramebuffers(error)) return nullptr;
    return self;
  }
  if (error) *error = "no offscreen OpenGL context (" + tried + ")";
  return nullptr;
}

// Needs the context current. The plain framebuffer is always made, as ReadFrame reads from it; the
// multisampled one is an extra that drawing can do without.
bool OffscreenContext::MakeFramebuffers(std::string* error) {
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // At most 4 samples. Sampling counts as on only above 1, so a limit of 0 or 1 draws straight
  // into the plain framebuffer.
  samples_ = std::clamp(maxSamples, 0, 4);

  glGenFramebuffers(1, &fbo_);
  glGenRenderbuffers(1, &color_);
  glGenRenderbuffers(1, &depth_);
  if (!AttachRenderbuffers(fbo_, color_, depth_, 0, width_, height_)) {
    if (error) *error = "the offscreen framebuffer is incomplete";
    return false;
  }
  if (samples_ > 1) {
    glGenFramebuffers(1, &msFbo_);
    glGenRenderbuffers(1, &msColor_);
    glGenRenderbuffers(1, &msDepth_);
    if (!AttachRenderbuffers(msFbo_, msColor_, msDepth_, samples_, width_, height_))
      samples_ = 0;  // draw unsampled
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

void OffscreenContext::BeginFrame() {
  glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 1 ? msFbo_ : fbo_);
  glViewport(0, 0, width_, height_);
}

std::vector<uint8_t> OffscreenContext::ReadFrame() {
  // glReadPixels cannot read a multisampled framebuffer, so the samples are first resolved into
  // the plain one. Only colour is copied, since depth is not read back.
  if (samples_ > 1) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  // Widened before multiplying, so that a large picture does not overflow int.
  std::vector<uint8_t> rows(static_cast<size_t>(width_) * height_ * 4);
  // Rows are packed without padding, as the stride below assumes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL rows start at the bottom.
  std::vector<uint8_t> out(rows.size());
  size_t stride = static_cast<size_t>(width_) * 4;
  // Turns the picture upside down, top row first: with a height of 3, output rows 0, 1 and 2 come
  // from rows 2, 1 and 0.
  for (int y = 0; y < height_; ++y)
    std::memcpy(out.data() + static_cast<size_t>(y) * stride,
                rows.data() + static_cast<size_t>(height_ - 1 - y) * stride, stride);
  return out;
}

OffscreenContext::~OffscreenContext() {
  // No display means Create never got as far as handing one over, so there is nothing to release.
  if (!display_) return;
  GLuint fbos[] = {msFbo_, fbo_};
  GLuint rbs[] = {msColor_, msDepth_, color_, depth_};
  // GL objects are deleted while the context is still current. GL ignores the name 0, so
  // framebuffers that were never made need no test.
  glDeleteFramebuffers(2, fbos);
  glDeleteRenderbuffers(4, rbs);
  // A context that is still current would only be marked for deletion, so it is released before it
  // is destroyed.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (surface_) eglDestroySurface(display_, surface_);
  eglDestroyContext(display_, context_);
  eglTerminate(display_);
}

}  // namespace vt
