/*
 * Checks the expansion of "~" against a table of paths and homes, then the lookup of the home
 * folder itself. The table passes each home explicitly, so it does not depend on the environment.
 * The second test changes the process's HOME and puts it back at the end.
 */
#include "platform/home_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace platform {
namespace {

TEST(HomeFolderTest, TildeAtTheStartIsTheHomeFolder) {
  struct Case {
    const char* path;
    const char* home;
    const char* expanded;
  };
  for (const Case& c : {
           Case{"~/bbs/doors", "/home/sysop", "/home/sysop/bbs/doors"},
           Case{"~", "/home/sysop/", "/home/sysop"},
           Case{"~/", "/home/sysop", "/home/sysop/"},
           Case{"~\\bbs", "/home/sysop", "/home/sysop/bbs"},
           Case{"~/x", "/", "/x"},
           Case{"~sysop/bbs", "/home/sysop", "~sysop/bbs"},  // another user's home is not ours
           Case{"/srv/~/bbs", "/home/sysop", "/srv/~/bbs"},
           Case{"bbs/~", "/home/sysop", "bbs/~"},
           Case{"~/bbs", "", "~/bbs"},
           Case{"", "/home/sysop", ""},
       }) {
    EXPECT_EQ(ExpandHome(c.path, c.home), c.expanded) << c.path << " with " << c.home;
  }
}

TEST(HomeFolderTest, TheSysopsHomeComesFromHome) {
  const char* saved = ::getenv("HOME");
  // Copied before setenv, which may invalidate the pointer getenv returned.
  const std::string before = saved != nullptr ? saved : "";
  ::setenv("HOME", "/srv/sysop-home", 1);
  EXPECT_EQ(HomeFolder(), "/srv/sysop-home");
  EXPECT_EQ(ExpandHome("~/door"), "/srv/sysop-home/door");
  // Without HOME the user database still knows a home.
  ::unsetenv("HOME");
  // Needs an entry with a home folder for the user running the test.
  EXPECT_FALSE(HomeFolder().empty());
  if (saved != nullptr) ::setenv("HOME", before.c_str(), 1);
}

}  // namespace
}  // namespace platform
