/*
 * Runs the configuration editor against a script and checks what it showed and what it saved. A
 * test first queues keys, clicks and checks on the rig's input; Run() then lets the editor consume
 * them, so a vector filled by queued checks stays empty until Run() has returned. Choose() turns
 * item numbers into arrow keys from the fixture's own record of the highlight, which must agree
 * with the editor's. Where a test needs a TAVDOR.CFG it writes one beforehand, and the saved file
 * is compared or loaded afterwards.
 */
#include "setup/config_editor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <list>
#include <vector>

#include "config/config.h"
#include "platform/keyboard.h"
#include "platform/temp_folder.h"
#include "setup/scripted_input.h"

namespace {

namespace scan = platform::scan;

constexpr char kNewFile[] =
    "\r\n1\r\n2400\r\nJack Sysop\r\nDoors R US BBS\r\nC:\\BBS\\Vostle\r\nDorinfo1.DEF\r\n7\r\n8\r\n"
    "5\r\n12 \r\n0 3\r\n9am\r\n12\r\n1\r\n1\r\n\r\n";

// The value area of an item as it stands, columns 44 to 76.
std::string Padded(const std::string& text) { return text + std::string(33 - text.size(), ' '); }

class ConfigEditorTest : public ::testing::Test {
 protected:
  TempFolder folder;
  SetupRig rig;
  // The item the editor will have highlighted at this point of the script. The editor opens on
  // item 1, so a test that opens it again sets this back to 1 before calling Choose().
  int highlighted = 1;

  // Item n is shown in screen row n + 4: item 1 in row 5, item 17 in row 21.
  std::string Value(int item) const { return rig.Row(item + 4, 44, 76); }

  // Moves the highlight with the arrow keys and chooses the item with Enter.
  void Choose(int item) {
    for (; highlighted < item; ++highlighted) rig.input.Extended(scan::kDown);
    for (; highlighted > item; --highlighted) rig.input.Extended(scan::kUp);
    rig.input.Key(key::kEnter);
  }
  // Records an item's value area when the editor next waits for input.
  void Record(std::vector<std::string>& into, int item) {
    // The item is captured by value because the check runs after this call has returned; the
    // vector is held by reference and must outlive Run().
    rig.input.When([this, &into, item] {
      into.push_back(Value(item));
      return true;
    });
  }
  // A plain key, or an extended one given as 200 plus its scan code.
  void Key(int code) {
    // The offset tells the two kinds of key apart in one int. It has to come off before the cast,
    // since 200 plus a scan code above 55 no longer fits a byte.
    if (code > 200) {
      rig.input.Extended(static_cast<uint8_t>(code - 200));
    } else {
      rig.input.Key(static_cast<uint8_t>(code));
    }
  }
  // Steps a choice item with the keys, recording its value after each one, then ends it.
  const std::vector<std::string>& Steps(int item, std::initializer_list<int> keys) {
    std::vector<std::string>& seen = records_.emplace_back();
    Choose(item);
    // The first entry is the value as the item opens, before a step key is pressed, so n keys give
    // n + 1 entries.
    Record(seen, item);
    for (int k : keys) {
      Key(k);
      Record(seen, item);
    }
    rig.input.Key(key::kEnter);
    return seen;
  }
  // A list, because Steps() returns references to its elements and some tests hold two at once; a
  // std::vector would move its elements as it grows and leave those references dangling.
  std::list<std::vector<std::string>> records_;
  void SaveAndLeave() { Choose(17); }
  void LeaveWithoutSaving() { rig.input.Key(key::kEscape); }

