// Shader compilation with the version line for the running GL flavour and readable error messages.
#include "render/Shader.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/storage/Storage.h"
#include "render/Fingerprint.h"

namespace vt {
namespace {

// Build puts the version line and defines before both stages, then takes the program from a kept
// binary or, failing that, compiles, links and stores one. BinaryFile decides whether the cache is
// in play: its empty name makes Build skip both LoadBinary and StoreBinary. The folder is shared
// by all Shader objects, so it has to be set before the first Build that should use it. program_
// is replaced only once a new program has linked, so a failed Build leaves the earlier one in
// place.
std::string g_binaryFolder;
// A kept file holds these four bytes, the driver's format as a GLenum, then the driver's binary.
constexpr char kBinaryMagic[4] = {'V', 'T', 'P', 'B'};

// The file of a program's binary: named by the driver and the program's whole source.
std::string BinaryFile(const std::string& vertex, const std::string& fragment) {
  if (g_binaryFolder.empty()) return {};
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  if (formats <= 0) return {};
  Fingerprint print;
  // A binary suits only the driver that made it; with these strings in the hash, a driver that
  // reports another version looks for another file.
  for (GLenum what : {GL_VENDOR, GL_RENDERER, GL_VERSION}) {
    const char* text = reinterpret_cast<const char*>(glGetString(what));
    print.Add(std::string(text ? text : ""));
  }
  print.Add(vertex);
  print.Add(fragment);
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(print.Value()));
  return g_binaryFolder + "/" + name;
}

GLuint Compile(GLenum type, const std::string& source) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  return shader;
}

// Why a stage did not compile ("<name> vertex shader: <log>"); empty when it did.
std::string CompileError(GLuint shader, GLenum type, std::string_view name) {
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return {};
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the terminator and is 0 without a log, so one zeroed byte keeps
  // log.data() a valid empty string.
  std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  return std::string(name) + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + log.data();
}

}  // namespace

std::string Shader::Preamble() {
#if VT_GLES
  return "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n";
#else
  return "#version 330 core\n";
#endif
}

void Shader::SetBinaryFolder(const std::string& folder) {
  g_binaryFolder = folder;
  if (!folder.empty()) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
  }
}

bool Shader::LoadBinary(const std::string& file) {
  std::optional<std::string> bytes = Storage::ReadFile(file);
  // The size is compared first, so memcmp and the format copy stay within the data; a file of just
  // the 8-byte header is refused too.
  if (!bytes || bytes->size() <= sizeof kBinaryMagic + sizeof(GLenum) ||
      std::memcmp(bytes->data(), kBinaryMagic, sizeof kBinaryMagic) != 0)
    return false;
  GLenum format = 0;
  std::memcpy(&format, bytes->data() + sizeof kBinaryMagic, sizeof format);
  size_t header = sizeof kBinaryMagic + sizeof format;
  GLuint program = glCreateProgram();
  glProgramBinary(program, format, bytes->data() + header, static_cast<GLsizei>(bytes->size() - header));
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  // A driver may refuse a binary it is given, which shows as a failed link; Build then compiles
  // from source and stores a new one under the same name.
  if (!ok) {
    glDeleteProgram(program);
    return false;
  }
  if (program_) glDeleteProgram(program_);
  program_ = program;
  return true;
}

void Shader::StoreBinary(const std::string& file) const {
  GLint length = 0;
  glGetProgramiv(program_, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0) return;
  std::string bytes(sizeof kBinaryMagic + sizeof(GLenum) + static_cast<size_t>(length), '\0');
  GLenum format = 0;
  GLsizei written = 0;
  glGetProgramBinary(program_, length, &written, &format, bytes.data() + sizeof kBinaryMagic + sizeof format);
  if (written <= 0) return;
  std::memcpy(bytes.data(), kBinaryMagic, sizeof kBinaryMagic);
  std::memcpy(bytes.data() + sizeof kBinaryMagic, &format, sizeof format);
  // The driver may write less than it announced: with 1000 bytes reported and 900 written, the
  // file is cut to 908.
  bytes.resize(sizeof kBinaryMagic + sizeof format + static_cast<size_t>(written));
  Storage::WriteFileAtomic(file, bytes);  // a cache: a failed write only costs the next start time
}

Shader::~Shader() {
  if (program_) glDeleteProgram(program_);
}

bool Shader::Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                   std::string* error, std::string_view defines) {
  std::string pre = Preamble() + std::string(defines);
  // The defines are part of both texts and so of the hash: variants of one shader get files of
  // their own.
  std::string vertex = pre + std::string(vertexSource), fragment = pre + std::string(fragmentSource);
  std::string binary = BinaryFile(vertex, fragment);
  if (!binary.empty() && LoadBinary(binary)) return true;
  // Both stages compile and link before any status is asked for: asking waits for the driver (in a
  // browser, a round trip to its GPU process each), so the link's status is the one wait, and the stages'
  // own only tell which failed.
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex), fs = Compile(GL_FRAGMENT_SHADER, fragment);
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  // The hint counts only for a link that follows it.
  if (!binary.empty()) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
  glLinkProgram(program);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    // The stages are asked first, as one that did not compile also fails the link; the program's
    // own log is read only when both compiled.
    std::string why = CompileError(vs, GL_VERTEX_SHADER, name);
    if (why.empty()) why = CompileError(fs, GL_FRAGMENT_SHADER, name);
    if (why.empty()) {
      GLint length = 0;
      glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
      std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
      glGetProgramInfoLog(program, length, nullptr, log.data());
      why = std::string(name) + " program: " + log.data();
    }
    if (error) *error = why;
    glDeleteShader(vs);
    glDeleteShader(fs);
    glDeleteProgram(program);
    return false;
  }
  // Still attached, the shaders are only marked for deletion here and go when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  if (program_) glDeleteProgram(program_);
  program_ = program;
  if (!binary.empty()) StoreBinary(binary);
  return true;
}

}  // namespace vt
