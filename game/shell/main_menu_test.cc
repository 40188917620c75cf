// The main menu: the ANSI question, the title screen, the dispatch of the caller's choice and
// what the menu resets before every choice.
#include "game/shell/main_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "door/scheduled_keys_test_support.h"
#include "game/shell/banners.h"
#include "game/shell/instructions.h"
#include "game/shell/title_screen.h"
#include "platform/keyboard.h"
#include "platform/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Each test runs in a fresh current folder, where the rankings file is looked for.
class InScratchFolder {
 public:
  static void WriteRankings(const std::string& text) { std::ofstream("TAVDOR.RNX") << text; }

 private:
  TempFolder folder_;
};

// A rankings line as the game writes it.
std::string ChampionLine(const std::string& name, int won, int lost) {
  char line[128];
  const double percent = lost == 0 ? 100.0 : won * 100.0 / (won + lost);
  std::snprintf(line, sizeof line, "%6.2f%15d%15d%25s\r\n", percent, won, lost, name.c_str());
  return line;
}

template <class DoorSide>
struct MenuFixture : InScratchFolder, DoorSide {
  Config config;
  GameState game;
  GameContext context{this->platform, this->door, config, game};
  std::vector<std::string> calls;
  MenuChoices choices;

  MenuFixture() {
    this->door.UserName = "Jane Caller";
    game.Player2.Color = 9;
    choices.chooseColors = [this](GameContext& c) { Record("colors", c); };
    choices.playGame = [this](GameContext& c) { Record("play", c); };
    choices.showChampions = [this](GameContext& c) { Record("champions", c); };
  }
  // What a choice found when it was started.
  void Record(const std::string& what, GameContext& c) {
    calls.push_back(what + " v" + std::to_string(c.game.Variant) + " c" +
                    std::to_string(c.game.Player2.Color) + " " + c.game.Player2.Name +
                    (c.game.Player2.IsComputer ? " computer" : " human") + " side" +
                    std::to_string(c.game.SideToMove));
  }
  void Run() { MainMenu(context, choices); }
};

using LocalMenu = MenuFixture<ScheduledDoorFixture>;
using RemoteMenu = MenuFixture<RemoteDoorFixture>;

TEST(TitleScreen, BannersVersionAndMenuItemsInTheirColours) {
  ScheduledDoorFixture f;
  TitleScreen(f.door);
  struct Row {
    int row;
    int column;
    std::string text;
    uint8_t attr;
  } rows[] = {
      {1, 1, std::string(14, ' ') + "\xd2\xc4\xbf  \xd6\xc4\xc4\xbf \xd6", 0x0A},
      {2, 15, "\xc7\xc4\xc1\xbf \xc7\xc4\xc4\xb4 \xba", 0x0A},
      {3, 15, "\xd0\xc4\xc4\xd9 \xd0  \xc1", 0x0A},
      {4, 1, "                                     A N D", 0x0F},
      {5, 1, std::string(14, ' ') + "\xd6\xc4\xc4\xbf \xd6\xc4\xc4\xbf \xd2\xc4\xc4\xbf", 0x0B},
      {6, 64, "\xd3\xc4\xc4\xb4 ", 0x0B},  // each acey-deucey line ends in a blank
      {7, 15, "\xd0  \xc1 \xd3\xc4\xc4\xd9", 0x0B},
      {8, 1, "                            Version 2.52", 0x0D},
      {11, 1, " [B]  BackGammon ", 0x0E},
      {12, 1, " [A]  Acey-Deucey ", 0x0B},
      {13, 1, " [P]  Play Against SysOp..", 0x0D},
      {14, 1, " [R]  Rankings", 0x0A},
      {15, 1, " [I]  Instructions", 0x0E},
      {16, 1, " [Q]  Quit Back to BBS", 0x0C},
  };
  for (const Row& r : rows) {
    const int last = r.column + static_cast<int>(r.text.size()) - 1;
    EXPECT_EQ(f.Row(r.row, r.column, last), r.text) << "row " << r.row;
    EXPECT_EQ(f.fake.video.Attr(last - 1, r.row), r.attr) << "row " << r.row;
  }
  EXPECT_EQ(f.fake.console.WhereY(), 17);
}

