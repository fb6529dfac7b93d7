// A linked GLSL program built from one source for both GL 3.3 core and GLES 3.0 (version line prepended).
#pragma once

#include <string>
#include <string_view>

#include "render/Gl.h"

namespace vt {

class Shader {
 public:
  Shader() = default;
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  // Compiles and links (defines, "#define" lines, go after the version line of both stages); false and a
  // message naming the shader on failure.
  bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
             std::string* error, std::string_view defines = {});
  void Use() const { glUseProgram(program_); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
  GLuint Id() const { return program_; }

  // "#version 330 core" or "#version 300 es" with default precisions, for this build.
  static std::string Preamble();

 private:
  GLuint program_ = 0;
};

}  // namespace vt
