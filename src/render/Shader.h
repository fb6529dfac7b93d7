// A linked GLSL program built from one source for both GL 3.3 core and GLES 3.0 (version line prepended).
// Linked programs can be kept in a folder between runs as the driver's own binaries, so a later start
// skips compiling (a software rasteriser's compiler takes milliseconds and megabytes to start).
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

  // Where programs are kept between runs (created when missing); empty (the default) keeps none. A
  // kept binary the driver refuses (another driver, a damaged file) is built again and replaced.
  static void SetBinaryFolder(const std::string& folder);

 private:
  bool LoadBinary(const std::string& file);
  void StoreBinary(const std::string& file) const;

  GLuint program_ = 0;
};

}  // namespace vt
