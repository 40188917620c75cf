/*
 * Checks the rankings rules on plain strings first, then the same rules with real files in a
 * scratch folder. Pad, Line and File build the expected bytes without using the code under test,
 * and Rewrite sends such lines through ParseRankings and RewrittenRankings, so parser and writer
 * are both held to the built text. The file tests use bare names such as TAVDOR.RNX and therefore
 * need the scratch folder to be the current one. Tests that change the current folder, the file
 * size limit or a signal handler set it back before their last checks.
 */
#include "game/shell/rankings_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "config/config_test_support.h"

namespace {

// The text must not be longer than width: the subtraction is unsigned and would wrap to a huge
// count.
std::string Pad(std::string_view text, size_t width) {
  return std::string(width - text.size(), ' ') + std::string(text);
}
// A line as the program writes it, built field by field.
std::string Line(std::string_view percent, int won, int lost, std::string_view name) {
  // The widths are written out here and not taken from the code under test, so a changed column
  // there makes these tests fail.
  return Pad(percent, 6) + Pad(std::to_string(won), 15) + Pad(std::to_string(lost), 15) +
         Pad(name, 25);
}
std::string File(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}
std::string Rewrite(const std::vector<std::string>& lines, std::string_view name,
                    RankingOutcome outcome) {
  // The lines go through text and the parser, so a hand-written line is read just as it would be
  // from a file.
  return RewrittenRankings(ParseRankings(File(lines)), name, outcome);
}

TEST(RankingLineTest, ReadsTheProgramsOwnLinesAndHandWrittenOnes) {
  // Expected names keep their leading blanks, because the entry holds the field as read. The last
  // case has 26 blanks and an X, 27 characters, the longest field that is accepted.
  struct Case {
    std::string line;
    double percent;
    int won, lost;
    std::string name;
  } cases[] = {
      {Line("66.67", 2, 1, "John Doe"), 66.67, 2, 1, Pad("John Doe", 25)},
      {Line("100.00", 2, 0, " Ann Lee"), 100, 2, 0, Pad(" Ann Lee", 25)},
      {"50 3 3 Bob", 50, 3, 3, " Bob"},
      {"\t7.5\t1\t65535 Max Power", 7.5, 1, 65535, " Max Power"},
      {"0.00 0 1" + std::string(26, ' ') + "X", 0, 0, 1, std::string(26, ' ') + "X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto e = ParseRankingLine(c.line);
    ASSERT_TRUE(e.has_value());
    EXPECT_DOUBLE_EQ(e->Percent, c.percent);
    EXPECT_EQ(e->Won, c.won);
    EXPECT_EQ(e->Lost, c.lost);
    EXPECT_EQ(e->Name, c.name);
  }
}

TEST(RankingLineTest, LinesThatAreNotThreeNumbersAndANameDoNotRead) {
  // Each line breaks one rule. Among the less obvious, "1x" fails because a word runs up to the
  // next blank, the line ending in blanks has a name field but no name in it, and 27 letters with
  // the blank before them make a field of 28, one too many.
  const std::string notLines[] = {
      "",
      "     ",
      "garbage",
      "50.00 3",
      "50.00 3 1",
      "50.00 3 1     ",
      "50.00 70000 1 Bob",
      "50.00 -3 1 Bob",
      "50.00 3 1x Bob",
      "50,00 3 1 Bob",
      "1e999 3 1 Bob",
      "5e9 3 1 Bob",
      "50.00 3 1 " + std::string(27, 'A'),
      "abc 1 2 Bob",
      ".5 1 2 Bob",
  };
  for (const std::string& line : notLines) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(ParseRankingLine(line).has_value());
  }
}

TEST(RankingLineTest, FileLinesEndInAnyDosWayAndCtrlZEndsTheFile) {
  // The literal is split after \x1a because a hex escape takes every hex digit that follows, and
  // the "a" of "after" would become part of it.
  const auto lines = ParseRankings(
      "a\r\nb\nc\rd\r\n\r\ne\x1a"
      "after");
  std::vector<std::string> texts;
  for (const auto& l : lines) texts.push_back(l.Text);
  // The empty text is the blank line between d and e; the Ctrl-Z right after e adds no line of its
  // own.
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));
  EXPECT_TRUE(ParseRankings("").empty());
  ASSERT_EQ(ParseRankings("50 1 1 Bob").size(), 1u);  // no final line end
  EXPECT_TRUE(ParseRankings("50 1 1 Bob")[0].Entry.has_value());
}

