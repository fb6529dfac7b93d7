// Compiled shaders kept between runs: a second build loads the kept program, and a damaged or foreign
// file is built again from the source and replaced. A program that does not build says which part failed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/Offscreen.h"
#include "app/run_program.h"
#include "render/Shader.h"

namespace vt::test {
namespace {

// Builds small GLSL programs through Shader and checks the file kept for a program and the error
// text of a failed build. One test builds once to fill the folder, builds again to load from it,
// then overwrites the file and builds once more for each kind of damage. The binary folder is set
// through a static call, so it outlasts each Shader and has to be cleared at the end. Both tests
// need a current GL context, so each creates its OffscreenContext before any Shader.
const char* kVertex =
    "layout(location = 0) in vec2 aPosition;\nuniform vec2 uShift;\n"
    "void main() { gl_Position = vec4(aPosition + uShift, 0.0, 1.0); }\n";
const char* kFragment = "uniform vec4 uColor;\nout vec4 fragColor;\nvoid main() { fragColor = uColor; }\n";

std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ShaderBinaries, AreKeptReusedAndReplacedWhenTheDriverRefusesThem) {
  std::string error;
  auto context = OffscreenContext::Create(64, 64, &error);
  ASSERT_TRUE(context) << error;
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  if (formats <= 0) GTEST_SKIP() << "this driver offers no program binaries";

  std::filesystem::path folder = TempDir("shaders") / "kept";
  Shader::SetBinaryFolder(folder.string());
  {
    Shader first;
    ASSERT_TRUE(first.Build("test", kVertex, kFragment, &error)) << error;
  }
  // The empty braces make a default directory_iterator, which is the end of the range.
  std::vector<std::filesystem::path> files(std::filesystem::directory_iterator(folder), {});
  ASSERT_EQ(files.size(), 1u) << "one program, one file";
  std::string kept = Contents(files[0]);
  // More than eight bytes are needed because the last check in the loop compares the first eight.
  ASSERT_GT(kept.size(), 8u);

  Shader loaded;  // from the file: it links and knows its uniforms
  ASSERT_TRUE(loaded.Build("test", kVertex, kFragment, &error)) << error;
  // A linker may drop an unused uniform and report -1; both are used in the sources, so each must
  // have a location.
  EXPECT_GE(loaded.Uniform("uShift"), 0);
  EXPECT_GE(loaded.Uniform("uColor"), 0);

  // In turn: the first four bytes kept with filler after them, eight bytes of plain text, and the
  // first half of the real file.
  for (const std::string& damage :
       {kept.substr(0, 4) + std::string(40, 'x'), std::string("not ours"), kept.substr(0, kept.size() / 2)}) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Build opens the file.
    std::ofstream(files[0], std::ios::binary | std::ios::trunc) << damage;
    Shader rebuilt;
    ASSERT_TRUE(rebuilt.Build("test", kVertex, kFragment, &error)) << error;
    EXPECT_GE(rebuilt.Uniform("uColor"), 0);
    std::string now = Contents(files[0]);
    EXPECT_NE(now, damage) << "the damaged file is replaced by the program's binary";
    EXPECT_EQ(now.substr(0, 8), kept.substr(0, 8));
  }
  // Cleared before the folder goes, so that later tests in this process do not use a deleted path.
  Shader::SetBinaryFolder({});
  std::filesystem::remove_all(folder.parent_path());
}

TEST(ShaderBuild, AFailureNamesTheStageOrTheLinkThatFailed) {
  std::string error;
  auto context = OffscreenContext::Create(64, 64, &error);
  ASSERT_TRUE(context) << error;
  // Each stage compiles alone; only linking sees that vShade is vec3 on one side and vec2 on the
  // other.
  const char* vertexOut =
      "layout(location = 0) in vec2 aPosition;\nout vec3 vShade;\n"
      "void main() { vShade = vec3(1.0); gl_Position = vec4(aPosition, 0.0, 1.0); }\n";
  const char* fragmentIn =
      "in vec2 vShade;\nout vec4 fragColor;\nvoid main() { fragColor = vec4(vShade, 0.0, 1.0); }\n";
  struct Case {
    const char *what, *vertex, *fragment, *expected;
  };
  for (const Case& c :
       {Case{"a vertex stage that does not compile", "void main() { gl_Position = nonsense; }\n", kFragment,
             "broken vertex shader: "},
        Case{"a fragment stage that does not compile", kVertex, "void main() { fragColor = 1; }\n",
             "broken fragment shader: "},
        Case{"stages that do not link (their varying differs in type)", vertexOut, fragmentIn,
             "broken program: "}}) {
    Shader shader;
    // Without this, the message of the case before could satisfy the check below.
    error.clear();
    EXPECT_FALSE(shader.Build("broken", c.vertex, c.fragment, &error)) << c.what;
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.what << ": " << error;
    EXPECT_EQ(shader.Id(), 0u) << c.what;
  }
  Shader good;  // a failure leaves nothing behind that spoils the next build
  EXPECT_TRUE(good.Build("good", kVertex, kFragment, &error)) << error;
}

}  // namespace
}  // namespace vt::test