// With games between callers on, one more item of its own below the sysop's; the rest moves
// down a row, as it stands.
TEST(TitleScreen, PlayAnotherCallerItemWhenOn) {
  ScheduledDoorFixture off, on;
  TitleScreen(off.door);
  TitleScreen(on.door, {.nodePlay = true});
  EXPECT_EQ(on.Row(14, 1, 25), " [N]  Play Another Caller");
  EXPECT_EQ(on.fake.video.Attr(3, 14), 0x09);
  for (int row = 1; row <= 13; ++row) EXPECT_EQ(on.Row(row, 1, 80), off.Row(row, 1, 80)) << row;
  for (int row = 14; row <= 16; ++row) {
    EXPECT_EQ(on.Row(row + 1, 1, 80), off.Row(row, 1, 80)) << row;
  }
  EXPECT_EQ(on.fake.console.WhereY(), off.fake.console.WhereY() + 1);
}

TEST(TitleScreen, BannersUseOnlyTheBoxDrawingCharacters) {
  const std::string allowed("\xb3\xb4\xba\xbf\xc1\xc2\xc4\xc7\xd0\xd2\xd3\xd6\xd9\xda ", 15);
  for (const auto* banner : {&BackgammonBanner(), &AceyDeuceyBanner()}) {
    for (const std::string& line : *banner) {
      EXPECT_EQ(line.find_first_not_of(allowed), std::string::npos);
      EXPECT_EQ(line.size(), banner == &BackgammonBanner() ? 51u : 53u);
    }
  }
}

TEST(MainMenu, ALocalUserIsNotAskedAboutAnsiAndQuitsWithALowerCaseQ) {
  LocalMenu f;
  f.keys.At(0, "q");
  f.Run();
  EXPECT_FALSE(f.Shows("ANSI"));
  EXPECT_EQ(f.fake.clock.pauses.front(), 1000);
  EXPECT_TRUE(f.Shows("\n\n Selection? =>Q\n"));
  EXPECT_TRUE(f.Shows(" [Q]  Quit Back to BBS"));
  EXPECT_TRUE(f.calls.empty());
  EXPECT_FALSE(f.door.Aborted);
}

TEST(MainMenu, TheAnsiQuestion) {
  struct Case {
    const char* rankings;  // file content, or nullptr for no file
    const char* name;
    const char* answer;
    bool asked, menu;
  } cases[] = {
      {nullptr, "Jane Caller", "n", true, false}, {nullptr, "Jane Caller", "\r", true, true},
      {nullptr, "Jane Caller", "Y", true, true},  {"Jane Caller", "Jane Caller", "", false, true},
      {"Bobby Jones", "Bob", "y", true, true},  // a name inside another is not a match
      {"Bob", "Bobby", "y", true, true},
  };
  for (const Case& c : cases) {
    RemoteMenu f;
    f.door.UserName = c.name;
    if (c.rankings)
      f.WriteRankings(ChampionLine("Ann Other", 9, 1) + ChampionLine(c.rankings, 3, 1));
    f.Caller(1500, c.answer);  // late enough for a known caller, who first pauses a second
    f.Caller(3000, "q");
    f.Run();
    EXPECT_EQ(f.SentHas(" Are You Using ANSI Graphics ?? (Y/n) "), c.asked) << c.name;
    EXPECT_EQ(f.SentHas(" Selection? =>"), c.menu) << c.name << " " << c.answer;
    EXPECT_EQ(f.SentHas(" Sorry. This Door Requires the Use of ANSI Graphics.... \r\n"), !c.menu);
    if (!c.menu) {
      EXPECT_EQ(f.fake.clock.pauses.back(), 3000);
    }
    EXPECT_FALSE(f.door.Aborted);
  }
}

TEST(MainMenu, NoTimeLeftAtTheQuestionSaysSoAndClearsTheScreen) {
  RemoteMenu f;
  f.door.TimeLimit = 0;
  f.Caller(100, "y");
  f.Run();
  EXPECT_TRUE(f.door.Aborted);
  EXPECT_TRUE(f.SentHas(" Out of Time... or Door File Configuration Error..   \r\n"));
  EXPECT_FALSE(f.SentHas("Sorry"));
  EXPECT_FALSE(f.SentHas(" Selection? =>"));
  // Both screens cleared at the end, the caller's cursor homed.
  EXPECT_TRUE(f.Sent().ends_with("\x1b[0;37;1;40m\x1b[2J\x1b[H"));
  EXPECT_EQ(f.Row(1), std::string(80, ' '));
}

