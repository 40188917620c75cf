#include "setup/installer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/folders.h"
#include "platform/keyboard.h"
#include "platform/temp_folder.h"
#include "setup/scripted_input.h"

namespace {

namespace fs = std::filesystem;

// The door's files as a build ships them, in the letter case of a Linux build.
const char* const kShipped[] = {"TAVDOR.CFG", "TAVDOR.DOC", "TAVCFG.DOC",
                                "TAVDOR",     "ANSI.EMU",   "setup"};

class InstallerTest : public ::testing::Test {
 public:
  TempFolder folder;
  SetupRig rig;
  std::string source;
  std::vector<std::string> messages;    // every message box, in order
  std::vector<std::string> pauseNotes;  // row 10 from column 30 at each 2000 ms pause

  void SetUp() override {
    source = folder / "play";
    fs::create_directory(source);
    for (const char* name : kShipped) Ship(name);
    // StartingFolder takes the directory of this path, which makes both fields start on the
    // source.
    rig.fake.system.programPath = source + "/setup";
    // SettleTarget holds its note on the screen for 2000 ms, so this is the moment to read it; the
    // 100 ms waits between files are passed over.
    rig.clock.onPause = [this](int ms) {
      if (ms == 2000) pauseNotes.push_back(rig.Row(10, 30, 52));
    };
  }

  void Ship(const std::string& name) {
    TempFolder::Write(source + "/" + name, "contents of " + name);
    // The two programs are shipped executable so that a test can see whether copying keeps the
    // permission.
    if (name == "TAVDOR" || name == "setup") ::chmod((source + "/" + name).c_str(), 0755);
  }

  // Closes the next message box with Enter once it is on the screen, noting its text.
  void Answer() {
    rig.input.When([this] {
      if (rig.Row(10, 33, 48) != " Press [Enter]..") return false;
      std::string text = rig.Row(8, 26, 54);
      text.erase(0, text.find_first_not_of(' '));
      text.erase(text.find_last_not_of(' ') + 1);
      messages.push_back(text);
      return true;
    });
    rig.input.Key(key::kEnter);
  }

  // Replaces an untouched path field's text by typing it.
  void TypePath(const std::string& path) { rig.input.Type(path).Key(key::kEnter); }

  void Run() {
    // The comparison takes in every byte of the screen, so a box not fully removed or a changed
    // colour fails the test.
    const auto before = rig.fake.video.bytes;
    Installer(rig.toolkit);
    EXPECT_EQ(rig.fake.video.bytes, before) << "the screen was not given back";
    EXPECT_TRUE(rig.input.Done()) << rig.input.Left() << " scripted steps left";
  }

