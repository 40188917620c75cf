/*
 * Exercises ReplaceFile, WriteEmptyFile and CreateFileIfMissing on real files. GoogleTest builds
 * the fixture anew for every test, so SetUp derives the target and temporary paths from that
 * test's own folder object. A test prepares one of these paths, makes the call, then judges it by
 * the result and what is on disk.
 */
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/temp_folder.h"

namespace platform {
namespace {

class AtomicFileTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = folder_.Path();
    path_ = dir_ + "/TAVDOR.RNX";
    temp_ = dir_ + "/Tmp.Fil";
  }

  static void Write(const std::string& path, const std::string& bytes) {
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the call under test sees it.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
  }

  TempFolder folder_;
  std::string dir_, path_, temp_;
};

TEST_F(AtomicFileTest, ReplacesTheOldContentAndUsesUpTheTemporaryFile) {
  Write(path_, "old\r\n");
  ASSERT_TRUE(ReplaceFile(path_, temp_, "new\r\n"));
  EXPECT_EQ(Read(path_), "new\r\n");
  EXPECT_FALSE(Exists(temp_));
}

TEST_F(AtomicFileTest, CreatesAFileThatWasNotThere) {
  ASSERT_TRUE(ReplaceFile(path_, temp_, "first\r\n"));
  EXPECT_EQ(Read(path_), "first\r\n");
}

TEST_F(AtomicFileTest, KeepsThePermissionBitsOfTheOldFile) {
  Write(path_, "old");
  // chmod ignores the umask, so the old file has exactly 0640 whatever mode the stream created it
  // with.
  ASSERT_EQ(::chmod(path_.c_str(), 0640), 0);
  ASSERT_TRUE(ReplaceFile(path_, temp_, "new"));
  struct stat st;
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  // The mask drops the file type: a regular file's 0100640 becomes 0640.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A temporary file that cannot be written (here a folder stands in its place) leaves the old
// file as it was.
TEST_F(AtomicFileTest, AFailedWriteLeavesTheOldFileIntact) {
  Write(path_, "old\r\n");
  // Opening a folder for writing fails even for root, whom permission bits would not stop.
  ASSERT_EQ(::mkdir(temp_.c_str(), 0755), 0);
  EXPECT_FALSE(ReplaceFile(path_, temp_, "new\r\n"));
  EXPECT_EQ(Read(path_), "old\r\n");
}

// A rename that fails (the target is a non-empty folder) keeps the old entry and empties the
// temporary file.
TEST_F(AtomicFileTest, AFailedRenameLeavesTheTemporaryFileEmpty) {
  ASSERT_EQ(::mkdir(path_.c_str(), 0755), 0);
  Write(path_ + "/inside", "x");
  EXPECT_FALSE(ReplaceFile(path_, temp_, "new\r\n"));
  EXPECT_EQ(Read(path_ + "/inside"), "x");
  EXPECT_EQ(Read(temp_), "");
}

TEST_F(AtomicFileTest, WriteEmptyFileCutsAnExistingFileToNothing) {
  Write(temp_, "left over");
  ASSERT_TRUE(WriteEmptyFile(temp_));
  // Read also gives an empty string for a missing file, so presence is checked separately.
  EXPECT_TRUE(Exists(temp_));
  EXPECT_EQ(Read(temp_), "");
  EXPECT_FALSE(WriteEmptyFile(dir_ + "/missing/Tmp.Fil"));
}

TEST_F(AtomicFileTest, CreateFileIfMissingNeverTouchesAnExistingFile) {
  CreateFileIfMissing(path_);
  EXPECT_TRUE(Exists(path_));
  EXPECT_EQ(Read(path_), "");
  // With content in place, a second call that truncated would show.
  Write(path_, "kept\r\n");
  CreateFileIfMissing(path_);
  EXPECT_EQ(Read(path_), "kept\r\n");
}

}  // namespace
}  // namespace platform