TEST(MainMenu, DispatchAndWhatEachPassResets) {
  LocalMenu f;
  f.choices.playGame = [&f](GameContext& c) {
    f.Record("play", c);
    // The sysop joined and played red; the next pass must bring the computer back.
    c.game.Player2 = PlayerRecord{"Jack Sysop", 4, 0, false};
    c.game.SideToMove = -1;
  };
  f.keys.At(0, "xbbarp\x1bi\r\rq");
  f.Run();
  const std::vector<std::string> expected = {
      "colors v0 c9 COMPUTER computer side1",
      "play v0 c9 COMPUTER computer side1",
      // Backgammon keeps the colour of the sysop's last game; acey-deucey resets it.
      "colors v0 c4 COMPUTER computer side1",
      "play v0 c4 COMPUTER computer side1",
      "colors v1 c9 COMPUTER computer side1",
      "play v1 c9 COMPUTER computer side1",
      // The acey-deucey game was against the sysop too, whose colour stays for what follows.
      "champions v1 c4 COMPUTER computer side1",
  };
  EXPECT_EQ(f.calls, expected);
  EXPECT_EQ(f.keys.Left(), 0u);
  EXPECT_TRUE(f.Shows(" Selection? =>Q"));  // the title screen came back after the last choice
  EXPECT_TRUE(f.Shows(" [B]  BackGammon"));
}

// N starts the game between callers only when the setting is on; off, N is no choice.
TEST(MainMenu, PlayAnotherCallerOnlyWhenTheSettingIsOn) {
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on);
    LocalMenu f;
    f.config.Settings.NodePlay = on;
    f.choices.playAnotherCaller = [&f](GameContext& c) { f.Record("another caller", c); };
    f.keys.At(0, "nq");
    f.Run();
    if (on) {
      EXPECT_EQ(f.calls, std::vector<std::string>{"another caller v0 c9 COMPUTER computer side1"});
      EXPECT_TRUE(f.Shows(" [N]  Play Another Caller"));
    } else {
      EXPECT_TRUE(f.calls.empty());
      EXPECT_FALSE(f.Shows("Play Another Caller"));
    }
  }
}

// A sysop's monitor learns what the caller is doing: the menu, a game from the colour choice
// on, paging, and the menu again after each.
TEST(MainMenu, WhatTheCallerIsDoingIsReportedForAMonitor) {
  LocalMenu f;
  std::vector<platform::CallActivity> during;
  f.choices.chooseColors = [&](GameContext& c) { during.push_back(c.door.Activity()); };
  f.choices.playGame = [&](GameContext& c) { during.push_back(c.door.Activity()); };
  f.keys.At(0, "bp\x1bq");
  f.Run();
  using platform::CallActivity;
  EXPECT_EQ(during, (std::vector<CallActivity>{CallActivity::kGame, CallActivity::kGame}));
  std::vector<CallActivity> reported;
  for (const platform::CallStatus& status : f.fake.monitor.reports) {
    if (reported.empty() || reported.back() != status.activity) reported.push_back(status.activity);
  }
  EXPECT_EQ(f.fake.monitor.reports.back().name, "Jane Caller");
  EXPECT_EQ(reported, (std::vector<CallActivity>{CallActivity::kMenu, CallActivity::kGame,
                                                 CallActivity::kMenu, CallActivity::kPaging,
                                                 CallActivity::kMenu}));
}