TEST(RankingLineTest, PercentHasTwoDecimalsRightAlignedInSix) {
  // 1 won and 31 lost is the rounding case: 1/32 is exactly 3.125 percent, a true half, and must
  // go up to 3.13. With 0 won and 5 lost the share is a plain zero.
  struct Case {
    uint16_t won, lost;
    const char* text;
  } cases[] = {
      {5, 0, "100.00"}, {2, 1, " 66.67"},  {0, 5, "  0.00"},
      {6, 1, " 85.71"}, {1, 31, "  3.13"}, {1, 2, " 33.33"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PercentText(PercentWon(c.won, c.lost)), c.text) << c.won << "/" << c.lost;
  }
  EXPECT_EQ(PercentText(50), " 50.00");
  EXPECT_EQ(PercentText(-5), " -5.00");
  // The result has nine characters in a column of six: a wide number pushes the line out and is
  // not cut.
  EXPECT_EQ(PercentText(123456.789), "123456.79");  // written whole when wider
}

TEST(RankingFileTextTest, AFirstFileHasOneLineOf62Characters) {
  const std::string won = NewRankingsFile("John Doe", RankingOutcome::Win(2));
  EXPECT_EQ(won, "100.00" + Pad("2", 15) + Pad("0", 15) + " " + Pad("John Doe", 25) + "\r\n");
  // 6 + 15 + 15 + 1 + 25 make 62, and the line end adds 2.
  EXPECT_EQ(won.size(), 62u + 2);
  EXPECT_EQ(NewRankingsFile("John Doe", RankingOutcome::Loss()),
            "  0.00" + Pad("0", 15) + Pad("1", 15) + " " + Pad("John Doe", 25) + "\r\n");
}

TEST(RankingFileTextTest, TheCallersCountsChangeByTheOutcome) {
  // The percent is worked out afresh from the new counts: 3 + 3 points and 1 loss give 6/7, or
  // 85.71, and a loss after 4-0 gives 4/5, or 80.00. The line from a new file loses its extra
  // blank, since the caller's line is built from the caller's name and not from the old field. In
  // the last case 65534 + 3 would be 65537 and stays at 65535.
  struct Case {
    const char* what;
    std::string before;
    RankingOutcome outcome;
    std::string after;
  } cases[] = {
      {"backgammon after 3-1", Line("75.00", 3, 1, "John Doe"), RankingOutcome::Win(3),
       Line("85.71", 6, 1, "John Doe")},
      {"gammon", Line("0.00", 0, 2, "John Doe"), RankingOutcome::Win(2),
       Line("50.00", 2, 2, "John Doe")},
      {"single win", Line("100.00", 4, 0, "John Doe"), RankingOutcome::Win(1),
       Line("100.00", 5, 0, "John Doe")},
      {"loss with nothing won", Line("0.00", 0, 4, "John Doe"), RankingOutcome::Loss(),
       Line("0.00", 0, 5, "John Doe")},
      {"loss", Line("100.00", 4, 0, "John Doe"), RankingOutcome::Loss(),
       Line("80.00", 4, 1, "John Doe")},
      {"first line of a new file",
       "100.00" + Pad("2", 15) + Pad("0", 15) + " " + Pad("John Doe", 25), RankingOutcome::Win(1),
       Line("100.00", 3, 0, "John Doe")},
      {"counts stop at their top", Line("100.00", 65534, 0, "John Doe"), RankingOutcome::Win(3),
       Line("100.00", 65535, 0, "John Doe")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Rewrite({c.before}, "John Doe", c.outcome), File({c.after}));
  }
  // No lines at all is an existing but empty file, so the line has no extra blank, unlike the text
  // from NewRankingsFile.
  EXPECT_EQ(Rewrite({}, "John Doe", RankingOutcome::Win(2)),
            File({Line("100.00", 2, 0, "John Doe")}));
}

