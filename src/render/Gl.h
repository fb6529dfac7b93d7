// The one place that includes the OpenGL headers: GL 3.3 core on the desktop, GLES 3.0 on the web.
// Function prototypes come from the system's libGL (no loader): the core 3.3 entry points are exported.
#pragma once

#if defined(__EMSCRIPTEN__) || defined(VANTREL_GLES)
#include <GLES3/gl3.h>
#define VT_GLES 1
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#define VT_GLES 0
#endif

#include <cstddef>

namespace vt {

// Describes float vertex attribute `index` of the bound buffer: `count` floats at `offset` bytes into
// each vertex of `stride` bytes (use with sizeof and offsetof of the vertex struct).
inline void FloatAttribute(GLuint index, GLint count, size_t stride, size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                        reinterpret_cast<const void*>(offset));
}

// Gives framebuffer `fbo` an RGBA8 colour and a depth-stencil renderbuffer of w x h pixels, multisampled
// when samples > 1; leaves fbo bound. False when the driver calls the result incomplete.
inline bool AttachRenderbuffers(GLuint fbo, GLuint color, GLuint depth, int samples, int w, int h) {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  auto storage = [&](GLuint rb, GLenum format, GLenum attachment) {
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (samples > 1)
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
    else
      glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, rb);
  };
  storage(color, GL_RGBA8, GL_COLOR_ATTACHMENT0);
  storage(depth, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL_ATTACHMENT);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace vt