TEST(MainMenu, PagingAndInstructionsComeBackToTheTitleScreen) {
  RemoteMenu f;
  f.door.UserName = "Jane Caller";
  f.WriteRankings(ChampionLine("Jane Caller", 1, 1));
  // Each key after the known caller's second of pause, when the prompt waits for it.
  f.Caller(2000, "p");
  f.Caller(3000, "\x1b");  // no paging after all
  f.Caller(4000, "I");
  f.Caller(5000, "\r");
  f.Caller(6000, "\r");
  f.Caller(7000, "q");
  f.Run();
  const std::string sent = f.Sent();
  const size_t paging = sent.find(" You May Page the SysOp");
  const size_t instructions = sent.find("Instructions For Playing Tavlux");
  const size_t secondPage = sent.find("   Rolling Doubles:");
  const size_t quit = sent.find(" Selection? =>Q");
  ASSERT_NE(paging, std::string::npos);
  ASSERT_NE(instructions, std::string::npos);
  ASSERT_NE(secondPage, std::string::npos);
  ASSERT_NE(quit, std::string::npos);
  EXPECT_LT(paging, instructions);
  EXPECT_LT(instructions, secondPage);
  EXPECT_LT(secondPage, quit);
  // A title screen between each choice and the next prompt.
  EXPECT_NE(sent.find(" [Q]  Quit Back to BBS", paging), std::string::npos);
  EXPECT_NE(sent.find(" [Q]  Quit Back to BBS", secondPage), std::string::npos);
}