  Config SavedConfig() {
    Config config;
    EXPECT_TRUE(LoadConfig(config));
    return config;
  }
  void Run() {
    EXPECT_TRUE(ConfigEditor(rig.toolkit));
    // Input left over means that the editor ended earlier than the script expected.
    EXPECT_TRUE(rig.input.Done());
  }
};

constexpr int kUp = 200 + scan::kUp;
constexpr int kF1 = 200 + scan::kF1;
constexpr int kSp = key::kSpace;
constexpr int kBs = key::kBackspace;

TEST_F(ConfigEditorTest, AFreshStartShowsTheNewFileValuesAndEscapeWritesNothing) {
  std::vector<std::string> shown;
  rig.input.When([&] {
    for (int item = 1; item <= 15; ++item) shown.push_back(Value(item));
    return true;
  });
  LeaveWithoutSaving();
  // Taken after queuing but before Run(), so it is the screen as it stood before the editor
  // opened, which has to come back when it closes.
  const auto before = rig.fake.video.bytes;
  Run();
  const std::vector<std::string> expected = {"COM1",
                                             "2400",
                                             "Jack Sysop",
                                             "Doors R US BBS",
                                             "C:\\BBS\\Vostle",
                                             "Dorinfo1.DEF",
                                             "7",
                                             "8",
                                             "5",
                                             "12",
                                             "Defaulted 3 Minutes ",
                                             "9am",
                                             "12",
                                             "Yes ",
                                             "Yes "};
  ASSERT_EQ(shown.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(shown[i], Padded(expected[i])) << i + 1;
  EXPECT_FALSE(TempFolder::Exists(folder / "TAVDOR.CFG"));
  EXPECT_EQ(rig.fake.video.bytes, before);
}

TEST_F(ConfigEditorTest, TheFormsFramesTitleAndValueColours) {
  rig.input.When([&] {
    // Row() takes the row first and then the columns, Attr() the column first. An attribute's high
    // digit is the background and its low digit the text: 0x1E is blue (1) under yellow (14).
    EXPECT_EQ(rig.Row(3, 7, 33), " Tavlux  Door Configuration");
    EXPECT_EQ(rig.Attr(7, 3), 0x4F);   // white on red
    EXPECT_EQ(rig.Attr(4, 24), 0x4E);  // the box's frame, yellow on red
    EXPECT_EQ(rig.Row(5, 5, 42), "\xB3  Comm port number                  \xB3");
    EXPECT_EQ(rig.Row(21, 6, 41), "  Exit And Save Data                ");
    EXPECT_EQ(rig.Attr(44, 5), 0x1E);   // item 1 yellow on blue
    EXPECT_EQ(rig.Attr(44, 10), 0x1B);  // items 6 to 11 light cyan on blue
    EXPECT_EQ(rig.Attr(44, 15), 0x1B);
    EXPECT_EQ(rig.Attr(44, 16), 0x1E);
    EXPECT_EQ(rig.Attr(43, 20) & 0xF0, 0x00);  // the exit items' rows on black
    EXPECT_EQ(rig.Attr(76, 21) & 0xF0, 0x00);
    return true;
  });
  LeaveWithoutSaving();
  Run();
  // The status box and its pause came before the list.
  EXPECT_EQ(rig.clock.pauses, std::vector<int>{100});
}

TEST_F(ConfigEditorTest, SavingWritesTheFileLayoutAndTheGameReadsItBack) {
  SaveAndLeave();
  Run();
  EXPECT_EQ(TempFolder::Read(folder / "TAVDOR.CFG"), kNewFile);
  EXPECT_EQ(rig.clock.pauses, (std::vector<int>{100, 1000}));
  Config game;
  DoorSettings door;
  ASSERT_TRUE(ReadConfig(game, door));
  EXPECT_EQ(game.SysopName, "Jack Sysop");
  EXPECT_EQ(game.TimeLimitLine, 12);
  // The paging start is read as minutes after midnight: "9am" is 9 * 60 = 540.
  EXPECT_EQ(door.PageStart, 540);
  EXPECT_EQ(door.PageHours, 12);
  EXPECT_EQ(door.MinutesUsed, 3);
}

TEST_F(ConfigEditorTest, EditedValuesReachTheGame) {
  Choose(4);
  rig.input.Type("Night Owl BBS").Key(key::kEnter);
  Steps(10, {kBs, kBs, kBs, kBs, kBs, kBs, kBs, kBs, kBs, kBs, kBs, kBs});  // to defaulted 3
  Steps(10, {kSp, kSp, kSp, kSp, kSp, kSp, kSp, kSp, kSp, kSp, kSp, kSp});  // defaulted 15
  Steps(2, {kSp, kSp});
  Steps(15, {kSp});
  SaveAndLeave();
  Run();
  Config game;
  DoorSettings door;
  ASSERT_TRUE(ReadConfig(game, door));
  EXPECT_EQ(game.BbsName, "Night Owl BBS");
  EXPECT_EQ(game.TimeLimitLine, 0);
  EXPECT_EQ(door.TimeLimit, 15);
  EXPECT_EQ(game.DefaultBaud, 9600);
  EXPECT_FALSE(game.UseCts);
  EXPECT_TRUE(game.UseRts);
}

TEST_F(ConfigEditorTest, ReservedLineExemptNameAndCharsetAreCarriedThrough) {
  std::string file = kNewFile;
  // substr(2) cuts off the new file's empty first line, a bare CR LF, so that the text put in
  // front takes its place as the reserved line instead of pushing the settings down by one.
  file = "kept as it is\r\n" + file.substr(2) + "Some One\r\nutf-8\r\n";
  TempFolder::Write(folder / "TAVDOR.CFG", file);
  Choose(3);
  rig.input.Type("New Sysop").Key(key::kEnter);
  SaveAndLeave();
  Run();
  std::string expected = file;
  expected.replace(expected.find("Jack Sysop"), 10, "New Sysop");
  EXPECT_EQ(TempFolder::Read(folder / "TAVDOR.CFG"), expected);
}

TEST_F(ConfigEditorTest, EscapeAndItem16DiscardChangesAndTheNextOpeningRereadsTheFile) {
  TempFolder::Write(folder / "TAVDOR.CFG", kNewFile);
  Choose(3);
  rig.input.Type("Changed").Key(key::kEnter);
  Choose(16);
  Run();
  EXPECT_EQ(TempFolder::Read(folder / "TAVDOR.CFG"), kNewFile);
  highlighted = 1;
  // The edit was discarded through item 16, so the second opening must show the name from the file
  // and not one left in memory.
  std::vector<std::string> shown;
  Record(shown, 3);
  LeaveWithoutSaving();
  Run();
  EXPECT_EQ(shown, std::vector<std::string>{Padded("Jack Sysop")});
}

TEST_F(ConfigEditorTest, TimeLimitLineStepsDownThroughTheDefaultedMinutes) {
  const auto& seen = Steps(10, {kBs, kBs, kBs, kBs, kBs, kBs, kBs, kBs, kBs, kBs, kBs,  // to 1
                                kBs, kBs, kBs, kBs, kBs});
  SaveAndLeave();
  Run();
  ASSERT_EQ(seen.size(), 17u);
  EXPECT_EQ(seen[0], Padded("12 "));
  EXPECT_EQ(seen[1], Padded("11 "));
  EXPECT_EQ(seen[11], Padded("1 "));
  EXPECT_EQ(seen[12], Padded("Defaulted 3 Minutes  "));
  EXPECT_EQ(seen[13], Padded("Defaulted 2 Minutes  "));
  EXPECT_EQ(seen[15], Padded("Defaulted 0 Minutes  "));
  EXPECT_EQ(seen[16], Padded("1 "));  // the longer text blanked away
  EXPECT_EQ(SavedConfig().TimeLimitLine, 1);
}

TEST_F(ConfigEditorTest, PairsStepUpFromLine99AndFromDefaulted90) {
  std::string file = kNewFile;
  file.replace(file.find("12 \r\n0 3"), 8, "99 \r\n0 90");
  TempFolder::Write(folder / "TAVDOR.CFG", file);
  const auto& limit = Steps(10, {kSp, kUp});
  const auto& used = Steps(11, {kSp, kF1});
  SaveAndLeave();
  Run();
  EXPECT_EQ(limit, (std::vector<std::string>{Padded("99 "), Padded("Defaulted 1 Minutes  "),
                                             Padded("Defaulted 2 Minutes  ")}));
  EXPECT_EQ(used, (std::vector<std::string>{Padded("Defaulted 90 Minutes  "), Padded("1 "),
                                            Padded("Defaulted 3 Minutes  ")}));
  const Config saved = SavedConfig();
  EXPECT_EQ(saved.TimeLimitLine, 0);
  EXPECT_EQ(saved.DefaultTimeLimit, 2);
  EXPECT_EQ(saved.TimeUsedLine, 0);
  EXPECT_EQ(saved.DefaultTimeUsed, 3);
}

TEST_F(ConfigEditorTest, BothTimeItemsStepUpFromDefaulted89ThroughDefaulted90ToLine1) {
  std::string file = kNewFile;
  file.replace(file.find("12 \r\n0 3"), 8, "0 89\r\n0 89");
  TempFolder::Write(folder / "TAVDOR.CFG", file);
  const auto& limit = Steps(10, {kSp, kSp});
  const auto& used = Steps(11, {kUp, kUp, kBs});
  SaveAndLeave();
  Run();
  EXPECT_EQ(limit, (std::vector<std::string>{Padded("Defaulted 89 Minutes "),
                                             Padded("Defaulted 90 Minutes "), Padded("1 ")}));
  EXPECT_EQ(used, (std::vector<std::string>{Padded("Defaulted 89 Minutes "),
                                            Padded("Defaulted 90 Minutes "), Padded("1 "),
                                            Padded("Defaulted 3 Minutes  ")}));
  const Config saved = SavedConfig();
  EXPECT_EQ(saved.TimeLimitLine, 1);
  EXPECT_EQ(saved.TimeUsedLine, 0);
  EXPECT_EQ(saved.DefaultTimeUsed, 3);
}

TEST_F(ConfigEditorTest, SpeedStepsThroughTheTableAndWraps) {
  // Space and Up move up the table, Backspace and F1 down it, and both ends wrap: below 1200 comes
  // 115200, above 115200 comes 1200.
  const auto& seen = Steps(2, {kSp, kBs, kBs, kBs, kUp, kF1});
  SaveAndLeave();
  Run();
  EXPECT_EQ(seen,
            (std::vector<std::string>{Padded("2400    "), Padded("4800    "), Padded("2400    "),
                                      Padded("1200    "), Padded("115200    "), Padded("1200    "),
                                      Padded("115200    ")}));
  EXPECT_EQ(SavedConfig().DefaultBaud, 115200);
}

TEST_F(ConfigEditorTest, ASpeedOutsideTheTableOpensAt115200) {
  std::string file = kNewFile;
  file.replace(file.find("2400"), 4, "300");
  TempFolder::Write(folder / "TAVDOR.CFG", file);
  std::vector<std::string> list;
  Record(list, 2);
  // No step keys at all: opening the item is enough to turn 300 into 115200, and ending it keeps
  // that value for the save.
  const auto& seen = Steps(2, {});
  SaveAndLeave();
  Run();
  EXPECT_EQ(list, std::vector<std::string>{Padded("300")});
  EXPECT_EQ(seen, std::vector<std::string>{Padded("115200    ")});
  EXPECT_EQ(SavedConfig().DefaultBaud, 115200);
}

TEST_F(ConfigEditorTest, ChoiceRangesAndWraps) {
  struct Case {
    int item;
    const char* fileLine;  // replaces the new file's value on that item's line
    const char* newFileLine;
    std::vector<int> keys;
    std::vector<std::string> seen;
  };
  // The items do not step alike. Item 7 goes up from 99 to 1, but Backspace stops at 1. In items
  // 12 and 13 Space steps down just as Backspace does, while Up steps up, from 24 hours to 0. Item
  // 14 flips with whichever of its three keys is pressed. A paging text without a number opens at
  // 7am, or at 1pm when it holds "pm".
  const Case cases[] = {
      {1, nullptr, nullptr, {kBs, kSp, kSp, kF1}, {"COM1", "COM4", "COM1", "COM2", "COM1"}},
      {7, "\r\n99\r\n", "\r\n7\r\n", {kSp, kBs, kBs}, {"99 ", "1 ", "1 ", "1 "}},
      {12, "\r\n12pm\r\n", "\r\n9am\r\n", {kUp, kSp, kSp}, {"12pm ", "1am ", "12pm ", "11pm "}},
      {12, "\r\n12am\r\n", "\r\n9am\r\n", {kUp, kBs}, {"12am ", "1pm ", "12am "}},
      {12, "\r\nnoon\r\n", "\r\n9am\r\n", {}, {"7am "}},
      {12, "\r\nxam\r\n", "\r\n9am\r\n", {}, {"7am "}},
      {12, "\r\nxpm\r\n", "\r\n9am\r\n", {}, {"1pm "}},
      {13,
       "\r\n24\r\n1\r\n1\r\n",
       "\r\n12\r\n1\r\n1\r\n",
       {kUp, kBs, kSp},
       {"24 ", "0 ", "24 ", "23 "}},
      {14, nullptr, nullptr, {kSp, kBs, kUp}, {"Yes ", "No  ", "Yes ", "No  "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    std::string file = kNewFile;
    // The search texts include the line breaks so that they match a whole line: a bare "12" would
    // be found first in item 10's "12 ", not in item 13's line.
    if (c.fileLine) file.replace(file.find(c.newFileLine), std::strlen(c.newFileLine), c.fileLine);
    TempFolder::Write(folder / "TAVDOR.CFG", file);
    highlighted = 1;
    std::vector<std::string> seen;
    Choose(c.item);
    Record(seen, c.item);
    for (int k : c.keys) {
      Key(k);
      Record(seen, c.item);
    }
    rig.input.Key(key::kEscape);  // Escape ends an item and keeps its value
    LeaveWithoutSaving();
    EXPECT_TRUE(ConfigEditor(rig.toolkit));
    EXPECT_TRUE(rig.input.Done());
    std::vector<std::string> expected;
    for (const std::string& s : c.seen) expected.push_back(Padded(s));
    EXPECT_EQ(seen, expected);
  }
}

TEST_F(ConfigEditorTest, ChainTxtPresetsTheLinesButNotTheDefaultedTimeLimit) {
  std::string file = kNewFile;
  file.replace(file.find("12 \r\n"), 5, "0 45\r\n");
  TempFolder::Write(folder / "TAVDOR.CFG", file);
  Choose(6);
  // Lower case is enough to bring the preset: 2, 2, 20 and 16 for items 7 to 10, and defaulted
  // minutes for item 11.
  rig.input.Type("chain.txt").Key(key::kEnter);
  std::vector<std::string> lines;
  rig.input.When([&] {
    for (int item = 7; item <= 11; ++item) lines.push_back(Value(item));
    return true;
  });
  SaveAndLeave();
  Run();
  EXPECT_EQ(lines, (std::vector<std::string>{Padded("2"), Padded("2"), Padded("20"), Padded("16"),
                                             Padded("Defaulted 3 Minutes ")}));
  const Config saved = SavedConfig();
  EXPECT_EQ(saved.DropFileName, "chain.txt");
  EXPECT_EQ(saved.TimeLimitLine, 16);
  EXPECT_EQ(saved.DefaultTimeLimit, 0);  // not written for a line number; 45 stayed in memory
}

TEST_F(ConfigEditorTest, DorinfoPresetAndOtherNames) {
  std::string file = kNewFile;
  file.replace(file.find("\r\n7\r\n8\r\n5\r\n12 \r\n0 3"), 21, "\r\n1\r\n2\r\n3\r\n0 45\r\n4 ");
  TempFolder::Write(folder / "TAVDOR.CFG", file);
  Choose(6);
  // This name has no preset, so items 7 to 11 must keep what the file gave them.
  rig.input.Type("door.sys").Key(key::kEnter);
  std::vector<std::string> unchanged;
  rig.input.When([&] {
    for (int item = 7; item <= 11; ++item) unchanged.push_back(Value(item));
    return true;
  });
  Choose(6);
  rig.input.Type("xDORINFO1.DEFx").Key(key::kEnter);  // 13 characters are kept
  std::vector<std::string> preset;
  rig.input.When([&] {
    for (int item = 6; item <= 11; ++item) preset.push_back(Value(item));
    return true;
  });
  LeaveWithoutSaving();
  Run();
  EXPECT_EQ(unchanged, (std::vector<std::string>{Padded("1"), Padded("2"), Padded("3"),
                                                 Padded("Defaulted 45 Minutes "), Padded("4")}));
  EXPECT_EQ(preset,
            (std::vector<std::string>{Padded("xDORINFO1.DEF"), Padded("7"), Padded("8"),
                                      Padded("5"), Padded("12"), Padded("Defaulted 3 Minutes ")}));
}

TEST_F(ConfigEditorTest, DirectoryLosesItsTrailingSeparatorAndIsTested) {
  std::vector<std::string> messages;
  auto noteMessage = [&] {
    rig.input.When([&] {
      messages.push_back(rig.Row(8, 34, 47));
      return true;
    });
  };
  Choose(5);
  rig.input.Type("C:\\BBS\\").Key(key::kEnter);
  // Queued between the Enter that ends the text and the one that closes the box, so the check runs
  // while the message is on the screen.
  noteMessage();
  rig.input.Key(key::kEnter);  // closes the message box
  std::vector<std::string> shown;
  Record(shown, 5);
  // Made at once, while the script is still being built, so it exists by the time "doors/" is
  // tested; the different letter case must not matter.
  std::filesystem::create_directory(folder / "Doors");
  Choose(5);
  rig.input.Type("doors/").Key(key::kEnter);
  Record(shown, 5);
  SaveAndLeave();
  Run();
  EXPECT_EQ(messages, std::vector<std::string>{"Path Not Found"});
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], Padded("C:\\BBS"));
  EXPECT_EQ(shown[1], Padded("doors"));
  EXPECT_EQ(SavedConfig().BbsDirectory, "doors");
}

// A folder longer than its field: shown as far as the value area goes, kept whole when not
// edited, and typed longer than the field when edited.
TEST_F(ConfigEditorTest, TheFolderItemTakesAPathLongerThanItsField) {
  const std::string longFolder = "/home/bbs/mystic/temp/node1/" + std::string(92, 'f');
  std::string file = kNewFile;
  file.replace(file.find("C:\\BBS\\Vostle"), 13, longFolder);
  // Forty characters, where editing would keep 19. The item is not opened here, so the name must
  // be saved whole.
  file.replace(file.find("Jack Sysop"), 10, "A Sysop Name Longer Than The Field Holds");
  TempFolder::Write(folder / "TAVDOR.CFG", file);
  std::vector<std::string> shown;
  Record(shown, 5);
  Steps(1, {kSp});  // another item edited: the folder's line stays as it stood
  SaveAndLeave();
  Run();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], longFolder.substr(0, 33));
  std::string expected = file;
  expected.replace(expected.find("\r\n1\r\n"), 5, "\r\n2\r\n");
  EXPECT_EQ(TempFolder::Read(folder / "TAVDOR.CFG"), expected);

