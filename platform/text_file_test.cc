#include "platform/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <vector>

#include "platform/temp_folder.h"

namespace platform {
namespace {

std::vector<std::string> AllLines(TextReader& reader) {
  std::vector<std::string> lines;
  while (!reader.Eof()) lines.push_back(reader.ReadLine());
  return lines;
}

// Every DOS line end, alone and mixed, gives the same lines; a last line without a line end
// still counts.
TEST(TextReaderTest, LineEndsAreCrLfLfOrLoneCr) {
  const std::vector<std::string> expected = {"one", "", "three"};
  for (const char* content : {"one\r\n\r\nthree\r\n", "one\n\nthree\n", "one\r\rthree\r",
                              "one\r\n\nthree", "one\r\r\nthree\n"}) {
    TextReader reader(content);
    EXPECT_EQ(AllLines(reader), expected) << "content " << testing::PrintToString(content);
  }
}

// LF CR is two line ends, not one.
TEST(TextReaderTest, LfThenCrIsTwoLineEnds) {
  TextReader reader("a\n\rb");
  EXPECT_EQ(AllLines(reader), (std::vector<std::string>{"a", "", "b"}));
}

TEST(TextReaderTest, CtrlZEndsTheFile) {
  TextReader reader("first\r\nsec\x1aond\r\nthird\r\n");
  EXPECT_EQ(reader.ReadLine(), "first");
  EXPECT_FALSE(reader.Eof());
  EXPECT_EQ(reader.ReadText(255), "sec");
  EXPECT_TRUE(reader.Eoln());
  EXPECT_TRUE(reader.Eof());
  EXPECT_EQ(reader.ReadInteger(), 0);
  EXPECT_FALSE(reader.Failed());
}

// A text stops at its capacity and leaves the rest of the line for the next read; at a line
// end it is empty and does not move on, so only a line skip gets past it.
TEST(TextReaderTest, TextStopsAtCapacityOrLineEnd) {
  TextReader reader("abcdefgh\r\nnext\r\n");
  EXPECT_EQ(reader.ReadText(5), "abcde");
  EXPECT_FALSE(reader.Eoln());
  EXPECT_EQ(reader.ReadText(255), "fgh");
  EXPECT_TRUE(reader.Eoln());
  EXPECT_EQ(reader.ReadText(255), "");
  EXPECT_EQ(reader.ReadText(255), "");
  reader.SkipLine();
  EXPECT_EQ(reader.ReadText(0), "");
  EXPECT_EQ(reader.ReadLine(2), "ne");
  EXPECT_TRUE(reader.Eof());
}

TEST(TextReaderTest, ReadLineKeepsAtMost255Characters) {
  const std::string longLine(300, 'x');
  TextReader reader(longLine + "\r\nafter\r\n");
  EXPECT_EQ(reader.ReadLine(), std::string(255, 'x'));
  EXPECT_EQ(reader.ReadLine(), "after");
}

TEST(TextReaderTest, TextKeepsEveryByteOtherThanLineEnds) {
  const std::string line = std::string("\t \x01\xc4\xff") + '\0' + "z";
  TextReader reader(line + "\r\n");
  EXPECT_EQ(reader.ReadLine(), line);
}

struct NumberCase {
  const char* word;
  int32_t value;
  bool fails;
};

// The conversion of one word as a 32-bit number.
TEST(TextReaderTest, LongintWords) {
  const NumberCase cases[] = {
      {"0", 0, false},
      {"12", 12, false},
      {"+7", 7, false},
      {"-5", -5, false},
      {"007", 7, false},
      {"$1F", 31, false},
      {"$1f", 31, false},
      {"-$10", -16, false},
      {"$FFFFFFFF", -1, false},
      {"2147483647", 2147483647, false},
      {"-2147483648", INT32_MIN, false},
      {"2147483648", 0, true},
      {"-2147483649", 0, true},
      {"99999999999999999999", 0, true},
      {"$100000000", 0, true},
      {"12x", 0, true},
      {"x", 0, true},
      {"-", 0, true},
      {"+", 0, true},
      {"$", 0, true},
      {"--5", 0, true},
      {"+-5", 0, true},
      {"0x10", 0, true},
      {"$0x10", 0, true},
      {"1.5", 0, true},
      {"1e3", 0, true},
      {"$G", 0, true},
  };
  for (const NumberCase& c : cases) {
    TextReader reader(std::string(c.word) + "\r\n");
    EXPECT_EQ(reader.ReadLongint(), c.value) << "word " << c.word;
    EXPECT_EQ(reader.Failed(), c.fails) << "word " << c.word;
  }
}

// A 16-bit read stores the low 16 bits of the number, as a 16-bit variable receives it.
TEST(TextReaderTest, IntegerKeepsTheLow16Bits) {
  const NumberCase cases[] = {
      {"32767", 32767, false}, {"-32768", -32768, false}, {"40000", -25536, false},
      {"65537", 1, false},     {"-32769", 32767, false},  {"2147483648", 0, true},
  };
  for (const NumberCase& c : cases) {
    TextReader reader(c.word);
    EXPECT_EQ(reader.ReadInteger(), c.value) << "word " << c.word;
    EXPECT_EQ(reader.Failed(), c.fails) << "word " << c.word;
  }
}

// Only a word's first 32 characters count; the rest of the word is passed over.
TEST(TextReaderTest, OnlyTheFirst32CharactersOfAWordCount) {
  const std::string thirtyTwo = std::string(31, '0') + "1";
  TextReader reader(thirtyTwo + "999 5");
  EXPECT_EQ(reader.ReadLongint(), 1);
  EXPECT_EQ(reader.ReadLongint(), 5);
  EXPECT_FALSE(reader.Failed());

  TextReader overflow(std::string(31, '0') + "x1");
  EXPECT_EQ(overflow.ReadLongint(), 0);
  EXPECT_TRUE(overflow.Failed());
}

// A number skips blanks, tabs, control characters and line ends, even across empty lines, and
// leaves the reader on the character after its word.
TEST(TextReaderTest, NumberIsTheFirstWordAfterSeparators) {
  TextReader reader(" \t\r\n\r\n\x01 12 34\r\nrest\r\n");
  EXPECT_EQ(reader.ReadInteger(), 12);
  EXPECT_EQ(reader.ReadText(255), " 34");
  reader.SkipLine();
  EXPECT_EQ(reader.ReadLine(), "rest");

  TextReader pair("0\r\n45\r\nthird\r\n");
  EXPECT_EQ(pair.ReadInteger(), 0);
  EXPECT_EQ(pair.ReadInteger(), 45);
  pair.SkipLine();
  EXPECT_EQ(pair.ReadLine(), "third");
}

TEST(TextReaderTest, NumberAtTheEndGivesZeroWithoutFailing) {
  TextReader reader("  \r\n\t");
  EXPECT_EQ(reader.ReadInteger(), 0);
  EXPECT_EQ(reader.ReadLongint(), 0);
  EXPECT_EQ(reader.ReadReal(), 0.0);
  EXPECT_FALSE(reader.Failed());
  EXPECT_TRUE(reader.Eof());
}

// After a bad number every read gives empty text or 0, and the reader reports its end, so a
// loop that reads until the end of the file stops.
TEST(TextReaderTest, BadNumberFailsEveryLaterRead) {
  TextReader reader("first\r\n12a\r\nthird\r\n44\r\n");
  EXPECT_EQ(reader.ReadLine(), "first");
  EXPECT_EQ(reader.ReadInteger(), 0);
  EXPECT_TRUE(reader.Failed());
  reader.SkipLine();
  EXPECT_EQ(reader.ReadLine(), "");
  EXPECT_EQ(reader.ReadInteger(), 0);
  EXPECT_EQ(reader.ReadReal(), 0.0);
  EXPECT_TRUE(reader.Eof());
  EXPECT_TRUE(reader.Eoln());

  reader.SetContent("7\r\n");
  EXPECT_FALSE(reader.Failed());
  EXPECT_EQ(reader.ReadInteger(), 7);
}

struct RealCase {
  const char* word;
  double value;
  bool fails;
};

TEST(TextReaderTest, RealWords) {
  const RealCase cases[] = {
      {"3600.5", 3600.5, false}, {"3630", 3630, false}, {"-1.5E2", -150, false},
      {"+2.25", 2.25, false},    {"1e3", 1000, false},  {"5E-1", 0.5, false},
      {".5", 0, true},           {"5.", 0, true},       {"1.5e", 0, true},
      {"1e+", 0, true},          {"inf", 0, true},      {"nan", 0, true},
      {"0x10", 0, true},         {"1,5", 0, true},      {"1e999", 0, true},
      {"$10", 0, true},
  };
  for (const RealCase& c : cases) {
    TextReader reader(std::string(c.word) + " next");
    EXPECT_DOUBLE_EQ(reader.ReadReal(), c.value) << "word " << c.word;
    EXPECT_EQ(reader.Failed(), c.fails) << "word " << c.word;
  }
}

TEST(TextReaderTest, EolnAtEveryKindOfLineEnd) {
  TextReader reader("a\rb\nc");
  for (const char* letter : {"a", "b", "c"}) {
    EXPECT_FALSE(reader.Eoln());
    EXPECT_EQ(reader.ReadText(1), letter);
    EXPECT_TRUE(reader.Eoln());
    reader.SkipLine();
  }
  EXPECT_TRUE(reader.Eof());
}

TEST(ParseLongintTest, LeadingBlanksOnlyBeforeTheNumber) {
  int32_t value = 99;
  EXPECT_TRUE(ParseLongint("  42", value));
  EXPECT_EQ(value, 42);
  value = 99;
  EXPECT_FALSE(ParseLongint("42 ", value));
  EXPECT_FALSE(ParseLongint("4 2", value));
  EXPECT_FALSE(ParseLongint("", value));
  EXPECT_FALSE(ParseLongint("   ", value));
  EXPECT_FALSE(ParseLongint("\t42", value));
  EXPECT_EQ(value, 99);
}

class TextFileOnDiskTest : public testing::Test {
 protected:
  TempFolder folder_;
  const std::string dir_ = folder_.Path();
};

TEST_F(TextFileOnDiskTest, OpenReadsTheFileBytesUnchanged) {
  const std::string bytes = std::string("one\r\ntwo\n") + '\0' + "\xff\x1a tail";
  std::ofstream(dir_ + "/f.txt", std::ios::binary) << bytes;
  std::string content;
  ASSERT_TRUE(ReadWholeFile(dir_ + "/f.txt", content));
  EXPECT_EQ(content, bytes);
  TextReader reader;
  ASSERT_TRUE(reader.Open(dir_ + "/f.txt"));
  EXPECT_EQ(reader.ReadLine(), "one");
  EXPECT_EQ(reader.ReadLine(), "two");
}

// A limit keeps the first bytes of a file longer than it, and of one that never ends.
TEST_F(TextFileOnDiskTest, ALimitReadsTheFirstBytesOnly) {
  const std::string bytes(10000, 'x');
  std::ofstream(dir_ + "/long.txt", std::ios::binary) << bytes;
  struct Case {
    std::string path;
    size_t limit;
    size_t size;
  };
  for (const Case& c : {Case{dir_ + "/long.txt", 100, 100}, Case{dir_ + "/long.txt", 4096, 4096},
                        Case{dir_ + "/long.txt", 20000, 10000}, Case{"/dev/zero", 65536, 65536},
                        Case{"/dev/zero", 1, 1}}) {
    std::string content;
    ASSERT_TRUE(ReadWholeFile(c.path, content, c.limit)) << c.path;
    EXPECT_EQ(content.size(), c.size) << c.path << " " << c.limit;
  }
}

TEST_F(TextFileOnDiskTest, MissingFileOrFolderCannotBeOpened) {
  ASSERT_EQ(::mkdir((dir_ + "/folder").c_str(), 0755), 0);
  for (const std::string& path : {dir_ + "/missing.txt", dir_ + "/folder"}) {
    TextReader reader("left over");
    EXPECT_FALSE(reader.Open(path)) << path;
    EXPECT_TRUE(reader.Eof()) << path;
    EXPECT_EQ(reader.ReadLine(), "") << path;
    std::string content = "unchanged";
    EXPECT_FALSE(ReadWholeFile(path, content)) << path;
    EXPECT_EQ(content, "unchanged") << path;
  }
}

// A whole file written in place: a longer old content is cut, the file keeps its permission
// bits and stays the same file (a link to it sees the new bytes); a new one is created.
TEST_F(TextFileOnDiskTest, WriteWholeFileReplacesTheContentInPlace) {
  const std::string path = dir_ + "/f.cfg";
  std::ofstream(path, std::ios::binary) << std::string(5000, 'o');
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  ASSERT_EQ(::link(path.c_str(), (dir_ + "/other").c_str()), 0);
  struct stat before;
  ASSERT_EQ(::stat(path.c_str(), &before), 0);

  ASSERT_TRUE(WriteWholeFile(path, std::string("new\r\n\0\x1a", 7)));
  std::string content;
  ASSERT_TRUE(ReadWholeFile(dir_ + "/other", content));
  EXPECT_EQ(content, std::string("new\r\n\0\x1a", 7));
  struct stat after;
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode & 07777, 0600u);

  ASSERT_TRUE(WriteWholeFile(dir_ + "/fresh", ""));
  EXPECT_TRUE(ReadWholeFile(dir_ + "/fresh", content));
  EXPECT_EQ(content, "");
}

// A folder, or a file in a folder that is not there, is not written and says why.
TEST_F(TextFileOnDiskTest, WriteWholeFileFailsWhereNoFileCanBe) {
  ASSERT_EQ(::mkdir((dir_ + "/folder").c_str(), 0755), 0);
  struct Case {
    std::string path;
    int reason;
  };
  for (const Case& c : {Case{dir_ + "/folder", EISDIR}, Case{dir_ + "/none/f.cfg", ENOENT}}) {
    errno = 0;
    EXPECT_FALSE(WriteWholeFile(c.path, "x")) << c.path;
    EXPECT_EQ(errno, c.reason) << c.path;
  }
}

}  // namespace
}  // namespace platform
