// Shader compilation with the version line for the running GL flavour and readable error messages.
#include "render/Shader.h"

#include <vector>

namespace vt {
namespace {

GLuint Compile(GLenum type, const std::string& source, std::string_view name, std::string* error) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    if (error)
      *error =
          std::string(name) + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + log.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

std::string Shader::Preamble() {
#if VT_GLES
  return "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n";
#else
  return "#version 330 core\n";
#endif
}

Shader::~Shader() {
  if (program_) glDeleteProgram(program_);
}

bool Shader::Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                   std::string* error, std::string_view defines) {
  std::string pre = Preamble() + std::string(defines);
  GLuint vs = Compile(GL_VERTEX_SHADER, pre + std::string(vertexSource), name, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, pre + std::string(fragmentSource), name, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
    glGetProgramInfoLog(program, length, nullptr, log.data());
    if (error) *error = std::string(name) + " program: " + log.data();
    glDeleteProgram(program);
    return false;
  }
  if (program_) glDeleteProgram(program_);
  program_ = program;
  return true;
}

}  // namespace vt
