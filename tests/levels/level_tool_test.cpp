// The level tool's commands on copies of the data folder: exit statuses, what each prints, the refusal
// of broken and unwinnable levels, and the edit-time rule for levels with more than three pieces.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "levels/LevelTool.h"

namespace vt::model {
namespace {
namespace fs = std::filesystem;

// The level tool runs in-process here: each test passes it arguments, catches its exit status and
// both output streams, and compares them with exact fragments of text. The fixture gives every
// test a fresh copy of the shipped data folder, so a test may break documents freely. A typical
// test reads a document as JSON, changes a field, writes it back and runs a command on the folder.
// Throughout, status 0 means sound, 1 means a level was refused, and 2 means the command line
// itself was wrong.
struct ToolRun {
  int status;
  std::string out, err;
};

ToolRun RunTool(std::vector<std::string> args) {
  std::ostringstream out, err;
  int status = RunLevelTool(args, out, err);
  return {status, out.str(), err.str()};
}

// The helpers are public because the case table's lambdas reach them through a plain LevelTool&,
// which protected access would forbid from within a TEST_F class.
class LevelTool : public ::testing::Test {
 public:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders;
    // within one process the path stays the same, so paths built before a repeated SetUp() remain
    // valid.
    dir_ = fs::temp_directory_path() / ("vantrel-levels-" + std::to_string(::getpid()));
    // This must come before the copy: a recursive fs::copy without an overwrite option fails on
    // files that already exist. It also lets a test call SetUp() again to undo its edits.
    fs::remove_all(dir_);
    fs::copy(VANTREL_DATA_DIR, dir_, fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path File(const std::string& relative) const { return dir_ / relative; }
  nlohmann::json Read(const std::string& relative) const {
    std::ifstream in(File(relative));
    return nlohmann::json::parse(in);
  }
  // The stream is a temporary, so the file is flushed and closed by the end of the statement and
  // the next tool run sees it whole. Keys come out sorted and arrays are spread one element to a
  // line.
  void Write(const std::string& relative, const nlohmann::json& doc) const {
    std::ofstream(File(relative)) << doc.dump(2);
  }
  // For content that is deliberately not JSON, which Write() could not produce.
  void WriteText(const std::string& relative, const std::string& text) const {
    std::ofstream(File(relative)) << text;
  }
  std::string Dir() const { return dir_.string(); }

  fs::path dir_;
};

TEST_F(LevelTool, BadUsageExitsWithTwoAndTheUsageLine) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{},
                                             {"frobnicate", Dir()},
                                             {"check"},
                                             {"check", Dir(), "extra"},
                                             {"report", "/no/such/folder"},
                                             {"solve", "/no/such/level.json"},
                                             {"solve", File("pieces/RedSingle.json").string()},
                                             {"report", "--fix"}}) {
    ToolRun r = RunTool(args);
    // The first case has no arguments at all, so args[0] has to be guarded.
    EXPECT_EQ(r.status, 2) << (args.empty() ? "" : args[0]);
    EXPECT_NE(r.err.find("usage: vantrel-levels"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
  EXPECT_EQ(RunTool({"--help"}).status, 0);
}

TEST_F(LevelTool, TheShippedFolderIsSoundForEveryCommand) {
  ToolRun check = RunTool({"check", Dir()});
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_NE(check.out.find("all sound"), std::string::npos);

  ToolRun report = RunTool({"report", Dir()});
  EXPECT_EQ(report.status, 0) << report.err;
  const size_t levels = Read("_Configuration/LevelsConfiguration.json")["AllLevels"].size();
  // One line for each listed level and two besides: a list of 60 levels would need 62 newlines.
  EXPECT_EQ(static_cast<size_t>(std::count(report.out.begin(), report.out.end(), '\n')), levels + 2);
  EXPECT_NE(report.out.find("0   levels/L001   1x1   1      0      0      1"), std::string::npos)
      << report.out;

  ToolRun solve = RunTool({"solve", Dir()});
  EXPECT_EQ(solve.status, 0) << solve.err;
  EXPECT_NE(solve.out.find("levels/L001: 1 placement\n  piece 0  turn   0  place [0, 0]\n"),
            std::string::npos);
}

TEST_F(LevelTool, SolvesOneDocumentWithItsTurns) {
  ToolRun r = RunTool({"solve", File("levels/L003.json").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  // The whole output is compared, so any extra line fails the test. The level goes by its resource
  // name, not by the path given, and the turn is printed in degrees.
  EXPECT_EQ(r.out, "levels/L003: 1 placement\n  piece 0  turn  90  place [0, 0]\n");
}

TEST_F(LevelTool, RefusesLevelsThatCannotBeWonOrLoaded) {
  struct Case {
    const char* name;
    std::function<void(LevelTool&)> breakIt;
    const char* file;
    const char* mentions;
  };
  for (const Case& c : {
           Case{"NoPieceCarriesAModel",
                [](LevelTool& t) {
                  auto doc = t.Read("levels/L004.json");
                  // This brick model exists, unlike the one in UnknownBrick, so the level still
                  // loads and is refused only because no piece can supply it.
                  doc["WinningPattern"]["rows"][0][0] = "bricks/Brick30";
                  t.Write("levels/L004.json", doc);
                },
                "L004.json", "unsolvable"},
           Case{"ThreeStarsBelowTheShortest",
                [](LevelTool& t) {
                  auto doc = t.Read("levels/L010.json");
                  // The level needs 3 placements, so a limit of 1 can't be met. TwoStars is set
                  // one higher to keep the two limits in order.
                  doc["ThreeStars"] = 1;
                  doc["TwoStars"] = 2;
                  t.Write("levels/L010.json", doc);
                },
                "L010.json", "ThreeStars 1 is below the shortest solution (3 placements)"},
           Case{"BrokenJson", [](LevelTool& t) { t.WriteText("pieces/RedSingle.json", "{\"Rotary\": tru"); },
                "RedSingle.json", "well-formed JSON"},
           Case{"UnknownBrick",
                [](LevelTool& t) {
                  auto doc = t.Read("levels/L020.json");
                  doc["WinningPattern"]["rows"][0][0] = "bricks/Marzipan";
                  t.Write("levels/L020.json", doc);
                },
                "L020.json", "bricks/Marzipan"},
       }) {
    // Starts each case from an unbroken copy; otherwise the damage of the case before would
    // already give status 1 and hide a case that goes undetected.
    SetUp();
    c.breakIt(*this);
    ToolRun r = RunTool({"check", Dir()});
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_NE(r.err.find(c.file), std::string::npos) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << c.name << ": " << r.err;
    EXPECT_NE(r.out.find("error"), std::string::npos) << c.name;
    EXPECT_EQ(RunTool({"report", Dir()}).status, 1) << c.name;
  }
}

TEST_F(LevelTool, ModelsOfALevelThatLookAlikeNeedDifferentSymbols) {
  // L007 asks for red and green, which a deuteranope sees alike: their symbols tell them apart.
  ToolRun sound = RunTool({"check", Dir()});
  // Notes and warnings go to the error stream too, so a sound folder can have text there and still
  // exit with 0.
  EXPECT_EQ(sound.status, 0) << sound.err;
  EXPECT_NE(sound.err.find("note: " + File("levels/L007.json").string() +
                           ": bricks/Green and bricks/Red look alike in deuteranope vision; their symbols "
                           "(star, circle) tell them apart"),
            std::string::npos)
      << sound.err;

  // Swaps the mesh of the brick's first child, or with null removes all its children and the
  // symbol with them.
  auto symbolOf = [this](const std::string& brick, const char* mesh) {
    auto doc = Read("templates/bricks/" + brick + ".json");
    if (mesh)
      doc["children"][0]["components"][0]["mesh"] = mesh;
    else
      doc.erase("children");
    Write("templates/bricks/" + brick + ".json", doc);
  };
  struct Case {
    const char* name;
    const char* greenSymbol;  // null: Green and Red both lose their symbols
    int status;
    std::string message;
  };
  for (const Case& c : {
           // Red carries the circle, so giving it to Green makes the two clash. The message drops
           // the mesh name's "symbol_" prefix.
           Case{"SameSymbol", "symbol_circle", 1,
                "error: " + File("levels/L007.json").string() +
                    ": bricks/Green and bricks/Red look alike (CIEDE2000 below 10 in deuteranope vision) and "
                    "both carry the symbol \"circle\": give one of them another symbol"},
           Case{"NoSymbols", nullptr, 1, "bricks/Green and bricks/Red look alike"},
       }) {
    SetUp();
    symbolOf("Green", c.greenSymbol);
    if (!c.greenSymbol) symbolOf("Red", nullptr);
    ToolRun r = RunTool({"check", Dir()});
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
  }
  // Colours apart for everyone but one symbol for both: only a warning. L004 asks for green and yellow.
  SetUp();
  // Green already carries the star, so Yellow now shares it.
  symbolOf("Yellow", "symbol_star");
  ToolRun shared = RunTool({"check", Dir()});
  EXPECT_EQ(shared.status, 0) << shared.err;
  EXPECT_NE(shared.err.find("warning: " + File("levels/L004.json").string() +
                            ": bricks/Green and bricks/Yellow both carry the symbol \"star\": a player who "
                            "reads the symbols alone cannot tell them apart"),
            std::string::npos)
      << shared.err;
}

TEST_F(LevelTool, MoreThanThreePiecesAreCutOnlyWithFix) {
  auto doc = Read("levels/L009.json");
  nlohmann::json shapes = doc["Shapes"];
  // The expected cut relies on exactly two pieces here: 2 plus the 3 added make 5, and the first
  // three kept are the original two and RedSingle, so the level can still be won.
  ASSERT_EQ(shapes.size(), 2u);
  doc["Shapes"] = {shapes[0], shapes[1], "pieces/RedSingle", "pieces/BlackSingle", "pieces/GreenBar2"};
  Write("levels/L009.json", doc);

  ToolRun plain = RunTool({"check", Dir()});
  EXPECT_EQ(plain.status, 1);
  EXPECT_NE(plain.err.find("L009.json: Max array length is 3!"), std::string::npos) << plain.err;
  EXPECT_EQ(Read("levels/L009.json")["Shapes"].size(), 5u) << "without --fix nothing is written";
  // Status 1, not 2: the argument is a level document, but one that is refused.
  EXPECT_EQ(RunTool({"solve", File("levels/L009.json").string()}).status, 1);

  ToolRun fixed = RunTool({"check", Dir(), "--fix"});
  // A fault that --fix repairs is still reported, but no longer counts against the exit status.
  EXPECT_EQ(fixed.status, 0) << fixed.err;
  EXPECT_NE(fixed.err.find("Max array length is 3!"), std::string::npos);
  nlohmann::json written = Read("levels/L009.json");
  EXPECT_EQ(written["Shapes"], nlohmann::json({shapes[0], shapes[1], "pieces/RedSingle"}));
  // Putting the five pieces back leaves the comparison to cover every other field.
  written["Shapes"] = doc["Shapes"];
  EXPECT_EQ(written, doc) << "nothing but the pieces changes";
  // Parsed JSON says nothing of layout, so the text itself is read. Write() had broken the line
  // after the bracket, so a piece on the same line shows the tool's own formatting.
  std::ifstream text(File("levels/L009.json"));
  std::string firstLines;
  std::getline(text, firstLines);
  std::string second;
  std::getline(text, second);
  EXPECT_EQ(second.rfind("  \"Shapes\": [\"", 0), 0u)
      << "fields keep their order, the pieces stay on a line: " << second;

  ToolRun again = RunTool({"check", Dir()});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.err.find("Max array length"), std::string::npos);
}

}  // namespace
}  // namespace vt::model
