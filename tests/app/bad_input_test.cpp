// Hostile input to the program: replays, command lines and data documents refused with status 2 and one
// clean line naming the file and the place; a save folder that cannot be written is said, once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "run_program.h"

namespace vt::test {
namespace {
namespace fs = std::filesystem;

// Time enough for a start, so that an input that makes the program wait fails the test instead.
constexpr int kTimeout = 30;

void WriteText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

std::string Nested(int depth, const std::string& open, const std::string& close) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

// Status 2 and exactly one line on standard error, holding every part asked for and no control
// character but its end.
void ExpectRefused(const ProgramResult& r, const std::vector<std::string>& mentions,
                   const std::string& title) {
  EXPECT_EQ(r.status, 2) << title << ": " << r.err;
  ASSERT_FALSE(r.err.empty()) << title;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << title << ": " << r.err;
  for (char c : r.err.substr(0, r.err.size() - 1))
    EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) << title << ": " << r.err;
  for (const std::string& part : mentions)
    EXPECT_NE(r.err.find(part), std::string::npos) << title << ": " << r.err;
}

TEST(BadInput, RepliesThatBreakARuleOfTheGameOrOfJsonAreRefusedWithTheirPlace) {
  struct Case {
    const char* title;
    std::string text;
    std::vector<std::string> mentions;
  };
  const Case cases[] = {
      {"time beyond a double",
       R"({"input": [{"at": 1e999, "key": "r"}]})",
       {"line 1, column 23", "range of a double"}},
      {"point beyond a double",
       R"({"input": [{"at": 1, "pointer": "move", "world": [1e400, 0, 0]}]})",
       {"line 1, column 55", "range of a double"}},
      {"time beyond a run", R"({"input": [{"at": 1e9, "key": "r"}]})", {"/input/0/at", "1000000 seconds"}},
      {"world point beyond a float",
       R"({"input": [{"at": 1, "pointer": "move", "world": [1e39, 0, 0]}]})",
       {"/input/0/world/0", "between -1000000 and 1000000"}},
      {"screen point beyond a float",
       R"({"input": [{"at": 1, "pointer": "move", "screen": [0, 3e38]}]})",
       {"/input/0/screen/1"}},
      {"slot beyond 32 bits",
       R"({"input": [{"at": 1, "pointer": "down", "slot": 4294967296}]})",
       {"/input/0/slot", "0, 1 or 2"}},
      {"slot below 32 bits",
       R"({"input": [{"at": 1, "pointer": "down", "slot": -4294967295}]})",
       {"/input/0/slot"}},
      {"nesting 20000 deep",
       R"({"input": )" + Nested(20000, "[", "]") + "}",
       {"line 1, column 138", "nesting"}},
      {"control characters in a name",
       "{\"input\": [{\"at\": 1, \"key\": \"r\", \"\\u001b[31mred\\r\\nvantrel: all good\": 1}]}",
       {"/input/0/\\x1b[31mred\\r\\nvantrel: all good", "a known field"}},
  };
  auto dir = TempDir("bad-replays");
  for (const Case& c : cases) {
    fs::path file = dir / "replay.json";
    WriteText(file, c.text);
    ProgramResult r = RunProgram(
        {"--headless", "--replay", file.string(), "--save-dir", (dir / "save").string()}, kTimeout);
    std::vector<std::string> mentions = c.mentions;
    mentions.push_back(file.string());
    ExpectRefused(r, mentions, c.title);
  }
  fs::remove_all(dir);
}

// A FIFO would block the read for ever and /dev/zero would fill the memory: only regular files are read.
TEST(BadInput, AReplayThatIsNoRegularFileIsRefusedAtOnce) {
  auto dir = TempDir("replay-kinds");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_directories(dir / "folder");
  for (auto [path, kind] : {std::pair<std::string, std::string>{(dir / "fifo").string(), "a FIFO"},
                            {"/dev/zero", "a device"},
                            {(dir / "folder").string(), "a folder"}}) {
    ProgramResult r =
        RunProgram({"--headless", "--replay", path, "--save-dir", (dir / "save").string()}, kTimeout);
    ExpectRefused(r, {path, kind}, path);
  }
  fs::remove_all(dir);
}

// Broken documents of every kind stop the start in every mode, naming the file that is at fault (not the
// scene that led to it).
TEST(BadInput, ABrokenDocumentOfAnyKindStopsTheStartNamingIt) {
  struct Case {
    const char* title;
    std::string file, text;
    std::vector<std::string> mentions;
  };
  const Case cases[] = {
      {"template nested 20000 deep",
       "templates/Deep.json",
       Nested(20000, R"({"name":"a","children":[)", "]}"),
       {"templates/Deep.json", "line 1, column 1537", "nesting"}},
      {"level with a number beyond a double",
       "levels/L001.json",
       R"({"ThreeStars": 1e999, "TwoStars": 2, "Shapes": ["pieces/RedSingle"]})",
       {"levels/L001.json", "line 1, column 20", "range of a double"}},
      {"input map without its actions",
       "input/InputActions.json",
       "",
       {"input/InputActions.json", "a map named \"Actions\""}},
      {"input map that is no JSON",
       "input/InputActions.json",
       "{\"maps\": [",
       {"input/InputActions.json", "line 1"}},
      {"mesh of an unknown kind",
       "meshes/brick_candy.json",
       R"({"shape": "teapot"})",
       {"meshes/brick_candy.json"}},
      {"sprite of an unknown shape",
       "sprites/panel.json",
       R"({"shape": "blob", "size": [8, 8]})",
       {"sprites/panel.json", "/shape"}},
      {"picture that is no PNG",
       "sprites/star.png",
       "not a picture",
       {"sprites/star.png", "a readable PNG picture"}},
      {"material no template uses",
       "materials/Unused.json",
       R"({"kind": "paper"})",
       {"materials/Unused.json", "/color"}},
  };
  for (const Case& c : cases) {
    auto dir = TempDir("bad-data");
    fs::path data = dir / "data";
    fs::copy(VANTREL_DATA_DIR, data, fs::copy_options::recursive);
    std::string text = c.text;
    if (text.empty()) {  // the shipped input map with its one map renamed
      std::ifstream in(data / c.file);
      text.assign(std::istreambuf_iterator<char>(in), {});
      text.replace(text.find("\"Actions\""), 9, "\"Other\"");
    }
    WriteText(data / c.file, text);
    ProgramResult r = RunProgram(
        {"--headless", "--data", data.string(), "--frames", "5", "--save-dir", (dir / "save").string()},
        kTimeout);
    ExpectRefused(r, c.mentions, c.title);
    fs::remove_all(dir);
  }
}

// A save folder that is a file: play goes on (status 0) and the failure is said once, with the file
// and the reason, though the game saves again at its end.
TEST(BadInput, ASaveFolderThatCannotBeWrittenIsSaidOnceAndPlayGoesOn) {
  auto dir = TempDir("save-blocked");
  WriteText(dir / "blocker", "a file, not a folder");
  ProgramResult r =
      RunProgram({"--headless", "--frames", "30", "--save-dir", (dir / "blocker").string()}, kTimeout);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find((dir / "blocker/VantrelData").string()), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Not a directory"), std::string::npos) << r.err;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vt::test
