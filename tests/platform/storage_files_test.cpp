// The persistent folder and whole-file writes that leave either the old or the new content.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/storage/Storage.h"
#include "resources_fixture.h"

namespace vt::restest {
namespace {

// Every test has a temporary folder of its own and starts with "save" inside it as the persistent
// folder. If that cannot be set, the ASSERT keeps the test body from running.
struct StorageTest : ::testing::Test {
  TempFolder root;
  void SetUp() override { ASSERT_TRUE(Storage::SetPersistentDataPath(root / "save")); }
};

TEST_F(StorageTest, PersistentFolderIsCreatedAndRelativePathsLiveInIt) {
  EXPECT_EQ(Storage::PersistentDataPath(), root / "save");
  EXPECT_TRUE(std::filesystem::is_directory(root / "save"));
  // Two missing levels, deep and er, are created on the way, and the relative name written below
  // goes into this newer folder and no longer into the first.
  ASSERT_TRUE(Storage::SetPersistentDataPath(root / "deep/er/save"));
  EXPECT_TRUE(std::filesystem::is_directory(root / "deep/er/save"));
  EXPECT_TRUE(Storage::WriteFileAtomic("game.sav", "x"));
  EXPECT_EQ(root.Read("deep/er/save/game.sav"), "x");
  EXPECT_TRUE(Storage::WriteFileAtomic(root / "elsewhere.txt", "y"))
      << "absolute paths are taken as they are";
  EXPECT_EQ(root.Read("elsewhere.txt"), "y");
}

TEST_F(StorageTest, ARelativeFolderIsTakenFromTheWorkingDirectoryOnce) {
  auto previous = std::filesystem::current_path();
  // The working directory belongs to the whole process, so it is put back before the checks. The
  // path must by then be absolute, or it would point somewhere else after the change.
  std::filesystem::current_path(root.Path());
  ASSERT_TRUE(Storage::SetPersistentDataPath("rel/save"));
  std::filesystem::current_path(previous);
  EXPECT_EQ(Storage::PersistentDataPath(), root / "rel/save");
  // The save file's path is built from the folder; it must not be nested in it again.
  ASSERT_TRUE(Storage::WriteFileAtomic(Storage::PersistentDataPath() + "/game.sav", "x"));
  EXPECT_EQ(root.Read("rel/save/game.sav"), "x");
  // A path nested in the folder again would show up in this list as a second or differently placed
  // file.
  EXPECT_EQ(root.Files(), (std::vector<std::string>{"rel/save/game.sav"}));
}

TEST_F(StorageTest, WritesReadsAndReplacesWholeFiles) {
  EXPECT_FALSE(Storage::ReadFile("game.sav").has_value());
  EXPECT_FALSE(Storage::Exists("game.sav"));
  // The length is given because a C string would end at the zero byte; the five bytes are a, zero,
  // b, line feed and c.
  std::string binary("a\0b\nc", 5);
  ASSERT_TRUE(Storage::WriteFileAtomic("game.sav", binary));
  EXPECT_EQ(Storage::ReadFile("game.sav"), binary);
  ASSERT_TRUE(Storage::WriteFileAtomic("game.sav", "short"));
  EXPECT_EQ(Storage::ReadFile("game.sav"), "short")
      << "the old content is replaced, not overwritten in place";
  ASSERT_TRUE(Storage::WriteFileAtomic("game.sav", ""));
  // An empty file reads as empty text, which is a different answer from the missing value a
  // nonexistent file gives at the top of this test.
  EXPECT_EQ(Storage::ReadFile("game.sav"), "");
  EXPECT_EQ(root.Files(), (std::vector<std::string>{"save/game.sav"})) << "no temporary file is left";
}

TEST_F(StorageTest, WhenTheRenameCannotHappenTheOldContentStaysAndNoTemporaryIsLeft) {
  // A folder in the target's place cannot be replaced by a file.
  root.Write("save/game.sav/old.txt", "old");
  EXPECT_FALSE(Storage::WriteFileAtomic("game.sav", "new"));
  // The full list shows both halves of the promise: the folder's content is untouched, and the
  // temporary file is gone after the failed rename.
  EXPECT_EQ(root.Files(), (std::vector<std::string>{"save/game.sav/old.txt"}));
  EXPECT_EQ(root.Read("save/game.sav/old.txt"), "old");
  EXPECT_FALSE(Storage::ReadFile("game.sav").has_value()) << "a folder is not read as a file";
}

// Only regular files up to the size limit are read; others are refused at once, with the reason.
TEST_F(StorageTest, ReadsOnlyRegularFilesWithinTheLimit) {
  std::filesystem::create_directories(root / "save");
  // Opening a FIFO that nobody writes to normally blocks, so a reader that did not look at the
  // kind of file first would hang here.
  ASSERT_EQ(::mkfifo((root / "save/pipe").c_str(), 0600), 0);
  root.Write("save/big", "");
  // One byte past the limit; the limit is 67108864 bytes, so the reason below has to name
  // 67108865.
  std::filesystem::resize_file(root / "save/big", Storage::kMaxFileBytes + 1);  // sparse: no disk used
  root.Write("save/limit", "");
  std::filesystem::resize_file(root / "save/limit", Storage::kMaxFileBytes);
  struct Case {
    std::string path, why;
  };
  // The reason is searched for a fragment, so its other wording may change. /dev/zero never comes
  // to an end, so it has to be refused by its kind and not by reading up to the limit.
  for (const Case& c :
       {Case{root / "save/pipe", "a FIFO"}, Case{"/dev/zero", "a device"}, Case{root / "save", "a folder"},
        Case{root / "save/big", "67108865 bytes"}, Case{root / "save/none", "No such file"}}) {
    std::string why;
    EXPECT_FALSE(Storage::ReadFile(c.path, &why).has_value()) << c.path;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.path << ": " << why;
  }
  // A file of exactly the limit is still read whole. A refusal would turn into empty text of size
  // 0 and fail the comparison.
  EXPECT_EQ(Storage::ReadFile("limit").value_or("").size(), Storage::kMaxFileBytes);
}

// A failed write says which step failed and why.
TEST_F(StorageTest, AFailedWriteSaysWhy) {
  // A regular file stands where the path below needs a folder, so the write fails at its very
  // first step.
  root.Write("file", "x");
  std::string why;
  EXPECT_FALSE(Storage::WriteFileAtomic(root / "file/game.sav", "new", &why));
  // The system's reason is "Not a directory" because the temporary file is to be created beside
  // its target, under "file". Here the whole message is compared, not a fragment.
  EXPECT_EQ(why, "cannot create a temporary file (Not a directory)");
}

TEST_F(StorageTest, RemovesAndRenames) {
  ASSERT_TRUE(Storage::WriteFileAtomic("a", "1"));
  ASSERT_TRUE(Storage::WriteFileAtomic("b", "2"));
  EXPECT_TRUE(Storage::Rename("a", "b"));
  EXPECT_FALSE(Storage::Exists("a"));
  EXPECT_EQ(Storage::ReadFile("b"), "1") << "renaming replaces the target";
  // The first rename used up "a", so there is no source any more and the call reports failure.
  EXPECT_FALSE(Storage::Rename("a", "c")) << "nothing to rename";
  EXPECT_TRUE(Storage::Remove("b"));
  EXPECT_FALSE(Storage::Exists("b"));
  EXPECT_TRUE(Storage::Remove("b")) << "removing what is not there leaves it not there";
}

}  // namespace
}  // namespace vt::restest