  // Sorted, because a directory is listed in no fixed order. A folder that does not exist gives an
  // empty list and no error.
  std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    if (!fs::exists(dir)) return names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Escape comes while the installer waits after the given file.
  void EscapeInTheWaitAfterFile(size_t copied) {
    const std::string target = folder / "wait";
    rig.input.Key(key::kEnter);
    TypePath(target);
    Answer();  // Installation Begins
    size_t waits = 0;
    rig.clock.onPause = [&](int ms) { waits += ms == 100; };
    rig.input.When([&] { return waits >= copied; }).Key(key::kEscape);
    Answer();  // Installation Aborted
    Run();
    EXPECT_EQ(messages, (std::vector<std::string>{"Installation Begins", "Installation Aborted"}));
    // With all six files copied this still holds, and the messages above show that the run
    // nevertheless counts as aborted.
    EXPECT_EQ(FilesIn(target).size(), copied) << "the copying stops before the next file";
  }
};

TEST_F(InstallerTest, TheDialogueStartsOnTheProgramsFolder) {
  // The step serves as a probe: it runs when the installer first asks for input, with the dialogue
  // fully drawn, and returns true at once so that the Escape behind it can follow.
  rig.input.When([&] {
    EXPECT_EQ(rig.Row(6, 24, 49), " Tavlux  Door Installation");
    EXPECT_EQ(rig.Row(9, 17, 43), "Installing From (Path).... ");
    // A text of n characters starting at column 17 ends at column 16 + n.
    EXPECT_EQ(rig.Row(10, 17, 16 + static_cast<int>(source.size())), source);
    EXPECT_EQ(rig.Row(13, 17, 16 + static_cast<int>(source.size())), source);
    EXPECT_EQ(rig.Row(12, 17, 43), "Where To Install (Path)... ");
    EXPECT_EQ(rig.Row(16, 33, 46), " <ESC> Cancel ");
    // Black on light grey, which sets the cancel label off from the red box.
    EXPECT_EQ(rig.Attr(33, 16), 0x70);
    EXPECT_EQ(rig.Attr(17, 10), 0x0E);
    EXPECT_EQ(rig.Attr(63, 10) & 0xF0, 0x00);  // the field's 47 cells on black
    // Column 64 is the first cell behind the field's 47; 4 is the red of the box and E its yellow.
    EXPECT_EQ(rig.Attr(64, 10), 0x4E);         // the box behind it
    EXPECT_EQ(rig.fake.console.WhereX(), 17);
    EXPECT_EQ(rig.fake.console.WhereY(), 10);
    return true;
  });
  rig.input.Key(key::kEscape);
  Run();
  EXPECT_TRUE(messages.empty());
}

TEST_F(InstallerTest, ANormalInstallCopiesEverythingAndEntersTheTarget) {
  const std::string target = folder / "newdoor";
  rig.input.Key(key::kEnter);
  TypePath(target);
  Answer();  // Installation Begins
  Answer();  // Installation Complete
  Answer();  // Select Configuration Next
  Run();
  EXPECT_EQ(messages, (std::vector<std::string>{"Installation Begins", "Installation Complete",
                                                "Select Configuration Next"}));
  // The note has 22 characters and columns 30 to 52 are 23 cells, hence the blank at the end. The
  // longer "Cannot create directory" fills all of them.
  EXPECT_EQ(pauseNotes, std::vector<std::string>{"  Directory Created... "});
  for (const char* name : kShipped) {
    EXPECT_EQ(TempFolder::Read(target + "/" + name), std::string("contents of ") + name);
  }
  struct stat st;
  ASSERT_EQ(::stat((target + "/TAVDOR").c_str(), &st), 0);
  // The executable bit has to survive the copying, or the installed program could not be started.
  EXPECT_TRUE(st.st_mode & S_IXUSR);
  EXPECT_EQ(fs::current_path(), fs::path(target));
  // One wait for each of the six files, the last one included.
  EXPECT_EQ(std::count(rig.clock.pauses.begin(), rig.clock.pauses.end(), 100), 6);
}

// An upgrade into a configured door folder: the sysop's TAVDOR.CFG (in any letter case)
// stays as it is, a message box says so, every other file is copied over the old one.
TEST_F(InstallerTest, AnUpgradeKeepsTheConfigurationAndCopiesTheRest) {
  for (const char* configName : {"TAVDOR.CFG", "tavdor.cfg"}) {
    SCOPED_TRACE(configName);
    fs::current_path(folder.Path());
    messages.clear();
    const std::string target = folder / (std::string("door-") + configName);
    fs::create_directory(target);
    const std::string configured = "\r\n1\r\n38400\r\nMy Sysop\r\n";
    TempFolder::Write(target + "/" + configName, configured);
    TempFolder::Write(target + "/TAVDOR", "the old game");
    std::string copyLine;
    rig.input.Key(key::kEnter);
    TypePath(target);
    Answer();  // Installation Begins
    rig.input.When([&] {
      copyLine = rig.Row(5, 12, 70);
      return true;
    });
    Answer();  // the configuration kept
    Answer();  // Installation Complete
    Answer();  // Select Configuration Next
    Run();
    EXPECT_EQ(messages,
              (std::vector<std::string>{"Installation Begins", "Existing TAVDOR.CFG Kept",
                                        "Installation Complete", "Select Configuration Next"}));
    EXPECT_EQ(copyLine.rfind("Keeping " + target + "/TAVDOR.CFG", 0), 0u) << copyLine;
    EXPECT_EQ(TempFolder::Read(target + "/" + configName), configured);
    for (const char* name : kShipped) {
      if (std::string(name) == "TAVDOR.CFG") continue;
      EXPECT_EQ(TempFolder::Read(target + "/" + name), std::string("contents of ") + name) << name;
    }
    EXPECT_EQ(FilesIn(target).size(), 6u) << "no second configuration file";
    EXPECT_EQ(fs::current_path(), fs::path(target));
  }
}

// Paths longer than their fields, from a source in a deep folder into one typed from "~/".
TEST_F(InstallerTest, LongPathsAndTheHomeFolder) {
  // Seventy characters in the last folder alone make the source longer than the 46 visible cells,
  // so its field has to scroll while it is typed.
  const std::string deep = folder / ("play/" + std::string(70, 'd'));
  fs::create_directories(deep);
  for (const char* name : kShipped) {
    fs::copy_file(source + "/" + name, deep + "/" + name);
  }
  const char* home = ::getenv("HOME");
  // Copied into a string at once, because the setenv below may invalidate what getenv returned.
  const std::string savedHome = home != nullptr ? home : "";
  ::setenv("HOME", folder.Path().c_str(), 1);
  TypePath(deep);
  std::string target = "~/" + std::string(60, 'n');
  rig.input.Type(target);
  // Looks at the field before Enter is sent. The typed path has 62 characters and the cursor
  // stands behind them in column 62, so the last 45 are in view with a blank after them.
  rig.input.When([&] {
    // The field shows the part of the typed path around the cursor, inside its cells.
    EXPECT_EQ(rig.Row(13, 17, 62), target.substr(target.size() - 45) + " ");
    EXPECT_EQ(rig.Attr(65, 13), 0x4E);  // the box's red behind the field, untouched
    return true;
  });
  rig.input.Key(key::kEnter);
  Answer();  // Installation Begins
  Answer();  // Installation Complete
  Answer();  // Select Configuration Next
  Run();
  ::setenv("HOME", savedHome.c_str(), 1);
  // "~" stood for the temporary folder while HOME pointed there, so the files must be found under
  // the expanded path and not in a folder named "~".
  const std::string installed = folder / std::string(60, 'n');
  EXPECT_EQ(messages, (std::vector<std::string>{"Installation Begins", "Installation Complete",
                                                "Select Configuration Next"}));
  for (const char* name : kShipped) {
    EXPECT_EQ(TempFolder::Read(installed + "/" + name), std::string("contents of ") + name);
  }
  EXPECT_EQ(fs::current_path(), fs::path(installed));
}

TEST_F(InstallerTest, TheCopyingScreenNamesEachFile) {
  const std::string target = folder / "t";
  fs::create_directory(target);
  std::vector<std::string> rows;
  rig.input.Key(key::kEnter);
  TypePath(target);
  Answer();
  // Queued ahead of the matching Answer, because that one closes the box with Enter. Returning
  // false until the prompt appears makes the step wait for the box and not read too early.
  rig.input.When([&] {  // at the "Installation Complete" box, the copying screen is under it
    if (rig.Row(10, 33, 48) != " Press [Enter]..") return false;
    rows.push_back(rig.Row(3, 12, 35));
    rows.push_back(rig.Row(5, 12, 80));
    rows.push_back(rig.Row(24, 10, 71));
    return true;
  });
  Answer();
  Answer();
  Run();
  EXPECT_TRUE(pauseNotes.empty());  // an existing target is used as it stands
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], " Press <ESC> to Abort...");
  const std::string line = "Copying TAVDOR.CFG to " + target + "/TAVDOR.CFG";
  EXPECT_EQ(rows[1].substr(0, line.size()), line);
  // The box is 62 cells wide, columns 10 to 71: two corners and 60 line characters in the codes of
  // the DOS character set. An intact bottom line shows that nothing was written over it.
  EXPECT_EQ(rows[2], "\xC0" + std::string(60, '\xC4') + "\xD9");  // the box's bottom line
}

