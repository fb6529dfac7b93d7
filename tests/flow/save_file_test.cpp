// The save file: its exact bytes, the round trip, and damaged, empty and hostile files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "flow/Encryptor.h"
#include "flow/PlayerProgress.h"
#include "flow/PlayerProgressHelper.h"
#include "flow_fixture.h"
#include "platform/core/Log.h"
#include "platform/services/Trace.h"
#include "platform/storage/Storage.h"

namespace vt {
namespace {

using flowtest::SaveFolder;

// The eight keys of the first versions, byte for byte, then symbolsOn.
constexpr const char* kDefaultJson =
    R"({"Level":0,"tutorialDone":false,"ActualTheme":0,"musicOn":true,"sfxOn":true,"hapticOn":true,)"
    R"("appQuitTime":0.0,"finishedTutorials":0,"symbolsOn":true})";

TEST(Encryptor, Base64BothWays) {
  EXPECT_EQ(Encryptor::EncryptBase64("abc"), "YWJj");
  EXPECT_EQ(Encryptor::DecryptBase64("YWJj"), "abc");
  EXPECT_EQ(Encryptor::EncryptBase64(""), "");
  EXPECT_EQ(Encryptor::DecryptBase64(""), "");
  // Padding of one and two characters, and every byte value through the round trip.
  EXPECT_EQ(Encryptor::EncryptBase64("ab"), "YWI=");
  EXPECT_EQ(Encryptor::EncryptBase64("a"), "YQ==");
  EXPECT_EQ(Encryptor::DecryptBase64("YWI="), "ab");
  EXPECT_EQ(Encryptor::DecryptBase64("YQ=="), "a");
  // The 256 bytes include zero, so the text has to be handled by length and not as a terminated
  // string. As 256 is one more than a multiple of 3, the encoding also ends in two padding
  // characters.
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  EXPECT_EQ(Encryptor::DecryptBase64(Encryptor::EncryptBase64(bytes)), bytes);
  // The 24 bits split into the values 63, 63, 59 and 61, which are '/', '/', '7' and '9'. This
  // pins the standard alphabet, where the URL variant would use '_' for 63.
  EXPECT_EQ(Encryptor::EncryptBase64("\xff\xfe\xfd"), "//79");
}

TEST(Encryptor, NotBase64GivesEmptyText) {
  // Covers wrong lengths, padding in the wrong place and foreign characters. "YWJj!!!!" begins
  // with a valid group for "abc", yet the result is empty: a bad tail discards everything before
  // it.
  for (const char* bad : {"{\"Level\":3}", "YWJ", "YW=j", "Y===", "YWJj=", "????", "YWJj!!!!", "=YWJ"})
    EXPECT_EQ(Encryptor::DecryptBase64(bad), "") << bad;
  EXPECT_EQ(Encryptor::DecryptBase64("YW\nJj\r\n"), "abc");  // line breaks of a hand-copied file are skipped
}

TEST(PlayerProgress, DefaultRecordJsonHasTheNineKeysInOrder) {
  EXPECT_EQ(PlayerProgress().ToJson(), kDefaultJson);
}

TEST(PlayerProgress, SymbolsKeyIsReadWithItsDefaultAndAlwaysWritten) {
  // A record of a version before the symbols: the setting takes its default, and the record writes the
  // eight keys it had unchanged, with the ninth after them.
  const std::string old =
      R"({"Level":7,"tutorialDone":true,"ActualTheme":1,"musicOn":false,"sfxOn":true,"hapticOn":true,)"
      R"("appQuitTime":12.5,"finishedTutorials":2})";
  PlayerProgress p;
  ASSERT_TRUE(PlayerProgress::FromJson(old, p));
  EXPECT_EQ(p.symbolsOn, PlayerProgress().symbolsOn);
  EXPECT_EQ(p.ToJson(), old.substr(0, old.size() - 1) + R"(,"symbolsOn":true})");
  for (bool on : {false, true}) {
    p.symbolsOn = on;
    PlayerProgress back;
    ASSERT_TRUE(PlayerProgress::FromJson(p.ToJson(), back));
    EXPECT_EQ(back.symbolsOn, on);
  }
  ASSERT_TRUE(PlayerProgress::FromJson(R"({"symbolsOn":"no"})", p));  // the wrong kind keeps the default
  EXPECT_EQ(p.symbolsOn, PlayerProgress().symbolsOn);
}

TEST(PlayerProgress, QuitTimeKeepsEveryDigit) {
  // The last two values are the smallest positive and the largest finite double, so the printed
  // number must survive at both ends of the range.
  for (double minutes : {1.0e9 + 0.123456789012, 360.0, 1062345678.9876543, 5e-324, 1.7976931348623157e308}) {
    PlayerProgress p;
    p.appQuitTime = minutes;
    PlayerProgress back;
    ASSERT_TRUE(PlayerProgress::FromJson(p.ToJson(), back));
    EXPECT_EQ(back.appQuitTime, minutes) << p.ToJson();
  }
}

TEST(PlayerProgress, FillDataTurnsMinutesIntoADateTime) {
  PlayerProgress p;
  p.appQuitTime = 360;  // 06:00 on the first day
  p.FillData();
  EXPECT_EQ(p.appQuitDateTime.ToString(), "0001-01-01 06:00:00");
  p.appQuitTime = -5;  // outside the range: the nearest valid date-time
  p.FillData();
  EXPECT_EQ(p.appQuitDateTime.ticks, 0);
  // Far beyond what a 64-bit tick count can hold. Converting such a double to an integer is
  // undefined in C++, so the limit has to apply before the conversion.
  p.appQuitTime = 1e300;
  p.FillData();
  EXPECT_EQ(p.appQuitDateTime.ticks, DateTime::kMaxTicks);
  EXPECT_EQ(p.appQuitDateTime.ToString(), "9999-12-31 23:59:59");
  // A present-day time is about 1.06e9 minutes.
  double now = DateTime::Now().TotalMinutes();
  // The two bounds lie roughly in the years 1997 and 2282, wide enough not to depend on when the
  // test runs.
  EXPECT_GT(now, 1.05e9);
  EXPECT_LT(now, 1.2e9);
  // Divided by about 525,949 minutes a year this is some 2024.9 years from the start of year 1,
  // which falls in 2025.
  DateTime day = DateTime::FromMinutes(1'065'000'000.0);
  EXPECT_EQ(day.ToString().substr(0, 4), "2025");
}

TEST(SaveFile, FirstReadWritesTheDefaultRecordAsBase64) {
  SaveFolder save;
  Trace::Capture trace;
  PlayerProgress p = PlayerProgressHelper::ReadPlayerProgress();
  EXPECT_EQ(p, PlayerProgress());
  EXPECT_EQ(PlayerProgressHelper::SaveFilePath(), save.Path() + "/VantrelData");
  EXPECT_EQ(save.Read("VantrelData"), Encryptor::EncryptBase64(kDefaultJson));
  EXPECT_EQ(save.Files(), std::vector<std::string>{"VantrelData"});  // no temporary file is left
  auto saves = trace.OfKind("save");
  // Reading a missing file saves exactly once, and the trace carries the plain JSON rather than
  // the base64 text.
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0]["json"], kDefaultJson);
}

TEST(SaveFile, SaveThenReadGivesEveryFieldBack) {
  SaveFolder save;
  PlayerProgress p;
  p.Level = 41;
  p.tutorialDone = true;
  p.ActualTheme = 2;
  p.musicOn = false;
  p.sfxOn = false;
  p.hapticOn = false;
  p.appQuitTime = 1062345678.123456789;
  p.finishedTutorials = 3;
  p.symbolsOn = false;
  PlayerProgressHelper::SavePlayerProgress(&p);
  const std::string bytes = save.Read("VantrelData");
  EXPECT_EQ(
      Encryptor::DecryptBase64(bytes),
      R"({"Level":41,"tutorialDone":true,"ActualTheme":2,"musicOn":false,"sfxOn":false,"hapticOn":false,)"
      R"("appQuitTime":1062345678.1234568,"finishedTutorials":3,"symbolsOn":false})");
  EXPECT_EQ(bytes.find_first_of("\r\n "), std::string::npos);
  PlayerProgress back = PlayerProgressHelper::ReadPlayerProgress();
  back.appQuitDateTime = p.appQuitDateTime;  // recomputed by FillData, not stored
  EXPECT_EQ(back, p);
  EXPECT_EQ(save.Read("VantrelData"), bytes);  // reading a good file writes nothing
}

TEST(SaveFile, SavingNoneLeavesTheFileAlone) {
  SaveFolder save;
  save.Write("VantrelData", "untouched");
  Trace::Capture trace;
  PlayerProgressHelper::SavePlayerProgress(nullptr);
  EXPECT_EQ(save.Read("VantrelData"), "untouched");
  EXPECT_TRUE(trace.OfKind("save").empty());
}

// Files that cannot be read as a record: a default record replaces them and the old content is kept
// aside under another name.
struct DamagedCase {
  const char* name;
  // A std::string because several cases are built at run time by Encryptor.
  std::string content;
};

class DamagedSaveFile : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedSaveFile, StartsFreshAndKeepsTheDamagedFile) {
  SaveFolder save;
  save.Write("VantrelData", GetParam().content);
  LogCapture log;
  PlayerProgress p = PlayerProgressHelper::ReadPlayerProgress();
  EXPECT_EQ(p, PlayerProgress());
  EXPECT_EQ(save.Read("VantrelData"), Encryptor::EncryptBase64(kDefaultJson));
  std::vector<std::string> files = save.Files();
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0], "VantrelData");
  EXPECT_EQ(files[1].rfind("VantrelData.damaged-", 0), 0u) << files[1];
  EXPECT_EQ(save.Read(files[1]), GetParam().content);
  // Said as an error (the session prints those), naming the file and where it went.
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_NE(log.Entries()[0].text.find(files[1]), std::string::npos) << log.Entries()[0].text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedSaveFile,
    ::testing::Values(DamagedCase{"PlainJson", R"({"Level":7})"},
                      DamagedCase{"Garbage", "\x01\x02\xff not a save"},
                      DamagedCase{"Base64OfAList", Encryptor::EncryptBase64("[1,2,3]")},
                      DamagedCase{"Base64OfANumber", Encryptor::EncryptBase64("12")},
                      DamagedCase{"Base64OfNull", Encryptor::EncryptBase64("null")},
                      DamagedCase{"Base64OfBrokenJson", Encryptor::EncryptBase64(R"({"Level":3,)")},
                      DamagedCase{"Base64OfBadUtf8", Encryptor::EncryptBase64("{\"Level\":\"\xc3\x28\"}")},
                      DamagedCase{"TruncatedBase64", Encryptor::EncryptBase64(kDefaultJson).substr(0, 21)}),
    [](const auto& test) { return std::string(test.param.name); });

