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

}  // namespace vt
