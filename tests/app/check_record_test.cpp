// The record of checked data contents: a start over bytes that passed every check skips the checks
// and reads each document when first asked for; any other bytes, or a damaged record, are checked in full.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/CheckRecord.h"
#include "app/GameSession.h"
#include "flow/ConfigurationStore.h"
#include "flow/LevelsConfiguration.h"
#include "platform/core/DataError.h"
#include "platform/resources/Resources.h"
#include "run_program.h"

namespace vt::test {
namespace {
namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so callers that need content have to
// check for it.
std::string FileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole file but makes no folders; the parent has to exist already. The temporary
// stream closes at the end of the statement, so the bytes are on disk for the next read.
void SetFileText(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

TEST(CheckRecord, HoldsWhatWasAddedByThisProgramAndForgetsTheOldestBeyondItsSize) {
  fs::path dir = TempDir("check-record");
  const fs::path file = dir / "cache" / "checked-data";  // its folder is made on the first write
  ASSERT_FALSE(ProgramBuildId().empty()) << "the program is linked with a build identity";

  CheckRecord record(file.string());
  ASSERT_TRUE(record.Usable());
  EXPECT_FALSE(record.Holds(7));
  record.Add(7);
  EXPECT_TRUE(record.Holds(7));
  // A second object over the same file knows nothing of the first one's memory, so a hit here has
  // to come from disk.
  EXPECT_TRUE(CheckRecord(file.string()).Holds(7)) << "kept for the next start";
  EXPECT_FALSE(record.Holds(8));

  // Together with 7 this makes kMaxEntries + 1 entries, so exactly one has to go. Digest 100 is
  // the next oldest, and its survival shows that no more than one was dropped.
  for (uint64_t d = 100; d < 100 + CheckRecord::kMaxEntries; ++d) record.Add(d);
  EXPECT_FALSE(record.Holds(7)) << "the oldest goes";
  EXPECT_TRUE(record.Holds(100)) << "the newest stay";
  EXPECT_TRUE(record.Holds(100 + CheckRecord::kMaxEntries - 1));

  // Another build may check differently: an entry of another program is not this one's.
  std::string otherProgram = FileText(file);
  // Each pass changes the first character of a line and jumps past the next newline. The loop
  // relies on the file ending in a newline: the last find then hits the final byte and + 1 equals
  // size(). Without it, npos + 1 would wrap to 0 and the loop would start over.
  for (size_t at = 0; at < otherProgram.size(); at = otherProgram.find('\n', at) + 1)
    otherProgram[at] = otherProgram[at] == 'a' ? 'b' : 'a';  // the first digit of each build identity
  SetFileText(file, otherProgram);
  EXPECT_FALSE(CheckRecord(file.string()).Holds(100));
  fs::remove_all(dir);
}

TEST(CheckRecord, ADamagedOrMissingRecordHoldsNothingAndIsWrittenAfresh) {
  fs::path dir = TempDir("check-record-damaged");
  const fs::path file = dir / "checked-data";
  CheckRecord record(file.string());
  record.Add(42);
  // The file with the single entry 42 serves both as the source of the damaged variants and as the
  // exact text expected after each rewrite.
  const std::string good = FileText(file);

  // Four kinds of damage: foreign bytes, an entry cut in the middle, zero bytes of the right
  // length, and an empty file.
  for (const std::string& damage : {std::string("\x01\xff garbage\n"), good.substr(0, good.size() / 2),
                                    std::string(good.size(), '\0'), std::string()}) {
    SetFileText(file, damage);
    // The very object that added 42 now has to deny it, so Holds must go by the file's present
    // content and not by what it remembers.
    EXPECT_FALSE(record.Holds(42)) << "damaged: " << damage.size() << " bytes";
    record.Add(42);
    EXPECT_TRUE(record.Holds(42));
    EXPECT_EQ(FileText(file), good) << "only whole entries are kept";
  }
  fs::remove(file);
  EXPECT_FALSE(record.Holds(42));

  // An empty path means no record at all: Add has no effect and Holds stays false, so every start
  // would check in full.
  CheckRecord none("");
  EXPECT_FALSE(none.Usable());
  none.Add(42);
  EXPECT_FALSE(none.Holds(42));
  fs::remove_all(dir);
}

TEST(CheckRecord, ADigestChangesWithAnyByteOrNameOfTheDataFolder) {
  fs::path dir = TempDir("check-digest");
  const fs::path data = dir / "data";
  fs::create_directories(data / "levels");
  SetFileText(data / "levels" / "A.json", R"({"n": 1})");
  SetFileText(data / "sounds.wav", "RIFF");
  // A new Resources for each call keeps anything held by an earlier one from answering for the
  // changed folder.
  auto digest = [&] { return Resources(data.string()).DigestFolder(); };
  const auto first = digest();
  ASSERT_TRUE(first);
  EXPECT_EQ(digest(), first) << "the same bytes, the same digest";

  // Each change is undone before the next, so every comparison with first differs in one respect
  // only.
  SetFileText(data / "levels" / "A.json", R"({"n": 2})");
  EXPECT_NE(digest(), first) << "a changed byte of a document";
  SetFileText(data / "levels" / "A.json", R"({"n": 1})");
  SetFileText(data / "sounds.wav", "RIFX");
  EXPECT_NE(digest(), first) << "a changed byte of any other file";
  SetFileText(data / "sounds.wav", "RIFF");
  // Both files have been rewritten by now, so an equal digest shows that it depends on content and
  // not on the time of writing. It also confirms the baseline before the renames.
  ASSERT_EQ(digest(), first);
  // The bytes stay the same here, so only the file's name can move the digest.
  fs::rename(data / "levels" / "A.json", data / "levels" / "B.json");
  EXPECT_NE(digest(), first) << "a renamed file";
  fs::rename(data / "levels" / "B.json", data / "levels" / "A.json");
  SetFileText(data / "levels" / "C.json", "{}");
  EXPECT_NE(digest(), first) << "an added file";
  fs::remove(data / "levels" / "C.json");

  fs::remove_all(dir);
}

// The shipped data in a folder of the test's own, and a record of its own.
class CheckedStart : public ::testing::Test {
 protected:
  // Data, save and record all live under one temporary folder, so the tests may break documents
  // freely, and the first start of each test finds nothing on record.
  void SetUp() override {
    dir_ = TempDir("checked-start");
    fs::copy(VANTREL_DATA_DIR, dir_ / "data", fs::copy_options::recursive);
    options_.headless = true;
    options_.dataDir = (dir_ / "data").string();
    options_.saveDir = (dir_ / "save").string();
    options_.checkRecordFile = (dir_ / "cache" / "checked-data").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // How many levels the start read: all of them when it checked everything.
  size_t LevelsReadAtStart() {
    // The session has to be alive while the shared store is counted; the return value is computed
    // before the session is destroyed.
    GameSession session(options_);
    return ConfigurationStore::Get().levels.size();
  }

  fs::path dir_;
  Options options_;
};

TEST_F(CheckedStart, BytesThatPassedAreNotCheckedAgainAndTheirLevelsAreReadWhenPlayed) {
  // The order matters: this first start puts the digest on record, and the later ones depend on it
  // to skip the checks.
  const size_t all = LevelsReadAtStart();
  ASSERT_GT(all, 10u) << "the first start reads and checks every level";
  EXPECT_LT(LevelsReadAtStart(), all) << "the second reads only what it plays";

  // This start skips the checks too, so the second level's document is still unread when it is
  // overwritten below.
  GameSession session(options_);
  LevelsConfiguration* levels = LevelsConfiguration::Instance();
  ASSERT_NE(levels, nullptr);
  const auto list =
      nlohmann::json::parse(FileText(dir_ / "data" / "_Configuration" / "LevelsConfiguration.json"));

  // A level edited under the running game is read as it is when played, and checked then.
  const std::string second = list["AllLevels"][1].get<std::string>();
  // Well-formed JSON with a value of the wrong type, so the refusal has to name the field and not
  // a line and column.
  SetFileText(dir_ / "data" / (second + ".json"), R"({"ThreeStars": "two"})");
  try {
    (void)levels->AllLevels[1].get();
    ADD_FAILURE() << "a broken level was played";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find(second + ".json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("/ThreeStars"), std::string::npos) << e.what();
  }

  // One failed read must not spoil the others: the last level is still read on demand and the
  // session still steps.
  const LevelSO* last = levels->AllLevels.back();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->name, list["AllLevels"].back().get<std::string>());
  EXPECT_GT(last->WinningPattern.FilledCount(), 0);
  for (int i = 0; i < 5; ++i) session.Step();
}

TEST_F(CheckedStart, ABrokenDocumentIsRefusedAfterAGoodStartAndTheRecordStaysUnchanged) {
  ASSERT_NO_THROW(LevelsReadAtStart());
  const std::string recorded = FileText(options_.checkRecordFile);
  ASSERT_FALSE(recorded.empty());

  // A screen no start builds: only the check reads it.
  const fs::path settings = dir_ / "data" / "templates" / "screens" / "Settings.json";
  const std::string good = FileText(settings);
  // Two bytes are cut so that the closing brace is lost even when a newline follows it.
  SetFileText(settings, good.substr(0, good.size() - 2));
  try {
    GameSession session(options_);
    ADD_FAILURE() << "a broken document started the game";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("Settings.json"), std::string::npos) << e.what();
  }
  // A digest added before the checks had finished would show up here and let the broken bytes pass
  // at the next start.
  EXPECT_EQ(FileText(options_.checkRecordFile), recorded) << "nothing recorded for broken bytes";

  SetFileText(settings, good);
  // Restoring the text restores the digest the first start recorded, so this start reads few
  // levels again.
  EXPECT_LT(LevelsReadAtStart(), 10u) << "the good bytes are still on record";
}

}  // namespace
}  // namespace vt::test