  // Typed anew, "~/" at its start is the sysop's home.
  const std::string typed = "~/bbs/" + std::string(100, 't');
  highlighted = 1;  // a new opening starts on item 1
  Choose(5);
  rig.input.Type(typed).Key(key::kEnter);
  rig.input.Key(key::kEnter);  // "Path Not Found"
  SaveAndLeave();
  const char* home = ::getenv("HOME");
  // Copied, since setenv() may invalidate the pointer that getenv() returned. HOME is changed just
  // around Run() because the typed path is processed there.
  const std::string savedHome = home != nullptr ? home : "";
  ::setenv("HOME", "/srv/sysop", 1);
  Run();
  ::setenv("HOME", savedHome.c_str(), 1);
  EXPECT_EQ(SavedConfig().BbsDirectory, "/srv/sysop/bbs/" + std::string(100, 't'));
}

TEST_F(ConfigEditorTest, TextItemsKeepTheirCapacity) {
  Choose(3);
  rig.input.Type(std::string(30, 'n')).Key(key::kEscape);  // Escape keeps the text too
  Choose(6);
  rig.input.Type("ABCDEFGHIJKLMNOP").Extended(scan::kDown);
  SaveAndLeave();
  Run();
  const Config saved = SavedConfig();
  EXPECT_EQ(saved.SysopName, std::string(19, 'n'));  // columns 44 to 62
  EXPECT_EQ(saved.DropFileName, "ABCDEFGHIJKLM");
}