// White space alone counts as empty, so there is no content worth setting aside, unlike the
// damaged files above.
TEST(SaveFile, AnEmptyFileIsReplacedWithoutKeepingIt) {
  for (const char* empty : {"", "\n", "   "}) {
    SaveFolder save;
    save.Write("VantrelData", empty);
    EXPECT_EQ(PlayerProgressHelper::ReadPlayerProgress(), PlayerProgress());
    EXPECT_EQ(save.Files(), std::vector<std::string>{"VantrelData"});
    EXPECT_EQ(save.Read("VantrelData"), Encryptor::EncryptBase64(kDefaultJson));
  }
}

// Records that are JSON objects but not as written: each key stands on its own.
struct LenientCase {
  const char* name;
  const char* json;
  int level, theme;
  bool music;
  double quit;
  int tutorials;
};

class LenientRecord : public ::testing::TestWithParam<LenientCase> {};

TEST_P(LenientRecord, ReadsWhatItCanAndDefaultsTheRest) {
  SaveFolder save;
  save.Write("VantrelData", Encryptor::EncryptBase64(GetParam().json));
  PlayerProgress p = PlayerProgressHelper::ReadPlayerProgress();
  EXPECT_EQ(p.Level, GetParam().level);
  EXPECT_EQ(p.ActualTheme, GetParam().theme);
  EXPECT_EQ(p.musicOn, GetParam().music);
  EXPECT_EQ(p.appQuitTime, GetParam().quit);
  EXPECT_EQ(p.finishedTutorials, GetParam().tutorials);
  // A single file means the record was accepted as it is, without being set aside as damaged.
  EXPECT_EQ(save.Files(), std::vector<std::string>{"VantrelData"});
}

