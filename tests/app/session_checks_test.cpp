// The data checks a session can leave for later (the browser's start): the scene loads without them, and
// running them, one document at a time, finds every fault the start would have stopped on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "platform/core/DataError.h"
#include "run_program.h"

namespace vt::test {
namespace {

namespace fs = std::filesystem;

// Runs sessions on a temporary folder and compares two ways of checking the data documents: all
// while the session is constructed, or later through CheckNextDocument. A broken document must
// give the same DataError message either way, while a fault in the level the scene reads stops
// construction even with the checks put off. HeadlessIn only names the data and save folders, so a
// test has to copy or link the data into place before it constructs a session.
Options HeadlessIn(const fs::path& dir) {
  Options options;
  options.headless = true;
  options.dataDir = (dir / "data").string();
  options.saveDir = (dir / "save").string();
  return options;
}

// Runs the checks left until they are through (the count of documents checked) or one throws.
int CheckAll(GameSession& session) {
  // The call that returns false is counted too: true, true, false gives 3.
  int checked = 1;
  while (session.CheckNextDocument()) ++checked;
  return checked;
}

TEST(LaterChecks, FindEveryFaultTheStartWouldHaveStoppedOn) {
  struct Case {
    const char* title;
    std::string file, text;
  };
  const Case cases[] = {
      {"material no template uses", "materials/Unused.json", R"({"kind": "paper"})"},
      {"template no scene builds", "templates/Unused.json",
       R"({"name": "Unused", "components": [{"type": "NoSuchComponent"}]})"},
      {"mesh of an unknown kind", "meshes/brick_candy.json", R"({"shape": "teapot"})"},
      {"sprite of an unknown shape", "sprites/panel.json", R"({"shape": "blob", "size": [8, 8]})"},
      {"picture that is no PNG", "sprites/star.png", "not a picture"},
      {"input map that is no JSON (the scene's input turns off, the game does not stop for it)",
       "input/InputActions.json", "{\"maps\": ["},
  };
  for (const Case& c : cases) {
    fs::path dir = TempDir("later-checks");
    // Each case starts from a fresh copy, so only one document is broken at a time and the shipped
    // data is never written to.
    fs::copy(VANTREL_DATA_DIR, dir / "data", fs::copy_options::recursive);
    std::ofstream(dir / "data" / c.file, std::ios::binary | std::ios::trunc) << c.text;

    // Stays empty if the constructor accepts the data, and the search for the file name below then
    // fails.
    std::string atLoad;
    try {
      GameSession session(HeadlessIn(dir));
    } catch (const DataError& e) {
      atLoad = e.what();
    }
    EXPECT_NE(atLoad.find(c.file), std::string::npos) << c.title << ": the start stops on it: " << atLoad;

    // Constructed outside a try block: with the checks put off, a throw here is itself a failure
    // of the test.
    GameSession later(HeadlessIn(dir), GameSession::Shown::Now, nullptr, GameSession::Checks::Later);
    later.Step();  // the game plays meanwhile
    try {
      CheckAll(later);
      ADD_FAILURE() << c.title << ": the later checks pass over it";
    } catch (const DataError& e) {
      EXPECT_EQ(std::string(e.what()), atLoad) << c.title << ": the same fault, said the same way";
    }
    fs::remove_all(dir);
  }
}

TEST(LaterChecks, AFaultInWhatTheSceneReadsStillStopsTheLoad) {
  fs::path dir = TempDir("later-checks-scene");
  fs::copy(VANTREL_DATA_DIR, dir / "data", fs::copy_options::recursive);
  // 1e999 is well-formed JSON but beyond the range of a double.
  std::ofstream(dir / "data/levels/L001.json", std::ios::binary | std::ios::trunc)
      << R"({"ThreeStars": 1e999, "TwoStars": 2, "Shapes": ["pieces/RedSingle"]})";
  EXPECT_THROW(GameSession(HeadlessIn(dir), GameSession::Shown::Now, nullptr, GameSession::Checks::Later),
               DataError);
  fs::remove_all(dir);
}

TEST(LaterChecks, TheShippedDataPassesThemAllAndPlayGoesOn) {
  fs::path dir = TempDir("later-checks-shipped");
  // The data is only read here, so a link will do; remove_all deletes the link, not the folder it
  // points to.
  fs::create_directory_symlink(VANTREL_DATA_DIR, dir / "data");
  GameSession later(HeadlessIn(dir), GameSession::Shown::Now, nullptr, GameSession::Checks::Later);
  int documents = 0;
  for (const std::string folder : {"materials", "templates", "meshes", "sprites"})
    for (auto& entry : fs::recursive_directory_iterator(dir / "data" / folder))
      documents += entry.path().extension() == ".json" || entry.path().extension() == ".png";
  // A lower bound, since documents outside these four folders, such as the input map, are checked
  // as well.
  EXPECT_GE(CheckAll(later), documents) << "every document is a check of its own";
  EXPECT_FALSE(later.CheckNextDocument()) << "once through, nothing is left";
  for (int i = 0; i < 30; ++i) later.Step();
  // Exactly 30: neither loading nor the checks count as frames.
  EXPECT_EQ(later.Frame(), 30);

  GameSession atLoad(HeadlessIn(dir));
  EXPECT_FALSE(atLoad.CheckNextDocument()) << "a session checked at load leaves nothing for later";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vt::test
