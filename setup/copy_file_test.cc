/*
 * Copies a small file between two folders and checks the result, the content and whether a message
 * box appeared. Paths are given in DOS spelling and in other letter cases, because the copy must
 * find existing entries regardless of case. A queued key is used where a box is expected;
 * elsewhere the script is empty.
 */
#include "setup/copy_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/temp_folder.h"
#include "setup/scripted_input.h"

namespace {

namespace fs = std::filesystem;

class CopyFileTest : public ::testing::Test {
 protected:
  TempFolder folder;
  SetupRig rig;
  // Bytes of every value, and not a whole number of 4096-byte blocks.
  std::string content = [] {
    std::string bytes;
    // 31 is odd, so i * 31 % 256 takes all 256 values in every run of 256 bytes. The length,
    // 12365, is three full blocks and 77 bytes.
    for (int i = 0; i < 3 * 4096 + 77; ++i) bytes.push_back(static_cast<char>(i * 31 % 256));
    return bytes;
  }();

  void SetUp() override {
    fs::create_directory(folder / "from");
    fs::create_directory(folder / "to");
    TempFolder::Write(folder / "from/Ansi.Emu", content);
  }
};

TEST_F(CopyFileTest, TheDestinationForms) {
  struct Case {
    const char* destination;
    const char* result;
  } cases[] = {
      {"to/", "to/ANSI.EMU"},    // a folder ending in a separator
      {"to\\", "to/ANSI.EMU"},   // in DOS spelling
      {"TO", "to/ANSI.EMU"},     // an existing folder without one, in another letter case
      {"to/copy.bin", nullptr},  // a file that does not exist yet: nothing is found
  };
  for (const Case& c : cases) {
    // Emptied for each case, so that a file copied by the case before cannot pass for this one's
    // result.
    fs::remove_all(folder / "to");
    fs::create_directory(folder / "to");
    const bool ok = CopyFile(rig.toolkit, "from/ANSI.EMU", c.destination);
    EXPECT_EQ(ok, c.result != nullptr) << c.destination;
    if (c.result) {
      EXPECT_EQ(TempFolder::Read(folder / c.result), content) << c.destination;
    }
  }
  EXPECT_TRUE(rig.input.Done());
}

TEST_F(CopyFileTest, AnExistingFileIsReplacedWhole) {
  // Longer than the 12365 bytes copied over it, so any old content left at the end would show in
  // the comparison.
  TempFolder::Write(folder / "to/old.emu", std::string(50000, 'x'));
  EXPECT_TRUE(CopyFile(rig.toolkit, "from/ansi.emu", "to/old.emu"));
  EXPECT_EQ(TempFolder::Read(folder / "to/old.emu"), content);
  // An entry in the target that differs only in letter case is the one replaced.
  TempFolder::Write(folder / "to/ansi.emu", "short");
  EXPECT_TRUE(CopyFile(rig.toolkit, "from/ANSI.EMU", "to/"));
  EXPECT_EQ(TempFolder::Read(folder / "to/ansi.emu"), content);
  EXPECT_FALSE(TempFolder::Exists(folder / "to/ANSI.EMU"));
}

TEST_F(CopyFileTest, AMissingSourceIsReportedAndFails) {
  std::string shown;
  rig.input.When([&] {
    shown = rig.Row(8, 29, 44);
    return true;
  });
  rig.input.Key(key::kEnter);
  const auto before = rig.fake.video.bytes;
  EXPECT_FALSE(CopyFile(rig.toolkit, "from/TAVDOR.DOC", "to/"));
  EXPECT_EQ(shown, " File Not Found ");
  // The box must put the screen back, colours included; the attribute is the byte after the
  // character.
  EXPECT_EQ(rig.Attr(29, 8), before[platform::VideoMemory::Offset(29, 8) + 1]);
  EXPECT_FALSE(TempFolder::Exists(folder / "to/TAVDOR.DOC"));
  EXPECT_TRUE(rig.input.Done());
}

TEST_F(CopyFileTest, AMissingDestinationFailsWithoutAMessage) {
  EXPECT_FALSE(CopyFile(rig.toolkit, "from/ANSI.EMU", "nowhere"));
  EXPECT_FALSE(CopyFile(rig.toolkit, "from/ANSI.EMU", "nowhere/"));
  EXPECT_TRUE(rig.input.Done());  // no message box waited for a key
}

TEST_F(CopyFileTest, CopyingAFileOntoItselfLeavesItIntact) {
  EXPECT_FALSE(CopyFile(rig.toolkit, "from/ANSI.EMU", "from/"));
  // The same file by another path and letter case, which a plain comparison of the two names would
  // miss.
  EXPECT_FALSE(CopyFile(rig.toolkit, "from/ANSI.EMU", folder / "from/./ansi.emu"));
  EXPECT_EQ(TempFolder::Read(folder / "from/Ansi.Emu"), content);
}

TEST_F(CopyFileTest, ProgramsStayRunnable) {
  TempFolder::Write(folder / "from/setup", "#!/bin/sh\n");
  ::chmod((folder / "from/setup").c_str(), 0755);
  TempFolder::Write(folder / "to/setup", "old");
  ::chmod((folder / "to/setup").c_str(), 0600);
  EXPECT_TRUE(CopyFile(rig.toolkit, "from/setup", "to/"));
  struct stat st;
  ASSERT_EQ(::stat((folder / "to/setup").c_str(), &st), 0);
  // The source's 0755 must win over the 0600 of the file that was replaced.
  EXPECT_EQ(st.st_mode & 0777, 0755u);
}

}  // namespace