TEST(MainMenu, AnEnterTypedAheadWithTheChoiceDoesNotSkipTheFirstInstructionsPage) {
  RemoteMenu f;
  f.WriteRankings(ChampionLine("Jane Caller", 1, 1));
  // The caller's terminal sends the choice with an Enter after it, in one go.
  f.Caller(2000, "I\r");
  f.Caller(10'000, "\r");
  f.Caller(20'000, "\r");
  f.Caller(30'000, "q");
  // What the caller had been sent just before pressing Enter on the first page.
  std::string beforeEnter;
  const auto poll = f.line().onPoll;
  f.line().onPoll = [&] {
    poll();
    if (f.fake.clock.SteadyMs() < 10'000) beforeEnter = f.line().sent;
  };
  f.Run();
  EXPECT_NE(beforeEnter.find("Instructions For Playing Tavlux"), std::string::npos);
  EXPECT_NE(beforeEnter.find(" back to the beginning)."), std::string::npos);
  EXPECT_NE(beforeEnter.find("Press <ENTER>.."), std::string::npos);
  EXPECT_EQ(beforeEnter.find("   Rolling Doubles:"), std::string::npos)
      << "the second page came before the caller pressed Enter on the first";
  // Each Enter the caller pressed later ended one page; then the menu took the Q.
  const std::string sent = f.Sent();
  const size_t secondPage = sent.find("   Rolling Doubles:");
  ASSERT_NE(secondPage, std::string::npos);
  EXPECT_NE(sent.find(" Selection? =>Q", secondPage), std::string::npos);
}

TEST(MainMenu, AChatRequestAtThePromptRunsTheChatAndThePromptRepeats) {
  LocalMenu f;
  f.keys.ExtendedAt(0, platform::scan::kF1);
  f.keys.At(5000, "q");  // typed later: keys waiting when F1 is handled are discarded
  f.Run();
  // The local chat's note, then the title screen again and the prompt answered with Q.
  EXPECT_EQ(f.fake.clock.pauses, (std::vector<int>{1000, 2000}));
  EXPECT_TRUE(f.Shows(" Selection? =>Q"));
  EXPECT_FALSE(f.door.ChatRequested);
  EXPECT_TRUE(f.calls.empty());
}

TEST(MainMenu, F10EndsTheMenuWithBothScreensCleared) {
  LocalMenu f;
  f.keys.ExtendedAt(0, platform::scan::kF10);
  f.keys.At(5000, "b");
  f.Run();
  EXPECT_TRUE(f.door.Aborted);
  EXPECT_TRUE(f.calls.empty());
  EXPECT_EQ(f.keys.Left(), 1u);
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(f.Row(r), std::string(80, ' ')) << r;
}

TEST(MainMenu, AColourChoiceThatEndsTheCallStartsNoGame) {
  LocalMenu f;
  f.choices.chooseColors = [&f](GameContext& c) {
    f.Record("colors", c);
    c.door.Aborted = true;
  };
  f.keys.At(0, "a");
  f.Run();
  ASSERT_EQ(f.calls.size(), 1u);
  EXPECT_EQ(f.calls[0].substr(0, 6), "colors");
}

TEST(MainMenu, ACarrierLostAtThePromptActsOnNothing) {
  RemoteMenu f;
  f.WriteRankings(ChampionLine("Jane Caller", 1, 0));
  f.HangUpAt(1000);
  f.Caller(2000, "b");
  f.Run();
  EXPECT_TRUE(f.calls.empty());
  EXPECT_FALSE(f.door.Online());
}

TEST(CallerIsRanked, ExactNamesOnly) {
  struct Case {
    std::string file;
    const char* name;
    bool ranked;
  } cases[] = {
      {ChampionLine("Jane Caller", 3, 1), "Jane Caller", true},
      {ChampionLine("Jane Caller", 3, 1), "jane caller", false},  // letter case counts
      {ChampionLine("Jane Caller", 3, 1), "Jane", false},
      {ChampionLine("Jane", 3, 1), "Jane Caller", false},
      // The first line of a new file has one more blank before the name.
      {"100.00              2              0 " + std::string(14, ' ') + "Jane Caller\r\n",
       "Jane Caller", true},
      // A hand-edited line that does not parse hides no later line.
      {"junk here\r\n" + ChampionLine("Jane Caller", 0, 1), "Jane Caller", true},
      {ChampionLine("Ann", 1, 1) + ChampionLine("Jane Caller", 0, 1) + ChampionLine("Zed", 0, 0),
       "Jane Caller", true},
      {"", "Jane Caller", false},
      {ChampionLine("", 1, 1), "", false},
  };
  for (const Case& c : cases) {
    InScratchFolder folder;
    folder.WriteRankings(c.file);
    EXPECT_EQ(CallerIsRanked(c.name), c.ranked) << c.name << " in " << c.file;
  }
  InScratchFolder empty;
  EXPECT_FALSE(CallerIsRanked("Jane Caller"));  // no file at all
}

TEST(Instructions, TwoPagesWithCentredTitleBars) {
  ScheduledDoorFixture f;
  f.keys.At(100, "x\r");
  f.keys.At(200, "\r");
  ShowInstructions(f.door);
  const std::string bar =
      std::string(24, ' ') + "Instructions For Playing Tavlux" + std::string(24, ' ');
  EXPECT_EQ(f.Row(1, 1, 79), bar);                  // the second page's
  EXPECT_EQ(f.fake.video.Attr(1, 1) & 0x70, 0x70);  // on light grey
  EXPECT_EQ(f.Row(2), std::string(80, ' '));
  EXPECT_EQ(f.Row(3, 1, 40), "   Rolling Doubles:  If a player Rolls D");
  EXPECT_EQ(f.fake.video.Attr(4, 3), 0x0F);
  EXPECT_TRUE(
      f.Shows("\n   Moving pips From the BAR :  Players are required to move all pips off\n"
              " the BAR before any other pip can be moved.\n\nPress <ENTER>..\n"));
  EXPECT_EQ(f.fake.video.Attr(1, 13), 0x0A);  // the prompt in light green
  EXPECT_EQ(f.keys.Left(), 0u);
}

}  // namespace

// A door in a league (TAVLEAG.CFG in its folder) has one more item; without the file the key
// does nothing and the title screen is as it always was.
TEST(MainMenu, LeagueChampionsOnlyForADoorInALeague) {
  for (const bool league : {false, true}) {
    LocalMenu f;
    if (league) std::ofstream("TAVLEAG.CFG") << "LEAGUE=x\n";
    f.choices.showLeagueChampions = [&f](GameContext& c) { f.Record("league", c); };
    f.keys.At(0, "lrq");
    f.Run();
    std::vector<std::string> expected = {"champions v0 c9 COMPUTER computer side1"};
    if (league) expected.insert(expected.begin(), "league v0 c9 COMPUTER computer side1");
    EXPECT_EQ(f.calls, expected) << league;
    EXPECT_EQ(f.Shows(" [L]  League Champions"), league);
    EXPECT_EQ(f.Row(15, 1, 22), league ? " [L]  League Champions" : " [I]  Instructions    ");
    EXPECT_EQ(f.Row(league ? 17 : 16, 1, 22), " [Q]  Quit Back to BBS");
  }
}