// The caller's line goes in front of the first line with fewer points: after the lines with
// as many, so a loss moves it down past equal counts.
TEST(RankingFileTextTest, TheCallersLineStandsAfterEqualCounts) {
  // The points are 5, 3 and 2, so each expectation below can be followed by comparing the caller's
  // new count with these.
  const std::string ann = Line("100.00", 5, 0, "Ann"), bea = Line("75.00", 3, 1, "Bea"),
                    cid = Line("66.67", 2, 1, "Cid");
  // 2 + 1 makes 3, level with Bea, so the line passes her and stops in front of Cid's 2.
  EXPECT_EQ(Rewrite({ann, bea, cid, Line("100.00", 2, 0, "Me")}, "Me", RankingOutcome::Win(1)),
            File({ann, bea, Line("100.00", 3, 0, "Me"), cid}));
  // A loss takes no points away. The caller still has 3, but the line is taken out and placed
  // again, which moves it from in front of Bea to behind her.
  EXPECT_EQ(Rewrite({ann, Line("100.00", 3, 0, "Me"), bea, cid}, "Me", RankingOutcome::Loss()),
            File({ann, bea, Line("75.00", 3, 1, "Me"), cid}));
  EXPECT_EQ(Rewrite({ann, bea}, "Me", RankingOutcome::Win(3)),
            File({ann, bea, Line("100.00", 3, 0, "Me")}));
  // Six points beat the first line, so the caller goes to the very top.
  EXPECT_EQ(Rewrite({ann, bea}, "Me", RankingOutcome::Win(6)),
            File({Line("100.00", 6, 0, "Me"), ann, bea}));
  // With 0 points no line has fewer, so the line falls through to the end.
  EXPECT_EQ(Rewrite({ann, bea}, "Me", RankingOutcome::Loss()),
            File({ann, bea, Line("0.00", 0, 1, "Me")}));
}

// A caller named Bob is not Bobby Jones, nor "Bob Smith": only a name field that is exactly
// the caller's name past its leading blanks is the caller's.
TEST(RankingFileTextTest, OnlyTheExactNameIsTheCallers) {
  const std::string bobby = Line("100.00", 4, 0, "Bobby Jones"),
                    smith = Line("50.00", 1, 1, "Bob Smith"), lower = Line("0.00", 0, 1, "bob");
  // All three other lines survive, "bob" included, so case matters. Bob's 1 point is level with
  // Bob Smith and passes him, then stops in front of the 0.
  EXPECT_EQ(Rewrite({bobby, smith, lower}, "Bob", RankingOutcome::Win(1)),
            File({bobby, smith, Line("100.00", 1, 0, "Bob"), lower}));
}

TEST(RankingFileTextTest, SeveralLinesOfTheCallerBecomeOneFromTheLast) {
  // The 9-0 line is dropped without being added in: the last line's 1-1 becomes 2-1, and 2 points
  // then stand in front of Ann's 1.
  EXPECT_EQ(
      Rewrite({Line("100.00", 9, 0, "Me"), Line("50.00", 1, 1, "Ann"), Line("50.00", 1, 1, "Me")},
              "Me", RankingOutcome::Win(1)),
      File({Line("66.67", 2, 1, "Me"), Line("50.00", 1, 1, "Ann")}));
}

// Other players' lines are written back field by field in the same widths: the program's own
// lines come back unchanged, a hand-written one in the program's widths.
TEST(RankingFileTextTest, OtherPlayersLinesKeepTheirFields) {
  // Ann's line has the extra blank of a new file. Her name field is read as 26 characters, already
  // wider than the column, so it is written back without padding and the blank survives.
  const std::string first = "100.00" + Pad("2", 15) + Pad("0", 15) + " " + Pad("Ann", 25);
  EXPECT_EQ(Rewrite({first, "50 1 1 Bea"}, "Me", RankingOutcome::Loss()),
            File({first, Line("50.00", 1, 1, " Bea"), Line("0.00", 0, 1, "Me")}));
}