INSTANTIATE_TEST_SUITE_P(
    Table, LenientRecord,
    ::testing::Values(
        LenientCase{"EmptyObject", "{}", 0, 0, true, 0, 0},
        LenientCase{"MissingKeys", R"({"Level":12})", 12, 0, true, 0, 0},
        LenientCase{"UnknownKeysIgnored", R"({"Level":2,"coins":900,"x":{"y":[1]}})", 2, 0, true, 0, 0},
        LenientCase{"KeysInAnyOrder", R"({"finishedTutorials":2,"musicOn":false,"Level":5})", 5, 0, false, 0,
                    2},
        LenientCase{"WrongTypes", R"({"Level":"7","ActualTheme":1.5,"musicOn":1,"appQuitTime":"now"})", 0, 0,
                    true, 0, 0},
        LenientCase{"NegativeLevel", R"({"Level":-4,"ActualTheme":1})", 0, 1, true, 0, 0},
        LenientCase{"LevelBeyondInt", R"({"Level":4294967296,"ActualTheme":99999999999})", 0, 0, true, 0, 0},
        LenientCase{"WholeQuitTime", R"({"appQuitTime":1060000000})", 0, 0, true, 1060000000.0, 0},
        LenientCase{"NegativeQuitTime", R"({"appQuitTime":-1e20})", 0, 0, true, -1e20, 0}),
    [](const auto& test) { return std::string(test.param.name); });

