/*
 * Checks how a starting board is chosen and how a position file's text is read. The fixture's
 * tests go through SetUpBoard with a file, a folder or nothing under the board file's name in the
 * current folder, and count the generator's reseeds. The others hand text straight to
 * ReadBoardFile and compare whole boards, so a count stored in a wrong slot fails as surely as a
 * missing one.
 */
#include "game/play/board_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/fake_platform.h"
#include "platform/temp_folder.h"

namespace {

// Each test runs in a fresh folder made the current one, where the game looks for the file.
class SetUpBoardTest : public testing::Test {
 protected:
  static void Write(const std::string& name, const std::string& bytes) {
    TempFolder::Write(name, bytes);
  }
  GameState SetUpFresh(uint8_t variant) {
    GameState game;
    game.Variant = variant;
    // No expected board has a count on slot 7, so a setup that failed to clear the old position
    // would show.
    game.Board[7] = 4;  // left over from a game before
    SetUpBoard(game, random_);
    return game;
  }

  platform::FakeRandom random_;
  TempFolder folder_;
};

BoardCounts Standard() {
  BoardCounts b;
  // Each side adds up to 15: 2+5+3+5 positive, 2+5+3+5 negative.
  for (auto [slot, count] :
       {std::pair{1, 2}, {12, 5}, {17, 3}, {19, 5}, {24, -2}, {13, -5}, {8, -3}, {6, -5}}) {
    b[slot] = static_cast<int16_t>(count);
  }
  return b;
}

TEST_F(SetUpBoardTest, WithoutAFileTheStandardPosition) {
  const GameState game = SetUpFresh(kBackgammon);
  EXPECT_EQ(game.Board, Standard());
  EXPECT_EQ(random_.reseeds, 1);
}

TEST_F(SetUpBoardTest, AceyDeuceyStartsAllAtStartAndIgnoresTheFile) {
  Write("Board.Dat", "5 3\n");
  const GameState game = SetUpFresh(kAceyDeucey);
  BoardCounts expected;
  expected[Start1] = 15;
  expected[Start2] = -15;
  EXPECT_EQ(game.Board, expected);
  // The reseed comes before the position is chosen, so it happens on this path too.
  EXPECT_EQ(random_.reseeds, 1);
}

TEST_F(SetUpBoardTest, TheFileIsFoundWhateverTheCaseOfItsName) {
  Write("BOARD.DAT", "24 -2\r\n3 4\r\n");
  const GameState game = SetUpFresh(kBackgammon);
  BoardCounts expected;
  expected[24] = -2;
  expected[3] = 4;
  EXPECT_EQ(game.Board, expected);
}

TEST_F(SetUpBoardTest, AFileThatCantBeReadGivesAnEmptyBoard) {
  // A folder under the file's name passes the existence check but can't be read; the board is
  // cleared before the read, so it stays empty rather than standard.
  ASSERT_EQ(::mkdir("board.dat", 0755), 0);
  EXPECT_EQ(SetUpFresh(kBackgammon).Board, BoardCounts{});
}

struct FileCase {
  const char* name;
  const char* text;
  std::vector<std::pair<int, int>> slots;  // every slot not named holds 0
};

TEST(ReadBoardFile, ReadsPairsByItsRules) {
  // Cut to 16 bits, 65535 would become -1 and 65561 would become 25, both real slots. The end-mark
  // text is split in two literals because "\x1a1" would be taken as one longer hex escape.
  const FileCase cases[] = {
      {"one pair a line", "24 -2\n1 2\n", {{24, -2}, {1, 2}}},
      {"a slot named twice keeps its last count", "24 -2\n5 1\n24 -3\n", {{24, -3}, {5, 1}}},
      {"the rest of a line is skipped", "24 -2 13 -5\n1 2 junk\n", {{24, -2}, {1, 2}}},
      {"a pair may run over a line end", "24\n-2 9 9\n1 2\n", {{24, -2}, {1, 2}}},
      {"blanks, tabs and signs", "  +12\t 5 \r\n\n\n -1 3\n", {{12, 5}, {-1, 3}}},
      {"the slack slots take counts", "-10 1\n36 -1\n", {{-10, 1}, {36, -1}}},
      {"a slot beyond the board skips its line", "37 4\n-11 2 1 1\n99999 5\n3 3\n", {{3, 3}}},
      {"a slot beyond 16 bits is not folded onto the board", "65535 7\n65561 8\n", {}},
      {"a bad number stops the reading", "24 -2\n1 x\n6 -5\n", {{24, -2}}},
      {"a bad slot stops the reading", "24 -2\nbad 1\n6 -5\n", {{24, -2}}},
      {"a slot without a count is no pair", "24 -2\n0 -3\n7", {{24, -2}, {0, -3}}},
      {"blank lines at the end name no slot", "0 -3\n\n  \n", {{0, -3}}},
      {"the end-of-file mark ends the text",
       "24 -2\n\x1a"
       "1 2\n",
       {{24, -2}}},
      {"hex numbers read as the run-time library reads them", "$18 -$2\n", {{24, -2}}},
      {"an empty file", "", {}},
  };
  for (const FileCase& c : cases) {
    // ReadBoardFile doesn't clear what it is given, so each case needs a new board.
    BoardCounts board;
    ReadBoardFile(c.text, board);
    BoardCounts expected;
    for (auto [slot, count] : c.slots) expected[slot] = static_cast<int16_t>(count);
    EXPECT_EQ(board, expected) << c.name;
  }
}

// Counts aren't held to 15 a side.
TEST(ReadBoardFile, PlaysWhateverTheFileSets) {
  BoardCounts board;
  ReadBoardFile("24 -2\n1 40\n2 -40\n", board);
  EXPECT_EQ(board[1], 40);
  EXPECT_EQ(board[2], -40);
}

}  // namespace