// Lines that do not read are kept as they stand and where they stand; they never decide where
// the caller's line goes.
TEST(RankingFileTextTest, UnreadableLinesSurviveTheRewrite) {
  // Several of these nearly read: 70000 is over the limit for a count, and "99 1" lacks a number
  // and a name. The two readable lines, with 5 and 0 points, are the ones that can decide the
  // place.
  const std::vector<std::string> lines = {
      "# champions of 1994",       Line("100.00", 5, 0, "Ann"), "",     "50.00 70000 1 Huge",
      "broken \x01\x7f\xff bytes", Line("0.00", 0, 3, "Cid"),   "99 1", std::string(300, 'x')};
  const std::string out = Rewrite(lines, "Me", RankingOutcome::Win(1));
  // One point is not more than Ann's 5 but is more than Cid's 0, so the line lands right in front
  // of Cid, behind the unreadable lines that follow Ann.
  EXPECT_EQ(out, File({lines[0], lines[1], lines[2], lines[3], lines[4], Line("100.00", 1, 0, "Me"),
                       lines[5], lines[6], lines[7]}));
  // And again, with the caller's line already in the file.
  EXPECT_EQ(RewrittenRankings(ParseRankings(out), "Me", RankingOutcome::Loss()),
            File({lines[0], lines[1], lines[2], lines[3], lines[4], Line("50.00", 1, 1, "Me"),
                  lines[5], lines[6], lines[7]}));
}

class RankingsFileTest : public ScratchFolderTest {};

TEST_F(RankingsFileTest, AFirstGameCreatesTheFileAndALaterOneRewritesIt) {
  ASSERT_TRUE(UpdateRankings("John Doe", RankingOutcome::Win(2)));
  // The list did not exist before this game, so the text is that of a new file, extra blank
  // included.
  EXPECT_EQ(FileBytes("TAVDOR.RNX"), NewRankingsFile("John Doe", RankingOutcome::Win(2)));
  ASSERT_TRUE(UpdateRankings("Ann Lee", RankingOutcome::Loss()));
  ASSERT_TRUE(UpdateRankings("John Doe", RankingOutcome::Loss()));
  // Rewriting has removed the extra blank from John Doe's line, and his 2 points keep him in front
  // of Ann Lee, who was added after him.
  EXPECT_EQ(FileBytes("TAVDOR.RNX"),
            File({Line("66.67", 2, 1, "John Doe"), Line("0.00", 0, 1, " Ann Lee")}));
  struct stat st;
  // Success also shows that the file is there: replacing the list used up the temporary file, so
  // an empty one must have been made after it.
  ASSERT_EQ(::stat("Tmp.Fil", &st), 0);
  EXPECT_EQ(st.st_size, 0);
}

// A DOS editor's Ctrl-Z ends the lines; whatever stands after it is put back unchanged.
TEST_F(RankingsFileTest, WhatFollowsACtrlZIsKept) {
  // The tail holds a line that would read as an entry with 9 points and ends in a second Ctrl-Z.
  // It must not take part in the ranking, and the cut must be made at the first Ctrl-Z.
  const std::string tail = "\x1a" + Line("100.00", 9, 0, "Hidden") + "\r\n\x1a";
  WriteFile("TAVDOR.RNX", File({Line("100.00", 4, 0, "Ann")}) + tail);
  ASSERT_TRUE(UpdateRankings("Bea", RankingOutcome::Win(1)));
  EXPECT_EQ(FileBytes("TAVDOR.RNX"),
            File({Line("100.00", 4, 0, "Ann"), Line("100.00", 1, 0, "Bea")}) + tail);
  EXPECT_EQ(RankingsTail("no end mark\r\n"), "");
}

TEST_F(RankingsFileTest, AnEmptyFileGetsTheCallersLineWithoutTheExtraBlank) {
  WriteFile("TAVDOR.RNX", "");
  ASSERT_TRUE(UpdateRankings("John Doe", RankingOutcome::Win(1)));
  // What counts is whether the file exists, not whether it has lines: an empty file goes the way
  // of a rewrite.
  EXPECT_EQ(FileBytes("TAVDOR.RNX"), File({Line("100.00", 1, 0, "John Doe")}));
}

TEST_F(RankingsFileTest, AFileSpelledInOtherLettersIsTheOneRewritten) {
  WriteFile("tavdor.rnx", File({Line("100.00", 1, 0, "Ann")}));
  ASSERT_TRUE(UpdateRankings("Bea", RankingOutcome::Loss()));
  EXPECT_EQ(FileBytes("tavdor.rnx"),
            File({Line("100.00", 1, 0, "Ann"), Line("0.00", 0, 1, "Bea")}));
  // Had the capital spelling been used to write, the folder would now hold two lists on a file
  // system that tells case apart.
  EXPECT_FALSE(std::ifstream("TAVDOR.RNX").good());
}

