#include "platform/block_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/temp_folder.h"

namespace platform {
namespace {

unsigned ModeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A copy in blocks: the source found whatever its spelling, the destination cut and given the
// bits asked for, an existing one too.
TEST(BlockFileTest, CopiesBlocksWithTheBitsGiven) {
  TempFolder folder;
  TempFolder::Write("Source.Bin", std::string("abc\0def", 7));
  ::chmod("Source.Bin", 0750);
  TempFolder::Write("dest", std::string(100, 'o'));
  ::chmod("dest", 0600);

  BlockFile in, out;
  ASSERT_TRUE(in.OpenRead("SOURCE.BIN"));
  EXPECT_EQ(in.Mode(), 0750u);
  ASSERT_TRUE(out.Create("DEST", in.Mode()));
  char block[4];
  for (long got; (got = in.Read(block, sizeof block)) > 0;) {
    ASSERT_EQ(out.Write(block, static_cast<size_t>(got)), got);
  }
  EXPECT_EQ(in.Read(block, sizeof block), 0);
  EXPECT_TRUE(out.Close());
  EXPECT_EQ(TempFolder::Read("dest"), std::string("abc\0def", 7));
  EXPECT_EQ(ModeOf("dest"), 0750u);
}

TEST(BlockFileTest, FailuresAreReported) {
  TempFolder folder;
  BlockFile file;
  EXPECT_FALSE(file.OpenRead("missing"));
  EXPECT_EQ(file.Mode(), 0644u);  // nothing open
  EXPECT_FALSE(file.Create("none/f", 0644));
  char byte;
  EXPECT_EQ(file.Read(&byte, 1), -1);
  EXPECT_TRUE(file.Close());
}

}  // namespace
}  // namespace platform
