// The preference store: kinds of values, surviving a restart, and a damaged file kept aside.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/Storage.h"
#include "resources_fixture.h"

namespace vt::restest {
namespace {

// The store is static and shared by all tests. Reloading after the folder is set drops the values
// an earlier test left in memory.
struct PrefsTest : ::testing::Test {
  TempFolder root;
  void SetUp() override {
    Storage::SetPersistentDataPath(root.Path());
    Prefs::Reload();
  }
};

TEST_F(PrefsTest, ValuesSurviveASaveAndReload) {
  EXPECT_FALSE(Prefs::HasKey("Level"));
  EXPECT_EQ(Prefs::GetInt("Level", 7), 7);
  Prefs::SetInt("Level", 12);
  Prefs::SetFloat("Volume", 0.1f);
  Prefs::SetString("Name", "Mia \"M\" \u00e9");
  Prefs::SetInt("Gone", 1);
  Prefs::DeleteKey("Gone");
  ASSERT_TRUE(Prefs::Save());
  // This comes after the save, so the reload must lose it, while the deletion of Gone came before
  // and must last.
  Prefs::SetInt("Unsaved", 1);

  Prefs::Reload();
  EXPECT_EQ(Prefs::GetInt("Level"), 12);
  // Exact equality is meant: the short text 0.1 has to read back as the very same float.
  EXPECT_EQ(Prefs::GetFloat("Volume"), 0.1f);
  EXPECT_EQ(Prefs::GetString("Name"), "Mia \"M\" \u00e9");
  EXPECT_FALSE(Prefs::HasKey("Gone"));
  EXPECT_FALSE(Prefs::HasKey("Unsaved")) << "changes live in memory until saved";
  EXPECT_NE(root.Read("prefs.json").find("0.1"), std::string::npos) << root.Read("prefs.json");
  // Written as a double, 0.1f would begin with 0.100000001, which the search for 0.1 alone would
  // let through.
  EXPECT_EQ(root.Read("prefs.json").find("0.100000"), std::string::npos) << "floats keep their short text";

  Prefs::DeleteAll();
  // Without this save the old file would bring Level back on the reload.
  ASSERT_TRUE(Prefs::Save());
  Prefs::Reload();
  EXPECT_FALSE(Prefs::HasKey("Level"));
}

// Values are not converted between kinds: the text "3" is not parsed and 2.5 is not cut to 2. The
// one exception is a whole number read as a float.
TEST_F(PrefsTest, AKeyOfAnotherKindReadsAsTheFallback) {
  Prefs::SetString("s", "3");
  Prefs::SetFloat("f", 2.5f);
  Prefs::SetInt("i", 4);
  EXPECT_EQ(Prefs::GetInt("s", -1), -1);
  EXPECT_EQ(Prefs::GetInt("f", -1), -1);
  EXPECT_EQ(Prefs::GetString("i", "none"), "none");
  EXPECT_EQ(Prefs::GetFloat("s", -1), -1);
  EXPECT_EQ(Prefs::GetFloat("i"), 4.0f) << "a whole number reads as a float";
}

TEST_F(PrefsTest, EachFolderHasItsOwnPreferences) {
  Prefs::SetInt("Level", 3);
  ASSERT_TRUE(Prefs::Save());
  TempFolder other;
  Storage::SetPersistentDataPath(other.Path());
  // Reload is not called after the folder changes; the store has to notice the new path by itself,
  // here and on the way back.
  EXPECT_FALSE(Prefs::HasKey("Level"));
  Storage::SetPersistentDataPath(root.Path());
  EXPECT_EQ(Prefs::GetInt("Level"), 3);
}

class DamagedPrefs : public PrefsTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(DamagedPrefs, IsKeptAsideAndTheStoreStartsEmpty) {
  root.Write("prefs.json", GetParam());
  Prefs::Reload();
  // The capture starts after Reload and still sees the warning, so the file is not read until the
  // first access below.
  LogCapture log;
  EXPECT_EQ(Prefs::GetInt("Level", -1), -1);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  ASSERT_EQ(root.Files(), (std::vector<std::string>{"prefs.json.damaged"}));
  EXPECT_EQ(root.Read("prefs.json.damaged"), GetParam()) << "the damaged file is kept as it was";
  Prefs::SetInt("Level", 2);
  ASSERT_TRUE(Prefs::Save());
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetInt("Level"), 2);
  // The count is still one, so the newly saved file was read without a further warning.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

// The cases include an object that is cut off, valid JSON that is not an object, a value of a kind
// the store does not hold, and bytes that are no JSON.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedPrefs,
                         ::testing::Values(std::string("{\"Level\": 3,"), std::string("[1, 2]"),
                                           std::string("{\"Level\": [3]}"), std::string("\x01\xff garbage"),
                                           std::string("")));

}  // namespace
}  // namespace vt::restest