// Whatever stops the rewrite, the old file stays as it was.
TEST_F(RankingsFileTest, AFileThatCannotBeRewrittenIsLeftIntact) {
  const std::string old = File({Line("100.00", 4, 0, "Ann"), "hand written"});
  WriteFile("TAVDOR.RNX", old);
  // A directory under that name cannot be opened for writing, whatever rights the test runs with.
  ASSERT_EQ(::mkdir("Tmp.Fil", 0755), 0);  // no temporary file can be made
  EXPECT_FALSE(UpdateRankings("John Doe", RankingOutcome::Win(1)));
  EXPECT_EQ(FileBytes("TAVDOR.RNX"), old);
}

TEST_F(RankingsFileTest, AFullDiskLeavesTheOldFileIntact) {
  const std::string old = File({Line("100.00", 4, 0, "Ann"), Line("50.00", 1, 1, "Bea")});
  // Written before the limit is set, because the old file is itself larger than the limit.
  WriteFile("TAVDOR.RNX", old);
  // A file size limit below the new file's size makes the write fail as a full disk does.
  rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ ends the process; with the signal ignored the write returns an error that
  // the code can handle.
  const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered, so the process may raise it again without special rights. A
  // line takes 61 characters and its line end 2, so the new text of three lines is 189 bytes, and
  // 100 stops it partway through.
  small.rlim_cur = 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept for later, so that the limit and the handler are back in place before a
  // failed check prints anything or the file is read.
  const bool ok = UpdateRankings("John Doe", RankingOutcome::Win(1));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(ok);
  EXPECT_EQ(FileBytes("TAVDOR.RNX"), old);
}

TEST_F(RankingsFileTest, AFileThatCannotBeReadIsNotReplaced) {
  // A directory exists but cannot be read as a file, which tells "cannot be read" apart from "not
  // there"; only the second may lead to a new file.
  ASSERT_EQ(::mkdir("TAVDOR.RNX", 0755), 0);
  WriteFile("TAVDOR.RNX/inside", "x");
  std::string problem;
  EXPECT_FALSE(UpdateRankings("John Doe", RankingOutcome::Win(1), &problem));
  EXPECT_EQ(FileBytes("TAVDOR.RNX/inside"), "x");
  // The exact reason also shows that errno from the failed read reached the message unchanged.
  EXPECT_EQ(problem, "cannot read " + folder_ / "TAVDOR.RNX" + ": " + std::strerror(EISDIR));
}

TEST_F(RankingsFileTest, WhatStopsTheRewriteIsTold) {
  WriteFile("TAVDOR.RNX", File({Line("100.00", 4, 0, "Ann")}));
  ASSERT_EQ(::mkdir("Tmp.Fil", 0755), 0);
  std::string problem;
  EXPECT_FALSE(UpdateRankings("John Doe", RankingOutcome::Win(1), &problem));
  EXPECT_EQ(problem, "cannot write " + folder_ / "Tmp.Fil" + ": " + std::strerror(EISDIR))
      << "the file that could not be written";
  // With the first obstacle gone, the lock is the only thing left that can stop the next update.
  ASSERT_EQ(::rmdir("Tmp.Fil"), 0);
  // The update above got as far as the write, so it left a lock file behind, and mkdir needs that
  // name free.
  ASSERT_EQ(::unlink("TAVDOR.LCK"), 0);
  ASSERT_EQ(::mkdir("TAVDOR.LCK", 0755), 0);  // no lock can be taken
  EXPECT_FALSE(UpdateRankings("John Doe", RankingOutcome::Win(1), &problem));
  // rfind from position 0 tests for a prefix; the reason after the colon is left open.
  EXPECT_EQ(problem.rfind("cannot lock " + folder_ / "TAVDOR.LCK" + ": ", 0), 0u) << problem;
}