// Source files are found in any letter case, but the copies take the names from the install list,
// so "tavdor.cfg" arrives as "TAVDOR.CFG".
TEST_F(InstallerTest, NamesAreFoundWithoutRegardToLetterCase) {
  fs::remove(source + "/TAVDOR.CFG");
  fs::remove(source + "/ANSI.EMU");
  TempFolder::Write(source + "/tavdor.cfg", "lower");
  TempFolder::Write(source + "/Ansi.Emu", "mixed");
  const std::string target = folder / "t";
  rig.input.Key(key::kEnter);
  TypePath(target);
  Answer();
  Answer();
  Answer();
  Run();
  EXPECT_EQ(TempFolder::Read(target + "/TAVDOR.CFG"), "lower");
  EXPECT_EQ(TempFolder::Read(target + "/ANSI.EMU"), "mixed");
}

// Two installs on one rig: the first misses one file and completes, the second misses two and
// aborts.
TEST_F(InstallerTest, OneMissingFileIsToleratedTwoAbort) {
  fs::remove(source + "/TAVDOR.DOC");
  {
    const std::string target = folder / "one";
    rig.input.Key(key::kEnter);
    TypePath(target);
    Answer();  // Installation Begins
    Answer();  // File Not Found
    Answer();  // Installation Complete
    Answer();  // Select Configuration Next
    Run();
    EXPECT_EQ(messages,
              (std::vector<std::string>{"Installation Begins", "File Not Found",
                                        "Installation Complete", "Select Configuration Next"}));
    // Six files less the missing one; the failure does not stop the files that come after it.
    EXPECT_EQ(FilesIn(target).size(), 5u);
  }
  // The first install made its target the current folder. Setting it back gives the last check a
  // meaning: an aborted install must leave the current folder alone.
  fs::current_path(folder.Path());
  messages.clear();
  fs::remove(source + "/ANSI.EMU");
  const std::string target = folder / "two";
  rig.input.Key(key::kEnter);
  TypePath(target);
  Answer();  // Installation Begins
  Answer();  // File Not Found (TAVDOR.DOC)
  Answer();  // File Not Found (ANSI.EMU)
  Answer();  // Too Many Files Missing
  Answer();  // Installation Aborted
  Run();
  EXPECT_EQ(messages,
            (std::vector<std::string>{"Installation Begins", "File Not Found", "File Not Found",
                                      "Too Many Files Missing", "Installation Aborted"}));
  // What was copied before the second failure stays; the last file is not tried.
  EXPECT_EQ(FilesIn(target), (std::vector<std::string>{"TAVCFG.DOC", "TAVDOR", "TAVDOR.CFG"}));
  EXPECT_EQ(fs::current_path(), fs::path(folder.Path()));
}

