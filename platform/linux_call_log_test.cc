#include "platform/linux_call_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Twenty nodes append to one log at once: every line arrives whole, none is lost.
TEST(LinuxCallLogTest, ManyNodesAtOnceGiveWholeLines) {
  TempFolder folder;
  const std::string log = folder / "TAVDOR.LOG";
  constexpr int kNodes = 20, kLines = 200;
  std::vector<pid_t> nodes;
  for (int node = 1; node <= kNodes; ++node) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      LinuxCallLog calls;
      bool all = true;
      for (int i = 0; i < kLines; ++i) {
        // Lines of several lengths, long ones too, so that a split write would show.
        const std::string line = "node " + std::to_string(node) + " line " + std::to_string(i) +
                                 " " + std::string(static_cast<size_t>(i % 7) * 300, 'x') + "|";
        all = calls.Append(log, line) && all;
      }
      ::_exit(all ? 0 : 1);
    }
    nodes.push_back(pid);
  }
  for (const pid_t pid : nodes) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::map<std::string, int> seen;
  for (const std::string& line : LinesOf(TempFolder::Read(log))) {
    ASSERT_EQ(line.rfind("node ", 0), 0u) << line.substr(0, 80);
    ASSERT_EQ(line.back(), '|') << line.substr(0, 80);
    const size_t x = line.find(' ', line.find(" line ") + 6);
    ASSERT_NE(x, std::string::npos);
    EXPECT_EQ(line.find_first_not_of('x', x + 1), line.size() - 1) << "one line, not two mixed";
    ++seen[line.substr(0, x)];
  }
  EXPECT_EQ(seen.size(), static_cast<size_t>(kNodes * kLines));
  for (const auto& [line, count] : seen) EXPECT_EQ(count, 1) << line;
}

// logrotate's two usual set-ups in the middle of a call: rename and a new file (create), or
// copy and truncate in place (copytruncate). No line is lost, none lands in a hole.
TEST(LinuxCallLogTest, LogrotateLosesNoLine) {
  struct Case {
    const char* what;
    void (*rotate)(const std::string& log);
  };
  const Case cases[] = {
      {"rename, then a new file", [](const std::string& log) { fs::rename(log, log + ".1"); }},
      {"copytruncate",
       [](const std::string& log) {
         fs::copy_file(log, log + ".1");
         fs::resize_file(log, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const std::string log = folder / "TAVDOR.LOG";
    LinuxCallLog calls;
    ASSERT_TRUE(calls.Append(log, "call start"));
    ASSERT_TRUE(calls.Append(log, "game of backgammon"));
    c.rotate(log);
    ASSERT_TRUE(calls.Append(log, "call end"));
    EXPECT_EQ(TempFolder::Read(log + ".1"), "call start\ngame of backgammon\n");
    EXPECT_EQ(TempFolder::Read(log), "call end\n");
  }
}

TEST(LinuxCallLogTest, AnUnwritableLogIsAFalseAnswerOnly) {
  TempFolder folder;
  fs::create_directory(folder / "a-folder");
  LinuxCallLog calls;
  EXPECT_FALSE(calls.Append(folder / "missing/TAVDOR.LOG", "line"));
  EXPECT_FALSE(calls.Append(folder / "a-folder", "line"));
  EXPECT_FALSE(calls.Append("", "line"));
  if (::geteuid() != 0) {
    TempFolder::Write(folder / "read-only.log", "");
    ::chmod((folder / "read-only.log").c_str(), 0444);
    EXPECT_FALSE(calls.Append(folder / "read-only.log", "line"));
  }
}

// The log names the callers: a new one is not readable by every user.
TEST(LinuxCallLogTest, ANewLogIsNotWorldReadable) {
  TempFolder folder;
  LinuxCallLog calls;
  ASSERT_TRUE(calls.Append(folder / "TAVDOR.LOG", "line"));
  struct stat st;
  ASSERT_EQ(::stat((folder / "TAVDOR.LOG").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0007, 0u);
}

}  // namespace
}  // namespace platform