// Nodes in folders of their own share one list: each node's TAVDOR.RNX is a link to it.
TEST_F(RankingsFileTest, ALinkedFileIsRewrittenWhereItLiesAndTheLinkStays) {
  namespace fs = std::filesystem;
  fs::create_directories("shared");
  fs::create_directories("node1");
  fs::create_directories("node2");
  WriteFile("shared/TAVDOR.RNX", File({Line("100.00", 4, 0, "Ann")}));
  // A relative target is resolved from the folder the link is in, hence the "..". The other node's
  // link is absolute and in small letters, so both forms and both spellings are covered.
  fs::create_symlink("../shared/TAVDOR.RNX", "node1/TAVDOR.RNX");
  fs::create_symlink(fs::absolute("shared/TAVDOR.RNX"), "node2/tavdor.rnx");

  ASSERT_EQ(::chdir("node1"), 0);
  ASSERT_TRUE(UpdateRankings("Bea", RankingOutcome::Win(1)));
  ASSERT_EQ(::chdir("../node2"), 0);
  // Seen from node2, the lock has to be the one beside the shared file; a lock in the node's own
  // folder would not keep the other node out.
  EXPECT_EQ(RankingsFilePlace().lock,
            fs::absolute("../shared/TAVDOR.LCK").lexically_normal().string());
  ASSERT_TRUE(UpdateRankings("Ann", RankingOutcome::Loss()));
  ASSERT_EQ(::chdir(".."), 0);

  // Ann's loss, recorded from node2, is 4-1 and 80.00, and Bea's line from node1 is still there:
  // both updates reached the same file. Ann stays first on points although her percent is lower.
  EXPECT_EQ(FileBytes("shared/TAVDOR.RNX"),
            File({Line("80.00", 4, 1, "Ann"), Line("100.00", 1, 0, "Bea")}));
  for (const char* link : {"node1/TAVDOR.RNX", "node2/tavdor.rnx"}) {
    // A rename onto the link itself would have put a regular file in its place, and that node
    // would have had a list of its own from then on.
    EXPECT_TRUE(fs::is_symlink(link)) << link;
    EXPECT_TRUE(fs::equivalent(link, "shared/TAVDOR.RNX")) << link;
  }
  // The temporary file and the lock beside the shared file, none in the nodes' folders.
  EXPECT_EQ(FileBytes("shared/Tmp.Fil"), "");
  EXPECT_TRUE(fs::exists("shared/TAVDOR.LCK"));
  for (const char* node : {"node1", "node2"}) {
    // The one entry is the link itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(node), fs::directory_iterator()), 1) << node;
  }
}

// A link made before the shared file exists: the first result creates the file at its end.
TEST_F(RankingsFileTest, ALinkToAFileNotYetMadeGetsTheFileAtItsEnd) {
  namespace fs = std::filesystem;
  fs::create_directories("shared");
  // The link points at nothing yet; only the folder it leads to exists.
  fs::create_symlink("shared/TAVDOR.RNX", "TAVDOR.RNX");
  EnsureRankingsFile();
  EXPECT_TRUE(fs::is_symlink("TAVDOR.RNX"));
  EXPECT_EQ(FileBytes("shared/TAVDOR.RNX"), "");
  // Leaves the link without a file again. The empty file just made would otherwise be rewritten as
  // an existing list, without the extra blank expected below.
  fs::remove("shared/TAVDOR.RNX");
  ASSERT_TRUE(UpdateRankings("Bea", RankingOutcome::Win(2)));
  EXPECT_TRUE(fs::is_symlink("TAVDOR.RNX"));
  EXPECT_EQ(FileBytes("shared/TAVDOR.RNX"), NewRankingsFile("Bea", RankingOutcome::Win(2)));
}

TEST_F(RankingsFileTest, TheListIsCreatedEmptyAndReadsOnlyTheEntries) {
  EnsureRankingsFile();
  EXPECT_EQ(FileBytes("TAVDOR.RNX"), "");
  EXPECT_TRUE(ReadRankings(18).empty());
  std::vector<std::string> lines = {"junk"};
  // Points run from 30 down to 1, so the order in the file is easy to tell from the counts.
  for (int i = 30; i > 0; --i) lines.push_back(Line("100.00", i, 0, "P" + std::to_string(i)));
  WriteFile("TAVDOR.RNX", File(lines));
  // The list is there by now, so this call must leave it alone; the entries read next would be
  // missing otherwise.
  EnsureRankingsFile();
  const auto entries = ReadRankings(18);
  ASSERT_EQ(entries.size(), 18u);
  EXPECT_EQ(entries.front().Won, 30);
  // The junk line is not counted towards the 18, so the entries run from 30 to 13. Had it been
  // counted, the last would be P14.
  EXPECT_EQ(RankedName(entries.back().Name), "P13");
}

}  // namespace
