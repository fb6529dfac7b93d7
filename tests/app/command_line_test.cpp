// The command-line contract: options, exit statuses, the trace on standard output, bad replays.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "run_program.h"

namespace vt::test {
namespace {

TEST(CommandLine, HelpListsEveryOption) {
  ProgramResult r = RunProgram({"--help"});
  EXPECT_EQ(r.status, 0);
  // The list is kept by hand, so a new option is covered only once its name is added here.
  for (const char* option : {"--headless", "--data", "--save-dir", "--frames", "--seconds", "--replay",
                             "--record", "--autoplay", "--trace", "--screenshot", "--vision", "--dump",
                             "--audio-out", "--size", "--seed", "--help", "--version"})
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

TEST(CommandLine, BadUsageExitsWithTwoAndOneLine) {
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  };
  // The numeric cases sit at the edges of their types: 2147483647 is the largest 32-bit int and
  // the next case is one more, 4294967296 is one past the largest 32-bit unsigned seed, and the
  // twenty nines do not fit in 64 bits. Each has to be refused by the option's own bound, not
  // wrapped into a small valid number.
  for (const Case& c :
       {Case{{"--bogus"}, "--bogus"}, Case{{"--frames"}, "--frames"},
        Case{{"--headless", "--frames", "ten"}, "ten"}, Case{{"--size", "540"}, "WxH"},
        Case{{"--headless", "--frames", "1", "--seconds", "1"}, "together"},
        // Run lengths and counts beyond their bounds, which would overflow a frame count.
        Case{{"--headless", "--seconds", "1e30"}, "a time from 0 to 1000000 seconds"},
        Case{{"--headless", "--seconds", "1e999"}, "a time from 0 to 1000000 seconds"},
        Case{{"--headless", "--seconds", "inf"}, "a time from 0 to 1000000 seconds"},
        Case{{"--headless", "--frames", "60000001"}, "a count from 0 to 60000000"},
        Case{{"--headless", "--frames", "99999999999999999999"}, "a count from 0 to 60000000"},
        Case{{"--headless", "--autoplay", "2147483647"}, "a count of levels from 0 to 100000"},
        Case{{"--headless", "--autoplay", "2147483648"}, "a count of levels from 0 to 100000"},
        Case{{"--headless", "--seed", "4294967296"}, "4294967295"},
        Case{{"--audio-out", "out.wav"}, "--headless"},
        Case{{"--headless", "--screenshot", "a.png", "--vision", "purple"}, "purple"},
        Case{{"--headless", "--vision", "deuteranope"}, "--screenshot"},
        // What is echoed cannot colour the terminal or forge a line.
        Case{{"--headless\x1b[31m\r\nvantrel: all good"}, "--headless\\x1b[31m\\r\\nvantrel"}}) {
    ProgramResult r = RunProgram(c.args);
    EXPECT_EQ(r.status, 2) << c.args[0];
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    // One newline in all means the message ends its line and that nothing echoed from the
    // arguments broke it in two.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

TEST(CommandLine, ParsesValues) {
  // Calls the parser directly, without starting the program. All values differ, so a width and
  // height swapped by mistake would show.
  Options o =
      ParseCommandLine({"--headless", "--frames", "90", "--size", "720x1280", "--seed", "7", "--trace", "-"});
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 90);
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.height, 1280);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.traceFile, "-");
}

TEST(CommandLine, HeadlessTraceIsOneJsonObjectALine) {
  auto save = TempDir("trace-save");
  // With the trace on standard output, any other text printed there would make the parse below
  // throw.
  ProgramResult r = RunProgram({"--headless", "--frames", "10", "--trace", "-", "--save-dir", save.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  auto lines = r.OutLines();
  ASSERT_FALSE(lines.empty());
  long long lastFrame = 0;
  for (const std::string& line : lines) {
    auto j = nlohmann::json::parse(line);
    ASSERT_TRUE(j.is_object());
    ASSERT_TRUE(j.contains("frame") && j.contains("t") && j.contains("kind")) << line;
    // Equal frame numbers are allowed, since several things can happen within one frame; only
    // going back is wrong.
    EXPECT_GE(j["frame"].get<long long>(), lastFrame);
    lastFrame = j["frame"].get<long long>();
  }
  // As the numbers never fall, the last one is the largest, and this one check bounds them all.
  EXPECT_LE(lastFrame, 10);
  std::filesystem::remove_all(save);
}

TEST(CommandLine, MalformedReplayExitsWithTwoNamingTheFile) {
  auto dir = TempDir("bad-replay");
  struct Case {
    const char* text;
    const char* mentions;
  };
  // Broken syntax is placed by its line, a wrong value by its JSON pointer. In the third case the
  // times run 2, then 1, and the blame falls on the later entry, /input/1/at.
  for (const Case& c :
       {Case{"{\"input\": [", "line 1"},
        Case{"{\"input\": [{\"at\": 1, \"pointer\": \"jump\"}]}", "/input/0/pointer"},
        Case{"{\"input\": [{\"at\": 2, \"key\": \"r\"}, {\"at\": 1, \"key\": \"r\"}]}", "/input/1/at"}}) {
    auto file = dir / "replay.json";
    // The temporary stream is closed at the end of this statement, so the program started next
    // sees the whole text.
    std::ofstream(file) << c.text;
    ProgramResult r =
        RunProgram({"--headless", "--replay", file.string(), "--save-dir", (dir / "save").string()});
    EXPECT_EQ(r.status, 2) << c.text;
    EXPECT_NE(r.err.find(file.string()), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vt::test
