#include "platform/folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/temp_folder.h"

namespace platform {
namespace {

// What a name is, found whatever its letter case or separators.
TEST(FoldersTest, FindEntryTellsFilesFoldersAndNothing) {
  TempFolder folder;
  ASSERT_TRUE(MakeDirectory("Games"));
  TempFolder::Write("Games/Tavdor.Exe", "MZ");
  struct Case {
    std::string name;
    EntryKind kind;
  };
  for (const Case& c : {Case{"Games", EntryKind::Directory}, Case{"GAMES", EntryKind::Directory},
                        Case{"games\\TAVDOR.EXE", EntryKind::File},
                        Case{folder / "Games/tavdor.exe", EntryKind::File},
                        Case{"Games\\MISSING", EntryKind::None}, Case{"", EntryKind::None}}) {
    EXPECT_EQ(FindEntry(c.name), c.kind) << c.name;
  }
}

// A folder is made one level at a time, and entering it makes it the current folder.
TEST(FoldersTest, MakeAndEnterFolders) {
  TempFolder folder;
  EXPECT_FALSE(MakeDirectory("a/b"));
  ASSERT_TRUE(MakeDirectory("a"));
  EXPECT_FALSE(MakeDirectory("A"));  // already there, in another spelling
  ASSERT_TRUE(MakeDirectory("A\\b"));
  ASSERT_TRUE(ChangeDirectory("A\\B"));
  EXPECT_EQ(CurrentDirectory(), std::filesystem::canonical(folder / "a/b").string());
  EXPECT_FALSE(ChangeDirectory("missing"));
  ASSERT_TRUE(ChangeDirectory("/"));
  EXPECT_EQ(CurrentDirectory(), "/");
}

// Two names are the same entry through a link or another spelling, not by equal content.
TEST(FoldersTest, SameEntryComparesTheEntriesNamed) {
  TempFolder folder;
  TempFolder::Write("one", "x");
  TempFolder::Write("two", "x");
  ASSERT_EQ(::symlink("one", "link"), 0);
  struct Case {
    std::string a, b;
    bool same;
  };
  for (const Case& c : {Case{"one", "ONE", true}, Case{"link", folder / "one", true},
                        Case{".", folder.Path(), true}, Case{"one", "two", false},
                        Case{"missing", "missing", false}}) {
    EXPECT_EQ(SameEntry(c.a, c.b), c.same) << c.a << " " << c.b;
  }
}

}  // namespace
}  // namespace platform
