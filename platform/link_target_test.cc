/*
 * Builds a folder of real symbolic links and compares the path LinkTarget gives for each with the
 * expected text, then asks the file system whether the path reached is the same file.
 */
#include "platform/link_target.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(LinkTargetTest, FollowsEveryLinkToTheFileItNames) {
  TempFolder folder;
  fs::create_directories(folder / "shared/deeper");
  fs::create_directories(folder / "node1");
  TempFolder::Write(folder / "shared/deeper/TAVDOR.RNX", "");
  // node1/TAVDOR.RNX -> ../shared/link (relative, from the link's folder) -> deeper/TAVDOR.RNX
  fs::create_symlink("deeper/TAVDOR.RNX", folder / "shared/link");
  // This starts a chain of two relative links, each counted from the folder of the link that holds
  // it.
  fs::create_symlink("../shared/link", folder / "node1/TAVDOR.RNX");
  fs::create_symlink(folder / "shared/deeper/TAVDOR.RNX", folder / "absolute");
  fs::create_symlink("not-there-yet", folder / "dangling");
  // The two links name each other, so following them never ends; the path first asked for must
  // come back.
  fs::create_symlink("loop-b", folder / "loop-a");
  fs::create_symlink("loop-a", folder / "loop-b");

  struct Case {
    std::string path, target;
  };
  for (const Case& c : {
           // The ".." stays in the result, because a relative target is joined to the link's
           // folder as text and not tidied.
           Case{folder / "node1/TAVDOR.RNX", folder / "node1/../shared/deeper/TAVDOR.RNX"},
           Case{folder / "absolute", folder / "shared/deeper/TAVDOR.RNX"},
           Case{folder / "dangling", folder / "not-there-yet"},
           Case{folder / "shared/deeper/TAVDOR.RNX", folder / "shared/deeper/TAVDOR.RNX"},
           Case{folder / "missing", folder / "missing"},
           Case{folder / "loop-a", folder / "loop-a"},
           Case{"node1/TAVDOR.RNX", "node1/../shared/deeper/TAVDOR.RNX"},
       }) {
    EXPECT_EQ(LinkTarget(c.path), c.target) << c.path;
  }
  // Whatever form it takes, the target is the file itself.
  EXPECT_TRUE(
      fs::equivalent(LinkTarget(folder / "node1/TAVDOR.RNX"), folder / "shared/deeper/TAVDOR.RNX"));
}

}  // namespace
}  // namespace platform