// A failed save is said once as an error with the file and the reason, and said again only when it
// fails anew after a save that worked or fails for another reason; no temporary file is left behind.
TEST(SaveFile, AFailedWriteIsSaidOnceAndLeavesNoTemporaryFile) {
  SaveFolder save;
  PlayerProgress record;
  record.Level = 3;
  PlayerProgressHelper::SavePlayerProgress(&record);
  LogCapture log;
  auto saveAndCountErrors = [&] {
    log.Clear();
    PlayerProgressHelper::SavePlayerProgress(&record);
    return log.Count(LogLevel::Error);
  };
  auto folderInTheWay = [&] {  // the rename of the temporary file fails
    std::filesystem::remove_all(save / "VantrelData");
    std::filesystem::create_directories(save / "VantrelData");
  };
  folderInTheWay();
  ASSERT_EQ(saveAndCountErrors(), 1);
  EXPECT_NE(log.Entries()[0].text.find(save / "VantrelData"), std::string::npos) << log.Entries()[0].text;
  EXPECT_NE(log.Entries()[0].text.find("cannot replace the file (Is a directory)"), std::string::npos)
      << log.Entries()[0].text;
  EXPECT_EQ(save.Files(), std::vector<std::string>{"VantrelData"});  // no temporary file left behind
  EXPECT_EQ(saveAndCountErrors(), 0) << "the same failure is not said at every save";

  std::filesystem::remove_all(save / "VantrelData");
  EXPECT_EQ(saveAndCountErrors(), 0);  // recovered
  folderInTheWay();
  EXPECT_EQ(saveAndCountErrors(), 1) << "a new failure after a save that worked is said again";

  // Another reason: the save folder is itself a file.
  std::filesystem::remove_all(save / "VantrelData");
  std::ofstream(save / "blocker") << "x";
  Storage::SetPersistentDataPath(save / "blocker");
  EXPECT_EQ(saveAndCountErrors(), 1);
  EXPECT_NE(log.Entries()[0].text.find("Not a directory"), std::string::npos) << log.Entries()[0].text;
  Storage::SetPersistentDataPath(save.Path());
}

// Temporary files a killed save left are removed at start; nothing else in the folder is touched.
TEST(SaveFile, StaleTemporaryFilesAreRemovedAtStart) {
  SaveFolder save;
  PlayerProgress record;
  record.Level = 5;
  PlayerProgressHelper::SavePlayerProgress(&record);
  for (const char* name : {"VantrelData.tmp-a1B2c3", "VantrelData.tmp-ZZZZZZ", "VantrelData.tmp-000000"})
    save.Write(name, "half a sav");
  const std::vector<std::string> kept = {"VantrelData.tmp-abc",   "VantrelData.tmp-abcdefg",
                                         "Other.tmp-a1B2c3",      "VantrelData.tmp-a.b-c",
                                         "VantrelData.damaged-x", "notes.txt"};
  for (const std::string& name : kept) save.Write(name, "keep me");
  std::filesystem::create_directories(save / "VantrelData.tmp-dir123");
  EXPECT_EQ(PlayerProgressHelper::ReadPlayerProgress().Level, 5);
  std::vector<std::string> expected = kept;
  expected.push_back("VantrelData");
  expected.push_back("VantrelData.tmp-dir123");
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> files = save.Files();
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, expected);
}

}  // namespace
}  // namespace vt
