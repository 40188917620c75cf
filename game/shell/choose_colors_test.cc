/*
 * Checks the two colour rings as plain functions, then plays the whole colour screen through a
 * fixture with queued keys. Local mode covers the layout and the caller's arrows; remote mode adds
 * the F5 notice, the sysop's takeover and a dropped carrier. The remote tests compare the local
 * screen with the bytes sent down the line, because some text is meant for one side alone. Where
 * the order of events matters, a key carries a gate that holds it back until the screen or door
 * has reached the wanted state.
 */
#include "game/shell/choose_colors.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/shell/banners.h"
#include "game/shell/game_test_support.h"

namespace {

// Collects the colour after each step, without the starting one. Leaving callers at 0 selects the
// caller's ring, as 0 is no colour of either ring.
std::vector<int> Walk(uint8_t from, int step, int times, uint8_t callers = 0) {
  std::vector<int> seen;
  for (int i = 0; i < times; ++i) {
    from = callers ? NextSysopColor(from, step, callers) : NextCallerColor(from, step);
    seen.push_back(from);
  }
  return seen;
}

TEST(ColorRingTest, TheCallersRingRunsTwoToSevenAndTenToFourteen) {
  // Eleven steps, one for each colour of the ring, lead back to 10 in both directions.
  EXPECT_EQ(Walk(10, 1, 11), (std::vector<int>{11, 12, 13, 14, 2, 3, 4, 5, 6, 7, 10}));
  EXPECT_EQ(Walk(10, -1, 11), (std::vector<int>{7, 6, 5, 4, 3, 2, 14, 13, 12, 11, 10}));
}

TEST(ColorRingTest, TheSysopsRingPassesOverTheCallersColour) {
  EXPECT_EQ(Walk(9, 1, 3, 12), (std::vector<int>{10, 11, 13}));
  // From 3 the step left lands on the caller's 2 and moves on to 1; the next one wraps to 14.
  EXPECT_EQ(Walk(3, -1, 2, 2), (std::vector<int>{1, 14}));
  // Without the caller's 10 the ring has twelve colours: step twelve is back on 9, and step
  // thirteen passes over 10 again to 11.
  EXPECT_EQ(Walk(9, 1, 13, 10), (std::vector<int>{11, 12, 13, 14, 1, 2, 3, 4, 5, 6, 7, 9, 11}));
  EXPECT_EQ(Walk(9, -1, 2, 5), (std::vector<int>{7, 6}));
}

class ChooseColorsTest : public testing::Test {
 protected:
  // The mode is a parameter so that the remote tests can share this setup; player 1 is to move, as
  // the caller chooses first.
  explicit ChooseColorsTest(GameFixture::Mode mode = GameFixture::Mode::kLocal) : f(mode) {
    f.game.SideToMove = 1;
  }
  // The caller's swatch shows the colour the caller is on.
  KeyGate CallerOn(uint8_t colour) {
    // Both character and attribute are compared, so a blank cell that happens to have the right
    // colour does not release the key.
    return [this, colour] { return f.Char(12, 11) == 220 && f.Attr(12, 11) == Attr(colour); };
  }
  GameFixture f;
};

TEST_F(ChooseColorsTest, TheScreenShowsTheBannerTheOpponentsColourAndTheCallersChoice) {
  f.game.Player2.Color = 13;
  f.Player1Presses(kEnter);
  ChooseColors(f.context);
  EXPECT_EQ(f.Row(3, 1, 15), std::string(15, ' '));
  EXPECT_EQ(f.Row(3, 16, 15 + static_cast<int>(BackgammonBanner()[0].size())),
            BackgammonBanner()[0]);
  EXPECT_EQ(f.Row(5, 16, 15 + static_cast<int>(BackgammonBanner()[2].size())),
            BackgammonBanner()[2]);
  EXPECT_EQ(f.Attr(16, 3), Attr(11));
  EXPECT_EQ(f.Row(8, 1, 29), " Use Left/Right Arrow Keys to");
  EXPECT_EQ(f.Row(9, 1, 65), " Select Your Desired Color....                   Opponent's Color");
  EXPECT_EQ(f.Row(13, 1, 28), " Press <ENTER> when Done....");
  // The opponent's swatch follows 54 blanks, so its six cells are columns 55 to 60.
  for (int x = 55; x <= 60; ++x) {
    EXPECT_EQ(f.Char(x, 11), 220);
    EXPECT_EQ(f.Attr(x, 11), Attr(13));
  }
  for (int x = 12; x <= 17; ++x) {
    EXPECT_EQ(f.Char(x, 11), 220);
    EXPECT_EQ(f.Attr(x, 11), Attr(10));
  }
  EXPECT_EQ(f.game.Player1.Color, 10);         // Enter at once: light green
  EXPECT_EQ(f.Row(14), std::string(80, ' '));  // no F5 notice in local mode
  EXPECT_TRUE(f.game.Player2.IsComputer);
}

TEST_F(ChooseColorsTest, AceyDeuceyHasItsOwnBannerIndentedFourteen) {
  f.game.Variant = kAceyDeucey;
  f.Player1Presses(kEnter);
  ChooseColors(f.context);
  EXPECT_EQ(f.Row(4, 1, 14 + static_cast<int>(AceyDeuceyBanner()[1].size())),
            std::string(14, ' ') + AceyDeuceyBanner()[1]);
}

TEST_F(ChooseColorsTest, TheArrowKeysWalkTheRingUntilEnter) {
  // The caller starts on 10. Five steps right pass 11, 12, 13 and 14 to reach 2; seven steps left
  // pass 7 down to 2 and wrap to 14; keypad 6, 6, 4 goes 11, 12, 11.
  struct Case {
    std::vector<std::string> keys;
    int colour;
  } cases[] = {
      {{kPcRight}, 11},      {{kPcRight, kPcRight, kPcRight, kPcRight, kPcRight}, 2},
      {{kPcLeft}, 7},        {{kPcLeft, kPcLeft, kPcLeft, kPcLeft, kPcLeft, kPcLeft, kPcLeft}, 14},
      {{"6", "6", "4"}, 11},  // the numeric keypad
  };
  for (const Case& c : cases) {
    // A fresh fixture for each case keeps the colour and screen of the one before out of it.
    GameFixture g;
    for (const std::string& k : c.keys) g.Player1Presses(k);
    g.Player1Presses(kEnter);
    ChooseColors(g.context);
    EXPECT_EQ(g.game.Player1.Color, c.colour);
    EXPECT_EQ(g.Attr(12, 11), Attr(c.colour));
    EXPECT_TRUE(g.keyboard.keys.Empty());
  }
}

class RemoteChooseColorsTest : public ChooseColorsTest {
 protected:
  RemoteChooseColorsTest() : ChooseColorsTest(GameFixture::Mode::kRemote) {}
};

TEST_F(RemoteChooseColorsTest, TheF5NoticeIsForTheSysopsEyesOnly) {
  f.Player1Presses(kAnsiRight);
  f.Player1Presses(kEnter);
  ChooseColors(f.context);
  EXPECT_EQ(f.Row(14, 1, 39), " SysOp .. Press [F5] to Join Game..... ");
  // The notice is on the local screen but absent from the sent bytes. The next check finds other
  // text of the same screen there, so the absence is not just an empty line.
  EXPECT_EQ(f.Line().sent.find("Press [F5]"), std::string::npos);
  EXPECT_NE(f.Line().sent.find("Opponent's Color"), std::string::npos);
  EXPECT_EQ(f.game.Player1.Color, 11);
  EXPECT_TRUE(f.game.Player2.IsComputer);
  // Still the caller's side: the sysop's part, which would set -1, did not run.
  EXPECT_EQ(f.game.SideToMove, 1);
}

// The sysop presses F5 while the caller chooses; once the caller is done the sysop takes over
// player 2 and picks a colour at the local keyboard, passing over the caller's.
TEST_F(RemoteChooseColorsTest, TheSysopJoinsAndChoosesAnotherColour) {
  f.SysopPresses(kF5);
  // Each key waits for the swatch of the step before it, so the caller visibly passes 10 and 11
  // and presses Enter on 12.
  f.Player1Presses(kAnsiRight, CallerOn(10));
  f.Player1Presses(kAnsiRight, CallerOn(11));
  f.Player1Presses(kEnter, CallerOn(12));
  f.SysopPlays(kPcRight);
  f.SysopPlays(kPcRight);
  f.SysopPlays(kPcRight);
  f.SysopPlays(kEnter);
  ChooseColors(f.context);

  EXPECT_EQ(f.game.Player1.Color, 12);
  EXPECT_EQ(f.game.Player2.Color, 13);  // 9, 10, 11, then 13 past the caller's 12
  EXPECT_FALSE(f.game.Player2.IsComputer);
  EXPECT_EQ(f.game.Player2.Name, "Jack Sysop");
  EXPECT_EQ(f.game.SideToMove, -1);
  EXPECT_FALSE(f.door.SysopJoin);
  EXPECT_EQ(f.Row(14, 1, 37), " Jack Sysop ONLINE AND PLAYING LOCAL ");
  // The two bells leave no mark on the screen row, so they are looked for in the sent bytes.
  EXPECT_NE(f.Line().sent.find(" Jack Sysop ONLINE AND PLAYING LOCAL \a\a"), std::string::npos);
  // The caller's screen loses the heading for the sysop's name; the local one shows the
  // sysop's own instructions over it.
  EXPECT_NE(f.Line().sent.find(std::string(39, ' ') + "\x1b[9;50HJack Sysop"), std::string::npos);
  EXPECT_EQ(f.Row(8, 36, 73), "SySop...  Use Left/Right Arrow Keys to");
  EXPECT_EQ(f.Row(9, 46, 74), "Select Your Desired Color....");
  EXPECT_EQ(f.Row(13, 1, 39), " SysOp Selecting Color Standby....     ");
  EXPECT_EQ(f.Line().sent.find("SySop..."), std::string::npos);
  for (int x = 55; x <= 60; ++x) EXPECT_EQ(f.Attr(x, 11), Attr(13));
  EXPECT_TRUE(f.keyboard.keys.Empty());
}

TEST_F(RemoteChooseColorsTest, ASysopStartingOnTheCallersColourIsMovedOffIt) {
  f.game.Player2.Color = 10;
  f.SysopPresses(kF5);
  f.Player1Presses(kEnter, CallerOn(10));
  f.SysopPlays(kEnter);
  ChooseColors(f.context);
  EXPECT_EQ(f.game.Player1.Color, 10);
  // Player 2 moved from 10 to 11 before the first key was read; the sysop pressed nothing but
  // Enter.
  EXPECT_EQ(f.game.Player2.Color, 11);
}

// The carrier drops while the caller chooses after the sysop pressed F5: the sysop's part
// still sets up and ends at once.
TEST_F(RemoteChooseColorsTest, ALostCarrierAfterF5EndsTheSysopsPartAtOnce) {
  f.SysopPresses(kF5);
  f.Player1Presses(kAnsiRight, [this] {
    // Hanging up before F5 has registered would end the caller's loop with no sysop to join, and
    // the case would not be reached.
    if (!f.door.SysopJoin) return false;
    f.Line().HangUp();
    return true;
  });
  ChooseColors(f.context);
  EXPECT_FALSE(f.game.Player2.IsComputer);
  EXPECT_EQ(f.game.Player2.Name, "Jack Sysop");
  // The colour player 2 started with: the loop ended before an arrow could move it.
  EXPECT_EQ(f.game.Player2.Color, 9);
  EXPECT_EQ(f.Row(13, 1, 39), " SysOp Selecting Color Standby....     ");
}

}  // namespace
