// The yardstick for the renderer's figures: a bare SDL2 window with a GL 3.3 core context that only
// clears, paced at 60 frames a second like the game. Usage: bench_bare_window [frames] [program_file]
// (default 120 frames). With a program file it also draws one full-screen triangle with a one-line
// shader, kept in that file as the driver's binary (made on the first run): the least a window that
// draws anything holds on a software rasteriser, whose first draw brings in its code generator.
// VANTREL_BARE_SAMPLES=4 asks for a multisampled window, to weigh multisampling on its own. It links
// SDL2 and GL only, nothing of the game. Under callgrind it leaves the frames unpaced and dumps the
// counts after the first 10 frames ("warmup") and after the rest ("frames").
#include <SDL.h>
#include <valgrind/callgrind.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// The triangle's program, from the file when it holds one, else compiled and stored there.
GLuint TriangleProgram(const char* file) {
  GLuint program = glCreateProgram();
  if (FILE* in = std::fopen(file, "rb")) {
    GLenum format = 0;
    std::vector<char> data(1 << 20);
    size_t n =
        std::fread(&format, sizeof format, 1, in) == 1 ? std::fread(data.data(), 1, data.size(), in) : 0;
    std::fclose(in);
    glProgramBinary(program, format, data.data(), static_cast<GLsizei>(n));
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
  }
  const char* vs = R"(#version 330 core
void main() { gl_Position = vec4(vec2(gl_VertexID & 1, gl_VertexID >> 1) * 4.0 - 1.0, 0.0, 1.0); }
)";
  const char* fs = R"(#version 330 core
out vec4 color;
void main() { color = vec4(gl_FragCoord.xy / 1000.0, 0.5, 1.0); }
)";
  for (auto [type, text] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
  }
  glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
  glLinkProgram(program);
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  std::vector<char> data(length > 0 ? length : 1);
  GLenum format = 0;
  GLsizei written = 0;
  glGetProgramBinary(program, length, &written, &format, data.data());
  if (FILE* out = written > 0 ? std::fopen(file, "wb") : nullptr) {
    std::fwrite(&format, sizeof format, 1, out);
    std::fwrite(data.data(), 1, static_cast<size_t>(written), out);
    std::fclose(out);
  }
  return program;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = argc > 1 ? std::atoi(argv[1]) : 120;
  const char* samplesText = std::getenv("VANTREL_BARE_SAMPLES");
  int samples = samplesText ? std::atoi(samplesText) : 0;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  if (samples > 1) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
  }
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(1);
  GLuint program = argc > 2 ? TriangleProgram(argv[2]) : 0, vao = 0;
  if (program) glGenVertexArrays(1, &vao);
  Uint64 frequency = SDL_GetPerformanceFrequency(), next = SDL_GetPerformanceCounter();
  const int warmup = 10;
  for (int i = 0; i < frames; ++i) {
    if (i == warmup) CALLGRIND_DUMP_STATS_AT("warmup");
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    glClearColor(0.98f, 0.9f, 0.86f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (program) {
      glUseProgram(program);
      glBindVertexArray(vao);
      glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    SDL_GL_SwapWindow(window);
    if (RUNNING_ON_VALGRIND) continue;  // counted, not timed: no waiting
    next += frequency / 60;
    while (SDL_GetPerformanceCounter() < next) SDL_Delay(1);
  }
  if (frames > warmup) CALLGRIND_DUMP_STATS_AT("frames");
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