TEST_F(InstallerTest, EscapeDuringTheCopyingStopsAfterTheFileBeingCopied) {
  const std::string target = folder / "esc";
  rig.input.Key(key::kEnter);
  TypePath(target);
  Answer();  // Installation Begins
  // The condition turns true only when the first copy exists, so the Escape cannot be taken as
  // leaving a path field.
  rig.input.When([&] { return TempFolder::Exists(target + "/TAVDOR.CFG"); });
  rig.input.Key(key::kEscape);
  Answer();  // Installation Aborted
  Run();
  EXPECT_EQ(messages, (std::vector<std::string>{"Installation Begins", "Installation Aborted"}));
  EXPECT_EQ(FilesIn(target), std::vector<std::string>{"TAVDOR.CFG"});
  EXPECT_EQ(fs::current_path(), fs::path(folder.Path()));
}

TEST_F(InstallerTest, EscapeInTheWaitAfterTheFirstFileStopsBeforeTheSecond) {
  EscapeInTheWaitAfterFile(1);
}

TEST_F(InstallerTest, EscapeInTheWaitAfterTheLastFileIsNotLost) {
  EscapeInTheWaitAfterFile(kInstallFiles.size());
}

// The three spellings need different checks. The untouched target equals the source as text, the
// upper-case one equals it once letter case is ignored, and "/." becomes "/./", which differs as
// text and is recognised only as the same entry on disk.
TEST_F(InstallerTest, TheSameFolderIsRefused) {
  struct Case {
    const char* name;
    std::function<void(InstallerTest&)> script;
  } cases[] = {
      {"BothFieldsAccepted", [](InstallerTest& t) { t.rig.input.Key(13).Key(13); }},
      {"AnotherLetterCase",
       [](InstallerTest& t) {
         t.rig.input.Key(13);
         // The closing slash is typed here so that normalising leaves the path exactly as it is.
         t.TypePath(UpperCase(t.source) + "/");
       }},
      {"AnotherSpellingOfTheSameFolder",
       [](InstallerTest& t) {
         t.rig.input.Key(13);
         t.TypePath(t.source + "/.");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    c.script(*this);
    Answer();
    Run();
    EXPECT_EQ(messages, std::vector<std::string>{"Directory Error"});
    // The refusal comes before the target would be created, so no second folder may have appeared.
    EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"play"});
    EXPECT_EQ(rig.Attr(30, 8) >> 4, 0);  // the screen is back
  }
}