TEST_F(ConfigEditorTest, MouseFirstClickHighlightsSecondEdits) {
  // Item 14 is in row 14 + 4 = 18. The second click opens it, so the Space that follows flips its
  // value to No.
  rig.input.Click(10, 18).Click(10, 18);  // item 14, RTS
  rig.input.Key(kSp).Key(key::kEnter);
  rig.input.Click(10, 21).Click(30, 21);  // item 17: highlight, then choose
  Run();
  EXPECT_FALSE(SavedConfig().UseRts);
}

TEST_F(ConfigEditorTest, AGarbageFileOpensWithTheReadingRulesValues) {
  const std::string garbage =
      "\x01\x02 reserved line that is far too long for its field\r\n"
      "99999999999999999999\r\n-7\r\nname\tname\r\n\r\n\r\n\r\nabc\r\n";
  TempFolder::Write(folder / "TAVDOR.CFG", garbage);
  // The expected values come from the loader instead of being written out, so the test checks that
  // the editor shows what the loader makes of such a file.
  Config expected;
  ASSERT_TRUE(LoadConfig(expected));
  std::vector<std::string> shown;
  rig.input.When([&] {
    for (int item = 1; item <= 15; ++item) shown.push_back(Value(item));
    return true;
  });
  Steps(1, {kSp});
  Steps(2, {kSp});
  Steps(12, {kUp});
  Steps(13, {kBs});
  SaveAndLeave();
  Run();
  ASSERT_EQ(shown.size(), 15u);
  EXPECT_EQ(shown[0], Padded("COM" + std::to_string(expected.ComPort)));
  EXPECT_EQ(shown[1], Padded(std::to_string(expected.DefaultBaud)));
  EXPECT_EQ(shown[2], Padded(expected.SysopName));
  const Config saved = SavedConfig();
  EXPECT_GE(saved.ComPort, 1);
  EXPECT_LE(saved.ComPort, 4);
  EXPECT_EQ(saved.DefaultBaud, 1200);  // 115200 and one step on
  // The file ends before the paging lines. The start therefore opens at 7am and one step up gives
  // 8am; the hours step down from 0 round to 24.
  EXPECT_EQ(saved.PagingStart, "8am");
  EXPECT_EQ(saved.PagingHours, 24);
  EXPECT_EQ(saved.Reserved, expected.Reserved);
}

