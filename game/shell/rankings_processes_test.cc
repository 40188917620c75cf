// The rankings file shared by several game programs: many programs recording at once lose no
// result, also from folders of their own that link to one shared file, and a program ended at
// any moment of a rewrite loses no other player's line. The
// programs are the test program rankings_writer (a loop over UpdateRankings).
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "config/config_test_support.h"
#include "game/shell/rankings_file.h"

extern char** environ;

namespace {

pid_t Start(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  EXPECT_EQ(::posix_spawn(&pid, RANKINGS_WRITER, nullptr, nullptr, argv.data(), environ), 0);
  return pid;
}

int WaitFor(pid_t pid) {
  int status = 0;
  EXPECT_EQ(::waitpid(pid, &status, 0), pid);
  return status;
}

// The counts the writer's first n results add up to.
RankingEntry Expected(long n, int programs = 1) {
  RankingEntry e;
  for (long k = 0; k < n; ++k) {
    if (k % 4 == 3) {
      e.Lost += programs;
    } else {
      e.Won += static_cast<uint16_t>((k % 3 + 1) * programs);
    }
  }
  return e;
}

std::map<std::string, RankingEntry> ByName(const std::vector<RankingLine>& lines) {
  std::map<std::string, RankingEntry> entries;
  for (const RankingLine& line : lines) {
    if (line.Entry) entries[RankedName(line.Entry->Name)] = *line.Entry;
  }
  return entries;
}

class RankingsProcessesTest : public ScratchFolderTest {};

TEST_F(RankingsProcessesTest, ManyProgramsRecordingAtOnceLoseNoResult) {
  const std::string handWritten = "hand-written note, kept";
  WriteFile("TAVDOR.RNX", handWritten + "\r\n");
  constexpr int kOwnPlayers = 8, kSharers = 4;
  constexpr long kResults = 25;
  std::vector<pid_t> programs;
  for (int i = 0; i < kOwnPlayers; ++i) {
    programs.push_back(Start({"rankings_writer", folder_.Path(), "Player " + std::to_string(i),
                              std::to_string(kResults)}));
  }
  // Several programs recording for the same player: a lost update would show in the sums.
  for (int i = 0; i < kSharers; ++i) {
    programs.push_back(
        Start({"rankings_writer", folder_.Path(), "Shared Player", std::to_string(kResults)}));
  }
  for (pid_t pid : programs) {
    const int status = WaitFor(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  const auto lines = ParseRankings(FileBytes("TAVDOR.RNX"));
  ASSERT_EQ(lines.size(), 1u + kOwnPlayers + 1);
  EXPECT_EQ(lines[0].Text, handWritten);
  const auto entries = ByName(lines);
  const RankingEntry own = Expected(kResults), shared = Expected(kResults, kSharers);
  for (int i = 0; i < kOwnPlayers; ++i) {
    const auto it = entries.find("Player " + std::to_string(i));
    ASSERT_NE(it, entries.end()) << i;
    EXPECT_EQ(it->second.Won, own.Won) << i;
    EXPECT_EQ(it->second.Lost, own.Lost) << i;
  }
  ASSERT_TRUE(entries.count("Shared Player"));
  EXPECT_EQ(entries.at("Shared Player").Won, shared.Won);
  EXPECT_EQ(entries.at("Shared Player").Lost, shared.Lost);
  EXPECT_EQ(FileBytes("Tmp.Fil"), "");
}

// A folder per node, each node's TAVDOR.RNX a link to one shared file: programs in different
// folders recording at the same moment take the same lock beside the shared file.
TEST_F(RankingsProcessesTest, NodesInTheirOwnFoldersShareOneLinkedFile) {
  namespace fs = std::filesystem;
  constexpr int kNodes = 6;
  constexpr long kResults = 25;
  fs::create_directories("shared");
  WriteFile("shared/TAVDOR.RNX", "");
  std::vector<pid_t> programs;
  for (int node = 1; node <= kNodes; ++node) {
    const std::string folder = "node" + std::to_string(node);
    fs::create_directories(folder);
    fs::create_symlink("../shared/TAVDOR.RNX", folder + "/TAVDOR.RNX");
  }
  for (int node = 1; node <= kNodes; ++node) {
    const std::string folder = folder_.Path() + "/node" + std::to_string(node);
    programs.push_back(Start(
        {"rankings_writer", folder, "Caller " + std::to_string(node), std::to_string(kResults)}));
    programs.push_back(
        Start({"rankings_writer", folder, "Shared Player", std::to_string(kResults)}));
  }
  for (pid_t pid : programs) {
    const int status = WaitFor(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  const auto entries = ByName(ParseRankings(FileBytes("shared/TAVDOR.RNX")));
  ASSERT_EQ(entries.size(), kNodes + 1u);
  const RankingEntry own = Expected(kResults), shared = Expected(kResults, kNodes);
  for (int node = 1; node <= kNodes; ++node) {
    const auto it = entries.find("Caller " + std::to_string(node));
    ASSERT_NE(it, entries.end()) << node;
    EXPECT_EQ(it->second.Won, own.Won) << node;
    EXPECT_EQ(it->second.Lost, own.Lost) << node;
  }
  EXPECT_EQ(entries.at("Shared Player").Won, shared.Won);
  EXPECT_EQ(entries.at("Shared Player").Lost, shared.Lost);
  for (int node = 1; node <= kNodes; ++node) {
    const std::string folder = "node" + std::to_string(node);
    EXPECT_TRUE(fs::is_symlink(folder + "/TAVDOR.RNX")) << folder;
    EXPECT_FALSE(fs::exists(folder + "/Tmp.Fil")) << folder;
    EXPECT_FALSE(fs::exists(folder + "/TAVDOR.LCK")) << folder;
  }
  EXPECT_EQ(FileBytes("shared/Tmp.Fil"), "");
}

// Each round a program rewrites the file in a loop and is ended by its alarm after a random
// time, somewhere in a rewrite; the file must then hold every other player's line unchanged.
TEST_F(RankingsProcessesTest, AProgramEndedAtAnyMomentLosesNoOtherPlayersLine) {
  std::string file;
  std::vector<std::string> others;
  for (int i = 0; i < 20; ++i) {
    RankingEntry e;
    e.Won = static_cast<uint16_t>(100 - 3 * i);
    e.Lost = static_cast<uint16_t>(i);
    e.Percent = PercentWon(e.Won, e.Lost);
    e.Name = "Other " + std::to_string(i);
    others.push_back(RankingLineText(e));
  }
  others.insert(others.begin() + 7, "### hand-edited, does not read ###");
  for (const std::string& line : others) file += line + "\r\n";
  WriteFile("TAVDOR.RNX", file);

  std::mt19937 random(20240601);
  std::uniform_int_distribution<int> moment(50, 15000);  // microseconds
  int endedByAlarm = 0;
  uint16_t lastWon = 0, lastLost = 0;
  for (int round = 0; round < 120; ++round) {
    const int status = WaitFor(
        Start({"rankings_writer", folder_.Path(), "Victim", "0", std::to_string(moment(random))}));
    ASSERT_FALSE(WIFEXITED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) ++endedByAlarm;

    const std::string now = FileBytes("TAVDOR.RNX");
    ASSERT_TRUE(now.size() >= 2 && now.compare(now.size() - 2, 2, "\r\n") == 0) << round;
    const auto lines = ParseRankings(now);
    std::vector<std::string> kept;
    int victims = 0;
    for (const RankingLine& line : lines) {
      if (line.Entry && RankedName(line.Entry->Name) == "Victim") {
        ++victims;
        // Results only ever add up: an ended rewrite loses at most its own result.
        EXPECT_GE(line.Entry->Won, lastWon);
        EXPECT_GE(line.Entry->Lost, lastLost);
        lastWon = line.Entry->Won;
        lastLost = line.Entry->Lost;
      } else {
        kept.push_back(line.Text);
      }
    }
    ASSERT_EQ(kept, others) << "round " << round;
    ASSERT_LE(victims, 1);
  }
  EXPECT_EQ(endedByAlarm, 120);
  EXPECT_GT(lastWon + lastLost, 0);
}

}  // namespace
