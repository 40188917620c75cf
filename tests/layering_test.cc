/*
 * Holds the source tree to the layering set down in layering.txt, and proves that the check
 * notices when it is broken. The real tree must give no breaches. Copies of it then get one
 * deliberate change each, so the breach that follows can be traced to that change by its file
 * prefix and the name it mentions. A small CMake project puts the build-time half to the same
 * proof, and the table parser is fed text directly.
 */
#include "tests/layering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

TEST(Layering, TheTreeKeepsItsLayering) {
  const std::vector<std::string> breaches = layering::Check(TAVDOR_SOURCE_DIR);
  EXPECT_TRUE(breaches.empty()) << Joined(breaches);
}

// A copy of the tree's code and its table in a scratch folder, to plant includes in.
class ScratchTree {
 public:
  ScratchTree() {
    const fs::path source = TAVDOR_SOURCE_DIR;
    // The loop holds the iterator itself because a range-for gives only the entry, which cannot
    // stop the walk from entering a folder.
    for (auto it = fs::recursive_directory_iterator(source);
         it != fs::recursive_directory_iterator(); ++it) {
      const std::string name = it->path().filename().string();
      if (it->is_directory()) {
        if (name.starts_with("build") || name.starts_with(".")) it.disable_recursion_pending();
        continue;
      }
      if (name.ends_with(".cc") || name.ends_with(".h") || name == "layering.txt") {
        // The path below the source folder is kept, so a copied file stays in its room and
        // breaches name it as in the real tree. copy_file makes no folders, so the parent must
        // exist first.
        const fs::path to = root() / fs::relative(it->path(), source);
        fs::create_directories(to.parent_path());
        fs::copy_file(it->path(), to);
      }
    }
  }

  fs::path root() const { return folder_.Path(); }

  // The first code file (or test) of the room, by name.
  std::string FirstFile(const std::string& room, bool test) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root() / room)) {
      const std::string name = entry.path().filename().string();
      // Comparing the two bools picks one side: with test false, a name ending in _test.cc gives
      // true == false and is skipped; with test true it is kept.
      if (name.ends_with(".cc") && name.ends_with("_test.cc") == test) {
        names.push_back(room + "/" + name);
      }
    }
    // Directory order is unspecified, so the smallest name is taken to plant in the same file on
    // every run.
    return names.empty() ? "" : *std::min_element(names.begin(), names.end());
  }

  // Puts the line in as the file's second line.
  void Plant(const std::string& file, const std::string& line) const {
    std::ifstream in(root() / file);
    std::string first;
    std::getline(in, first);
    std::stringstream rest;
    // The rest must be in memory before the same file is reopened with trunc, which empties it.
    rest << in.rdbuf();
    std::ofstream(root() / file, std::ios::trunc) << first << "\n" << line << "\n" << rest.str();
  }

 private:
  TempFolder folder_;
};

struct Planting {
  const char* room;
  bool inTest;  // planted in one of the room's tests rather than its code
  const char* line;
  bool breaks;
};

TEST(Layering, APlantedIncludeFailsNamingFileAndLineAndOnlyWhenTheTableForbidsIt) {
  // Some rows differ only in where the line goes: fake_platform.h is a breach in the code of
  // game/rules but not in its tests, and unistd.h is a breach there but not in platform.
  const Planting cases[] = {
      {"game/rules", false, "#include \"door/door.h\"", true},
      {"game/rules", false, "#include \"platform/files.h\"", true},
      {"game/rules", false, "#include \"platform/fake_platform.h\"", true},
      {"game/rules", true, "#include \"platform/fake_platform.h\"", false},
      {"game/rules", false, "#include \"platform/random_source.h\"", false},
      {"game/rules", false, "#include \"game/play/board_screen.h\"", true},
      {"game/rules", false, "#include <unistd.h>", true},
      {"game/rules", true, "#include <unistd.h>", false},
      {"platform", false, "#include \"door/door.h\"", true},
      {"platform", false, "#include <unistd.h>", false},
      {"codec", false, "#include \"platform/files.h\"", true},
      {"codec", false, "#include \"platform/keyboard.h\"", false},
      {"codec", true, "#include \"platform/fake_platform.h\"", false},
      {"link", false, "#include \"platform/platform.h\"", true},
      {"door", false, "#include \"game/play/board_screen.h\"", true},
      {"door", false, "#include \"codec/cp437.h\"", false},
      {"game/shell", false, "#include \"game/rules/rules.h\"", false},
      {"setup", false, "#include \"door/door.h\"", true},
      {"comm", false, "#include \"nowhere/thing.h\"", true},
  };
  for (const Planting& c : cases) {
    ScratchTree tree;
    // Each row gets a fresh copy that passes first, so the breaches counted later come from this
    // planting alone.
    ASSERT_TRUE(layering::Check(tree.root()).empty()) << "the copy breaks before planting";
    const std::string file = tree.FirstFile(c.room, c.inTest);
    ASSERT_FALSE(file.empty()) << c.room;
    tree.Plant(file, c.line);
    const std::vector<std::string> breaches = layering::Check(tree.root());
    if (!c.breaks) {
      EXPECT_TRUE(breaches.empty()) << c.line << " in " << file << "\n" << Joined(breaches);
      continue;
    }
    ASSERT_EQ(breaches.size(), 1u) << c.line << " in " << file << "\n" << Joined(breaches);
    EXPECT_TRUE(breaches[0].starts_with(file + ":2: ")) << breaches[0];
    // For #include "door/door.h" the first cut drops 9 characters and leaves the 13 of the quoted
    // name; the second drops the delimiter at each end, quote or angle bracket, leaving the 11 of
    // door/door.h.
    const std::string included = std::string(c.line).substr(std::string("#include ").size());
    const std::string bare = included.substr(1, included.size() - 2);
    EXPECT_NE(breaches[0].find(bare), std::string::npos) << breaches[0];
  }
}

