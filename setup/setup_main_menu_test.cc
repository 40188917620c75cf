/*
 * Runs the whole setup program on a fake platform, with scripted keys and clicks in place of the
 * sysop, and checks the screens, files and exit codes that result. Conditions in the script double
 * as probes: they are evaluated while the program polls for a key, copy part of the screen and
 * return true, which lets the next key through. The steps therefore have to be queued before the
 * run, in the order in which the screens appear.
 */
#include "setup/setup_main_menu.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/keyboard.h"
#include "platform/temp_folder.h"
#include "setup/scripted_input.h"

namespace {

namespace fs = std::filesystem;

class SetupMainTest : public ::testing::Test {
 protected:
  TempFolder folder;
  SetupRig rig;
  std::vector<platform::VideoMemory> menuScreens;  // the screen at each wait in the main menu

  // Notes the screen when the main menu next waits (its items stand on rows 3 to 5).
  void NoteMenuScreen() {
    rig.input.When([this] {
      menuScreens.push_back(rig.fake.video);
      return true;
    });
  }
  // Also checks that the script was used up, so a run that ends too early fails even when its exit
  // code is right.
  int Run() {
    const int code = SetupMain(rig.platform);
    EXPECT_TRUE(rig.input.Done()) << rig.input.Left() << " scripted steps left";
    return code;
  }
  // Looks at column 3 of rows 3 to 5, one row for each item: attribute 0x70 on row 4 = 2 + 2 gives
  // "2".
  std::string Highlighted(const platform::VideoMemory& screen) {
    for (int item = 1; item <= 3; ++item) {
      if (screen.Attr(3, 2 + item) == 0x70) return std::to_string(item);
    }
    return "none";
  }
};

TEST_F(SetupMainTest, QuitKeysEndWithTheClosingScreen) {
  for (const char* keys : {"q", "Q", "\x1B"}) {
    SCOPED_TRACE(keys);
    SetupRig fresh;  // each run on a fresh screen
    fresh.input.Type(keys);
    EXPECT_EQ(SetupMain(fresh.platform), 0);
    EXPECT_TRUE(fresh.input.Done());
    EXPECT_EQ(fresh.Row(3, 20, 54), "\xDA" + std::string(33, '\xC4') + "\xBF");
    EXPECT_EQ(fresh.Row(4, 20, 54), "\xB3" + std::string(33, ' ') + "\xB3");
    EXPECT_EQ(fresh.Row(5, 22, 46), " BBS Door Setup Program. ");
    EXPECT_EQ(fresh.Row(6, 22, 34), " Version 1.00");
    EXPECT_EQ(fresh.Row(7, 20, 54), "\xC0" + std::string(33, '\xC4') + "\xD9");
    EXPECT_EQ(fresh.Row(10, 1, 11), " Exit..... ");
    EXPECT_EQ(fresh.Attr(1, 10), 0x0F);
    EXPECT_EQ(fresh.Row(2), std::string(80, ' '));
    EXPECT_EQ(fresh.Attr(1, 25) & 0xF0, 0x00);  // cleared on black
    EXPECT_EQ(fresh.fake.console.WhereY(), 11);
    EXPECT_FALSE(fresh.fake.mouse.visible);
    ASSERT_FALSE(fresh.fake.speaker.tones.empty());
    EXPECT_EQ(fresh.fake.speaker.tones.back(), 0);
  }
}

TEST_F(SetupMainTest, TheOpeningScreenAndTheMenu) {
  NoteMenuScreen();
  rig.input.Type("q");
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(menuScreens.size(), 1u);
  const platform::VideoMemory& s = menuScreens[0];
  const std::string bottom = "               BBS Door Setup Program  Version 1.0";
  for (int c = 1; c <= 80; ++c) {
    // Columns up to the text's length hold its characters in 0x7F; the rest of the row must still
    // show full blocks (219) in 0x07.
    const bool text25 = c <= static_cast<int>(bottom.size());
    EXPECT_EQ(s.Char(c, 25), text25 ? static_cast<uint8_t>(bottom[c - 1]) : 219) << c;
    EXPECT_EQ(s.Attr(c, 25), text25 ? 0x7F : 0x07) << c;
    const bool text1 = c <= 7;
    EXPECT_EQ(s.Char(c, 1), text1 ? static_cast<uint8_t>("  Setup"[c - 1]) : 219) << c;
    EXPECT_EQ(s.Attr(c, 1), text1 ? 0x7F : 0x07) << c;
  }
  for (int row = 2; row <= 24; ++row) {
    for (int c = 1; c <= 80; ++c) {
      // The menu's frame takes columns 2 to 21 of rows 2 to 6. These cells are left out here, and
      // two of the corners are checked after the loop.
      const bool menu = c >= 2 && c <= 21 && row >= 2 && row <= 6;
      if (menu) continue;
      ASSERT_EQ(s.Char(c, row), 176) << c << "," << row;
      ASSERT_EQ(s.Attr(c, row), 0x17) << c << "," << row;
    }
  }
  EXPECT_EQ(s.Char(2, 2), 218);
  EXPECT_EQ(s.Char(21, 6), 217);
  EXPECT_EQ(Highlighted(s), "1");
  // The pointer went to the top-left corner and was shown.
  EXPECT_EQ(rig.fake.mouse.calls.front(), "show");
}

TEST_F(SetupMainTest, TheEditorAndTheInstallerGiveTheMenuScreenBack) {
  NoteMenuScreen();
  rig.input.Type("c");
  std::string editorTitle;
  // The title has to be copied while the editor waits for a key, because the menu screen is back
  // once Escape has closed it.
  rig.input.When([&] {
    editorTitle = rig.Row(3, 7, 33);
    return true;
  });
  rig.input.Key(key::kEscape);
  NoteMenuScreen();
  rig.input.Type("i");
  std::string installerTitle;
  rig.input.When([&] {
    installerTitle = rig.Row(6, 24, 49);
    return true;
  });
  rig.input.Key(key::kEscape);
  NoteMenuScreen();
  rig.input.Type("q");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(editorTitle, " Tavlux  Door Configuration");
  EXPECT_EQ(installerTitle, " Tavlux  Door Installation");
  ASSERT_EQ(menuScreens.size(), 3u);
  // The same screen each time, apart from the highlight on the item last chosen.
  EXPECT_EQ(Highlighted(menuScreens[1]), "1");
  EXPECT_EQ(Highlighted(menuScreens[2]), "2");
  // Both screens have item 1 highlighted, so they can be compared byte for byte.
  EXPECT_EQ(menuScreens[0].bytes, menuScreens[1].bytes);
  for (int row = 1; row <= 25; ++row) {
    // The highlight has moved from item 1 to item 2, which stand on rows 3 and 4, so only these
    // rows may differ.
    if (row == 3 || row == 4) continue;
    for (int c = 1; c <= 80; ++c) {
      ASSERT_EQ(menuScreens[2].Char(c, row), menuScreens[0].Char(c, row)) << c << "," << row;
      ASSERT_EQ(menuScreens[2].Attr(c, row), menuScreens[0].Attr(c, row)) << c << "," << row;
    }
  }
}

TEST_F(SetupMainTest, OneClickHighlightsInstallASecondStartsIt) {
  rig.input.Click(8, 4);
  // Queued between the clicks, so the screen is copied after the first click has been taken and
  // before the second arrives: Install is highlighted but not yet started.
  NoteMenuScreen();
  rig.input.Click(8, 4);
  std::string installerTitle;
  rig.input.When([&] {
    installerTitle = rig.Row(6, 24, 49);
    return true;
  });
  rig.input.Key(key::kEscape).Type("q");
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(menuScreens.size(), 1u);
  EXPECT_EQ(Highlighted(menuScreens[0]), "2");
  EXPECT_EQ(installerTitle, " Tavlux  Door Installation");
}

TEST_F(SetupMainTest, AfterAnInstallTheEditorWorksOnTheInstalledFile) {
  const std::string play = folder / "play";
  fs::create_directory(play);
  TempFolder::Write(
      play + "/TAVDOR.CFG",
      "\r\n2\r\n9600\r\nShipped Sysop\r\nShip BBS\r\nC:\\BBS\r\nDORINFO1.DEF\r\n7\r\n8\r\n"
      "5\r\n12 \r\n0 3\r\n9am\r\n12\r\n1\r\n1\r\n\r\n");
  for (const char* name : {"TAVDOR.DOC", "TAVCFG.DOC", "TAVDOR", "ANSI.EMU", "setup"}) {
    TempFolder::Write(play + "/" + name, name);
  }
  // The installer copies from the folder of the program's path, so this makes play the source.
  rig.fake.system.programPath = play + "/setup";
  const std::string target = folder / "door";
  rig.input.Type("i").Key(key::kEnter).Type(target).Key(key::kEnter);
  for (int box = 0; box < 3; ++box) {
    // Each Enter is held back until a box shows its prompt, so that nothing earlier in the
    // installation can read it.
    rig.input.When([this] { return rig.Row(10, 33, 48) == " Press [Enter].."; });
    rig.input.Key(key::kEnter);
  }
  rig.input.Type("c");
  std::string sysop;
  rig.input.When([&] {
    // Copied before the following keys change the name, to show that the form was filled from the
    // installed file.
    sysop = rig.Row(7, 44, 56);
    return true;
  });
  // Item 3 gets a new name, then Exit And Save Data.
  rig.input.Extended(platform::scan::kDown).Extended(platform::scan::kDown).Key(key::kEnter);
  rig.input.Type("Door Sysop").Key(key::kEnter);
  // With i from 3 to 16 this makes 14 steps down, from item 3 to item 17.
  for (int i = 3; i < 17; ++i) rig.input.Extended(platform::scan::kDown);
  rig.input.Key(key::kEnter).Type("q");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(sysop, "Shipped Sysop");
  EXPECT_EQ(fs::current_path(), fs::path(target));
  const std::string saved = TempFolder::Read(target + "/TAVDOR.CFG");
  // The line ends on both sides make the name match as a whole line.
  EXPECT_NE(saved.find("\r\nDoor Sysop\r\n"), std::string::npos);
  // The shipped file must keep its old name, which shows that the save went to the target folder
  // and not to the source.
  EXPECT_EQ(TempFolder::Read(play + "/TAVDOR.CFG").find("Door Sysop"), std::string::npos);
}

TEST_F(SetupMainTest, AnUnreadableConfigurationFileEndsWithExitCode1) {
  // A folder under the configuration file's name is found but cannot be read as a file, which
  // forces the read error.
  fs::create_directory(folder / "TAVDOR.CFG");
  rig.input.Type("c");
  EXPECT_EQ(Run(), 1);
}

TEST_F(SetupMainTest, WithoutAMouseTheKeyboardAloneRunsIt) {
  rig.fake.mouse.present = false;
  // Two steps down from item 1 reach Quit, item 3, and Enter chooses it.
  rig.input.Extended(platform::scan::kDown).Extended(platform::scan::kDown).Key(key::kEnter);
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(rig.fake.mouse.calls.empty());
  EXPECT_EQ(rig.fake.mouse.x, 0);  // never moved
}

}  // namespace