TEST_F(ConfigEditorTest, AFileThatCannotBeReadHaltsTheProgram) {
  std::filesystem::create_directory(folder / "tavdor.cfg");  // found, but no file to read
  // No keys are queued: the editor must give up before it waits for input.
  EXPECT_FALSE(ConfigEditor(rig.toolkit));
  bool found = false;
  for (int row = 1; row <= 25; ++row) {
    found |= rig.Row(row).find(" TAVDOR.CFG File Not Found ... Execution Halted. ") == 0;
  }
  EXPECT_TRUE(found);
}

TEST_F(ConfigEditorTest, AFailedSaveIsReportedAndTheEditsStay) {
  // A folder in the file's place, made after the editor has loaded, cannot be written.
  Choose(3);
  rig.input.Type("Kept Edit").Key(key::kEnter);
  // Has to happen inside the script: a folder made before Run() would already stop the loading, as
  // in the test above.
  rig.input.When([&] {
    std::filesystem::create_directory(folder / "TAVDOR.CFG");
    return true;
  });
  SaveAndLeave();
  std::vector<std::string> messages;
  rig.input.When([&] {
    messages.push_back(rig.Row(8, 29, 51));
    return true;
  });
  rig.input.Key(key::kEnter);  // closes the message
  // With the folder gone the second save goes through, and it must contain the edit made before
  // the first one failed.
  rig.input.When([&] {
    std::filesystem::remove(folder / "TAVDOR.CFG");
    return true;
  });
  rig.input.Key(key::kEnter);  // item 17 is still highlighted: save again
  Run();
  EXPECT_EQ(messages, std::vector<std::string>{"Cannot Write TAVDOR.CFG"});
  EXPECT_EQ(SavedConfig().SysopName, "Kept Edit");
}

}  // namespace