TEST(Layering, AnInterfaceHeaderARoomMayIncludeMustBringNothingAlong) {
  // platform/keyboard.h is all of the platform the codecs may include: once it includes another
  // file of the project, the codecs would reach that file through it.
  ScratchTree tree;
  tree.Plant("platform/keyboard.h", "#include \"platform/clock.h\"");
  const std::vector<std::string> breaches = layering::Check(tree.root());
  // The breach is reported once, at the header, and not again for the codec files that include it.
  ASSERT_EQ(breaches.size(), 1u) << Joined(breaches);
  EXPECT_TRUE(breaches[0].starts_with("platform/keyboard.h:2: ")) << breaches[0];
}

TEST(Layering, CodeOutsideEveryRoomAndTablesThatNameNoRoomFail) {
  ScratchTree tree;
  fs::create_directories(tree.root() / "tournament");
  std::ofstream(tree.root() / "tournament" / "standings.cc") << "int x;\n";
  std::vector<std::string> breaches = layering::Check(tree.root());
  ASSERT_EQ(breaches.size(), 1u) << Joined(breaches);
  EXPECT_TRUE(breaches[0].starts_with("tournament/standings.cc:")) << breaches[0];

  // The stray folder goes first, so the second half counts the table's error alone. The new row
  // lists tournaments, which is no room; it forms a row of its own only if layering.txt ends in a
  // newline.
  fs::remove_all(tree.root() / "tournament");
  std::ofstream(tree.root() / "layering.txt", std::ios::app) << "tournament: tournaments platform\n";
  breaches = layering::Check(tree.root());
  ASSERT_EQ(breaches.size(), 1u) << Joined(breaches);
  EXPECT_NE(breaches[0].find("tournaments"), std::string::npos) << breaches[0];
}

// The build's half of the rule (cmake/layering.cmake): a small project of two rooms whose
// libraries link one another as each case says, configured with the real check.
TEST(Layering, TheBuildStopsWhenARoomLinksARoomTheTableForbids) {
  struct Case {
    const char* lowLinks;   // what low's library links
    const char* highLinks;  // what high's library links
    bool configures;
  };
  const Case cases[] = {
      {"", "low_lib", true},
      {"high_lib", "", false},
      {"", "", true},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    fs::create_directories("low");
    fs::create_directories("high");
    // The table lets high use low and gives low nothing, so only a link from low_lib to high_lib
    // must stop the configure step.
    std::ofstream("layering.txt") << "low:\nhigh: low\n";
    // NONE enables no language, so no compiler is needed. The check is called after both
    // add_subdirectory lines, when both targets exist.
    std::ofstream("CMakeLists.txt")
        << "cmake_minimum_required(VERSION 3.20)\nproject(check NONE)\n"
        << "include(" << TAVDOR_SOURCE_DIR << "/cmake/layering.cmake)\n"
        << "add_subdirectory(low)\nadd_subdirectory(high)\ntavdor_check_layering()\n";
    std::ofstream("low/CMakeLists.txt")
        << "add_library(low_lib INTERFACE)\ntarget_link_libraries(low_lib INTERFACE " << c.lowLinks
        << ")\n";
    std::ofstream("high/CMakeLists.txt")
        << "add_library(high_lib INTERFACE)\ntarget_link_libraries(high_lib INTERFACE "
        << c.highLinks << ")\n";
    const std::string command = std::string("'") + CMAKE_COMMAND + "' -S . -B out >out.log 2>&1";
    const int status = std::system(command.c_str());
    const std::string log = TempFolder::Read("out.log");
    EXPECT_EQ(status == 0, c.configures) << c.lowLinks << " / " << c.highLinks << "\n" << log;
    if (!c.configures) {
      // A configure run can fail for other reasons, so the log must show that this check stopped
      // it and which file holds the link.
      EXPECT_NE(log.find("low_lib links high_lib"), std::string::npos) << log;
      EXPECT_NE(log.find("low/CMakeLists.txt"), std::string::npos) << log;
    }
  }
}

TEST(Layering, TheTableReadsRoomsTheirTestsAndTheFileKinds) {
  std::vector<std::string> errors;
  // The bar parts what a room's code may include from what its tests may. The system-headers and
  // tests-and-programs keys fill fields of their own and add no room, which leaves two rooms from
  // five lines with content.
  const layering::Table table = layering::ParseTable(
      "# a comment\n"
      "codec:  platform/keyboard.h  | platform   # why\n"
      "game/rules:\n"
      "system-headers: platform tests\n"
      "tests-and-programs: *_test.cc fake_*.h\n"
      "a line without a colon\n",
      errors);
  ASSERT_EQ(table.rooms.size(), 2u);
  EXPECT_EQ(table.rooms[0].name, "codec");
  EXPECT_EQ(table.rooms[0].may, std::vector<std::string>{"platform/keyboard.h"});
  EXPECT_EQ(table.rooms[0].testsMay, std::vector<std::string>{"platform"});
  EXPECT_EQ(table.rooms[1].name, "game/rules");
  EXPECT_TRUE(table.rooms[1].may.empty());
  EXPECT_EQ(table.systemHeaders, (std::vector<std::string>{"platform", "tests"}));
  EXPECT_EQ(table.testPatterns, (std::vector<std::string>{"*_test.cc", "fake_*.h"}));
  // Comment lines are counted too, which makes the line without a colon number 6.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].starts_with("layering.txt:6:")) << errors[0];
}

}  // namespace
