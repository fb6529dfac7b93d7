// The built-in player, run as the real program: it wins the whole level list and the first repeats
// with three stars each in the fewest placements, leaves the save's counter at the number of wins,
// and says where it got stuck when a level cannot be won.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "flow/Encryptor.h"
#include "flow/PlayerProgress.h"
#include "levels/LevelAudit.h"
#include "run_program.h"

namespace vt::test {
namespace {
namespace fs = std::filesystem;

// A missing or malformed file makes parse throw, which fails the calling test at once instead of
// handing on an empty document.
nlohmann::json ReadJson(const fs::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

// Undoes the two steps of the save format, Base64 first and JSON second. A decoding failure is
// reported as a non-fatal expectation, so the caller still gets a record and goes on.
PlayerProgress ReadSave(const fs::path& saveDir) {
  std::ifstream in(saveDir / "VantrelData", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  PlayerProgress record;
  EXPECT_TRUE(PlayerProgress::FromJson(Encryptor::DecryptBase64(text.str()), record)) << text.str();
  return record;
}

TEST(Autoplay, WinsTheWholeListAndTheFirstRepeatsWithThreeStars) {
  const nlohmann::json list =
      ReadJson(fs::path(VANTREL_DATA_DIR) / "_Configuration/LevelsConfiguration.json");
  const int n = static_cast<int>(list["AllLevels"].size());
  const int repeatStart = list["LevelRepeatStartIndex"].get<int>();
  // Four wins beyond the list force the index to run past the end and back to the repeat start.
  const int count = n + 4;
  std::vector<size_t> shortest;
  {
    model::LevelAudit audit(VANTREL_DATA_DIR);
    audit.CheckAll(false);
    for (const model::LevelResult& l : audit.Levels()) {
      // Positions in shortest are read as level indexes further down, so this relies on the listed
      // levels arriving in play order. Levels with a negative playIndex must still be solvable,
      // but adding them would shift those positions.
      ASSERT_TRUE(l.solution) << l.name;
      if (l.playIndex >= 0) shortest.push_back(l.solution->size());
    }
  }
  ASSERT_EQ(static_cast<int>(shortest.size()), n);

  auto save = TempDir("autoplay-list");
  ProgramResult r =
      RunProgram({"--headless", "--autoplay", std::to_string(count), "--save-dir", save.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  auto lines = r.OutLines();
  ASSERT_EQ(static_cast<int>(lines.size()), count + 1) << r.out;
  const std::regex win(R"(win (\d+): counter (\d+), level (\d+), moves (\d+), stars (\d+))");
  for (int k = 0; k < count; ++k) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[k], m, win)) << lines[k];
    // With n = 10 and repeatStart = 4, win k = 10 gives 4 + 6 % 6 = 4 and k = 15 gives 4 + 11 % 6
    // = 9, so only levels 4 to 9 come round again.
    const int index = k < n ? k : repeatStart + (k - repeatStart) % (n - repeatStart);
    EXPECT_EQ(std::stoi(m[1]), k + 1);
    // The printed counter is the one the level was played at, hence one less than the win's
    // number.
    EXPECT_EQ(std::stoi(m[2]), k);
    EXPECT_EQ(std::stoi(m[3]), index) << lines[k];
    EXPECT_EQ(std::stoul(m[4]), shortest[index]) << lines[k] << ": the fewest placements";
    EXPECT_EQ(std::stoi(m[5]), 3) << lines[k];
  }
  ASSERT_EQ(lines.back().rfind("save: ", 0), 0u) << lines.back();
  EXPECT_EQ(nlohmann::json::parse(lines.back().substr(6))["Level"], count);
  EXPECT_EQ(ReadSave(save).Level, count);
  fs::remove_all(save);
}

TEST(Autoplay, StopsWithOneWhenItCannotFinish) {
  // Out of frames: told, and the save is still printed.
  auto save = TempDir("autoplay-short");
  ProgramResult r =
      RunProgram({"--headless", "--autoplay", "3", "--frames", "30", "--save-dir", save.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("ran out of frames after 0 wins"), std::string::npos) << r.err;
  EXPECT_EQ(r.OutLines().size(), 1u) << r.out;
  EXPECT_EQ(ReadSave(save).Level, 0);

  // A level no placement can win: told with its counter and index.
  auto data = TempDir("autoplay-data");
  fs::copy(VANTREL_DATA_DIR, data, fs::copy_options::recursive);
  // The edited level still passes the start's checks, so the run ends with status 1 from the
  // player and not with 2 for bad data.
  nlohmann::json level = ReadJson(data / "levels/L002.json");
  level["WinningPattern"]["rows"][0][0] = "bricks/Brick30";
  std::ofstream(data / "levels/L002.json") << level.dump(2);
  // Without this the second run would take up the save the first one left.
  fs::remove_all(save);
  r = RunProgram({"--headless", "--autoplay", "3", "--data", data.string(), "--save-dir", save.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("autoplay stuck at level counter 1 (level index 1)"), std::string::npos) << r.err;
  EXPECT_EQ(ReadSave(save).Level, 1);
  fs::remove_all(save);
  fs::remove_all(data);
}

TEST(Autoplay, ZeroLevelsOnlyPrintsTheSave) {
  auto save = TempDir("autoplay-zero");
  ProgramResult r = RunProgram({"--headless", "--autoplay", "0", "--save-dir", save.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.OutLines().size(), 1u) << r.out;
  EXPECT_EQ(nlohmann::json::parse(r.OutLines()[0].substr(6))["Level"], 0);
  fs::remove_all(save);
}

}  // namespace
}  // namespace vt::test