TEST_F(InstallerTest, ATargetThatCannotBeCreated) {
  TempFolder::Write(folder / "afile", "not a folder");
  // The first target lacks several levels and only one is ever created; the second has its name
  // taken by a file.
  const char* targets[] = {"no/such/parent", "afile"};
  for (const char* t : targets) {
    SCOPED_TRACE(t);
    pauseNotes.clear();
    rig.input.Key(key::kEnter);
    TypePath(folder / t);
    // No Answer is queued: the failure is shown as a note with a pause, and Run then ends without
    // the message about an aborted installation.
    Run();
    EXPECT_EQ(pauseNotes, std::vector<std::string>{"Cannot create directory"});
    EXPECT_TRUE(messages.empty());
  }
  // A failed attempt must not leave the upper levels behind.
  EXPECT_FALSE(fs::exists(folder / "no"));
}

// After the box is closed the dialogue is still open and waits for input, so an Escape is needed
// to end the run.
TEST_F(InstallerTest, AMissingSourceAsksForTheSourceAgain) {
  rig.input.Type(folder / "nowhere").Key(key::kEnter);
  Answer();  // Path Not Found
  rig.input.Key(key::kEscape);
  Run();
  EXPECT_EQ(messages, std::vector<std::string>{"Path Not Found"});
}

TEST_F(InstallerTest, UpInTheTargetCreatesItThenGoesBackToTheSource) {
  const std::string target = folder / "up";
  rig.input.Key(key::kEnter);
  // Up leaves the target field towards the source, yet the typed target is settled on the way and
  // keeps its text for the next round.
  rig.input.Type(target).Extended(platform::scan::kUp);
  rig.input.When([&] { return fs::exists(target); });  // created before the source again
  rig.input.Key(key::kEnter);                          // the source again
  rig.input.Key(key::kEnter);                          // the target, which now exists
  Answer();
  Answer();
  Answer();
  Run();
  // One note only: in the second round the folder exists and is used without a word.
  EXPECT_EQ(pauseNotes, std::vector<std::string>{"  Directory Created... "});
  EXPECT_EQ(FilesIn(target).size(), 6u);
}

TEST_F(InstallerTest, ClicksOnTheFields) {
  // A click on the target row finishes the source; one on the cancel label cancels.
  rig.input.Click(20, 13).Click(40, 16);
  Run();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"play"});
}

TEST(NormalFormTest, TrailingSeparatorAndBlanks) {
  // Blanks are removed only where a separator still has to be added, and the kind of separator
  // follows those already in the path. The empty path becomes the root.
  const std::pair<const char*, const char*> cases[] = {
      {"/", "/"},
      {"C:\\", "C:\\"},
      {"/srv/my doors", "/srv/mydoors/"},
      {"/srv/my doors/", "/srv/my doors/"},
      {"C:\\BBS DOOR", "C:\\BBSDOOR\\"},
      {"", "/"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(NormalForm(in), out) << in;
}

TEST(StartingFolderTest, TheProgramsFolderOrTheCurrentOne) {
  TempFolder folder;
  SetupRig rig;
  rig.fake.system.programPath = folder / "setup";
  EXPECT_EQ(StartingFolder(rig.toolkit), folder.Path());
  rig.fake.system.programPath = "/nonexistent/folder/setup";
  EXPECT_EQ(StartingFolder(rig.toolkit), platform::CurrentDirectory());
  rig.fake.system.programPath = "/setup";
  EXPECT_EQ(StartingFolder(rig.toolkit), "/");
}

}  // namespace
