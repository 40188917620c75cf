/*
 * Runs the spool functions against real files in a temporary folder, so the results come from the
 * file system itself. The tests cover listing, then flags, moves and removals as one sequence
 * where later steps rely on earlier ones, and last the permission check.
 */
#include "platform/spool_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(SpoolFolder, ListsEveryEntryWithItsSizeAndKind) {
  TempFolder folder;
  folder.Write(folder / "a.tvs", "12345");
  folder.Write(folder / "empty", "");
  fs::create_directory(folder / "bad");
  fs::create_symlink(folder / "a.tvs", folder / "link.tvs");
  auto entries = ListSpoolFolder(folder.Path());
  // readdir promises no order, so the entries are sorted to make the indexes below dependable.
  std::sort(entries.begin(), entries.end(),
            [](const SpoolEntry& a, const SpoolEntry& b) { return a.name < b.name; });
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].name, "a.tvs");
  EXPECT_EQ(entries[0].size, 5u);
  EXPECT_TRUE(entries[0].regular);
  EXPECT_EQ(entries[1].name, "bad");
  EXPECT_FALSE(entries[1].regular);
  EXPECT_EQ(entries[2].name, "empty");
  EXPECT_TRUE(entries[2].regular);
  EXPECT_EQ(entries[3].name, "link.tvs");
  EXPECT_FALSE(entries[3].regular) << "a link is not followed";
  EXPECT_TRUE(ListSpoolFolder(folder / "missing").empty());
}

TEST(SpoolFolder, BusyFlagsMovesAndRemovals) {
  TempFolder folder;
  const std::string flag = folder / "00010001.bsy";
  ASSERT_TRUE(TakeBusyFlag(flag));
  // The file's existence decides, not the id in it, so even the process that holds the flag is
  // refused.
  EXPECT_FALSE(TakeBusyFlag(flag));
  DropBusyFlag(flag);
  EXPECT_TRUE(TakeBusyFlag(flag));
  // A flag that cannot be created for want of its folder gives the same false as one already held.
  EXPECT_FALSE(TakeBusyFlag(folder / "missing/00010001.bsy"));

  ASSERT_TRUE(EnsureFolder(folder / "bad"));
  EXPECT_TRUE(EnsureFolder(folder / "bad"));
  folder.Write(folder / "x", "x");
  EXPECT_FALSE(EnsureFolder(folder / "x"));
  ASSERT_TRUE(MoveSpoolFile(folder / "x", folder / "bad/x"));
  EXPECT_EQ(folder.Read(folder / "bad/x"), "x");
  // The first move took x away, so this one has no source.
  EXPECT_FALSE(MoveSpoolFile(folder / "x", folder / "bad/y"));
  EXPECT_TRUE(RemoveSpoolFile(folder / "bad/x"));
  EXPECT_TRUE(RemoveSpoolFile(folder / "bad/x")) << "already gone counts as removed";
  // unlink refuses a folder with an error other than ENOENT, so this is not mistaken for a file
  // already gone.
  EXPECT_FALSE(RemoveSpoolFile(folder / "bad")) << "a folder is not a spool file";
}

TEST(SpoolFolder, OwnerOnlyMeansNoBitForGroupOrOthers) {
  TempFolder folder;
  folder.Write(folder / "k", "key");
  const auto mine = fs::perms::owner_read | fs::perms::owner_write;
  for (const auto& [perms, ownerOnly] :
       std::vector<std::pair<fs::perms, bool>>{{mine, true},
                                               {fs::perms::owner_read, true},
                                               {mine | fs::perms::group_read, false},
                                               {mine | fs::perms::group_write, false},
                                               {mine | fs::perms::others_read, false}}) {
    // This replaces the whole mode, so no bit from the previous case lingers.
    fs::permissions(folder / "k", perms);
    EXPECT_EQ(IsOwnerOnlyFile(folder / "k"), ownerOnly) << static_cast<int>(perms);
  }
  EXPECT_FALSE(IsOwnerOnlyFile(folder / "missing"));
  fs::create_directory(folder / "d");
  // Mode 0700 has no bit for group or others, so only the regular-file check can reject the
  // folder.
  fs::permissions(folder / "d", fs::perms::owner_all);
  EXPECT_FALSE(IsOwnerOnlyFile(folder / "d"));
}

}  // namespace
}  // namespace platform
