// A rewrite of the rankings file survives a power cut: the writer program's system calls, traced
// by strace, show the new content written in full and flushed to disk before it is renamed over
// TAVDOR.RNX, and the folder flushed after the rename. A missing or misplaced flush is what
// turns the file empty after a cut just after a game.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "config/config_test_support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// One call of the trace that matters to durability, with the paths it touched made whole.
struct Call {
  enum Kind { kWrite, kSync, kRename } kind;
  fs::path path;    // the file written or synced, the rename's source
  fs::path target;  // the rename's destination
  long bytes = 0;   // what a write wrote
};

std::string Describe(const Call& call, const fs::path& folder) {
  auto name = [&](const fs::path& p) {
    return p == folder ? std::string("the folder") : p.lexically_relative(folder).string();
  };
  switch (call.kind) {
    case Call::kWrite:
      return "write " + name(call.path) + " (" + std::to_string(call.bytes) + " bytes)";
    case Call::kSync:
      return "sync " + name(call.path);
    case Call::kRename:
      return "rename " + name(call.path) + " over " + name(call.target);
  }
  return "";
}

std::string Describe(const std::vector<Call>& calls, const fs::path& folder) {
  std::string text;
  for (const Call& c : calls) text += "\n  " + Describe(c, folder);
  return text;
}

// A call's arguments as strace prints them, split at the commas between them.
std::vector<std::string> Arguments(const std::string& args) {
  std::vector<std::string> parts(1);
  bool quoted = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const char ch = args[i];
    if (ch == '\\' && quoted && i + 1 < args.size()) {
      parts.back() += args.substr(i++, 2);
    } else if (ch == '"') {
      quoted = !quoted;
      parts.back() += ch;
    } else if (ch == ',' && !quoted) {
      parts.emplace_back();
      if (i + 1 < args.size() && args[i + 1] == ' ') ++i;
    } else {
      parts.back() += ch;
    }
  }
  return parts;
}

// The path strace shows after a descriptor with -y: 4</folder/Tmp.Fil>, AT_FDCWD</folder>.
std::optional<fs::path> DescriptorPath(const std::string& argument) {
  const size_t open = argument.find('<');
  if (open == std::string::npos || argument.back() != '>') return std::nullopt;
  return fs::path(argument.substr(open + 1, argument.size() - open - 2));
}

// A quoted name, made whole against the folder it is relative to.
std::optional<fs::path> Name(const std::string& argument, const fs::path& base) {
  if (argument.size() < 2 || argument.front() != '"' || argument.back() != '"') return std::nullopt;
  const fs::path name = argument.substr(1, argument.size() - 2);
  return (name.is_absolute() ? name : base / name).lexically_normal();
}

// The successful writes, flushes and renames of a trace made with -y, for paths in the folder.
std::vector<Call> ParseTrace(const std::string& trace, const fs::path& folder) {
  std::vector<Call> calls;
  std::istringstream lines(trace);
  std::string line;
  auto inFolder = [&](const fs::path& p) { return p == folder || p.parent_path() == folder; };
  while (std::getline(lines, line)) {
    // "PID name(arguments) = result", padded with blanks before the "="; strace pads a PID of
    // fewer than five digits with more blanks after it, so the name starts after the last.
    const size_t space = line.find_first_not_of(' ', line.find(' ')) - 1;
    const size_t paren = line.find('(');
    const size_t result = line.rfind(" = ");
    const size_t close = result == std::string::npos ? result : line.rfind(')', result);
    if (space == std::string::npos || paren == std::string::npos || close == std::string::npos ||
        paren < space || close < paren || line.compare(result + 3, 1, "-") == 0) {
      continue;
    }
    const std::string name = line.substr(space + 1, paren - space - 1);
    const std::vector<std::string> args = Arguments(line.substr(paren + 1, close - paren - 1));
    const long ret = std::atol(line.c_str() + result + 3);
    std::optional<Call> call;
    if (name == "write" || name == "pwrite64" || name == "writev" || name == "pwritev" ||
        name == "pwritev2") {
      if (const auto p = DescriptorPath(args[0])) call = Call{Call::kWrite, *p, {}, ret};
    } else if (name == "fsync" || name == "fdatasync") {
      if (const auto p = DescriptorPath(args[0])) call = Call{Call::kSync, *p, {}, 0};
    } else if (name == "rename" && args.size() >= 2) {
      // The writer works in the folder: a relative name is one of its files.
      const auto from = Name(args[0], folder), to = Name(args[1], folder);
      if (from && to) call = Call{Call::kRename, *from, *to, 0};
    } else if ((name == "renameat" || name == "renameat2") && args.size() >= 4) {
      const auto fromBase = DescriptorPath(args[0]), toBase = DescriptorPath(args[2]);
      if (fromBase && toBase) {
        const auto from = Name(args[1], *fromBase), to = Name(args[3], *toBase);
        if (from && to) call = Call{Call::kRename, *from, *to, 0};
      }
    }
    if (call && inFolder(call->kind == Call::kRename ? call->target : call->path)) {
      calls.push_back(*call);
    }
  }
  return calls;
}

class RankingsDurabilityTest : public ScratchFolderTest {
 protected:
  // Runs the writer for one result under strace and returns the trace.
  std::string TracedRewrite() {
    const std::string trace = folder_.Path() + ".trace";  // beside the folder, not in it
    const std::vector<std::string> args = {
        "strace",
        "-f",
        "-y",
        "-qq",
        "-o",
        trace,
        "-e",
        "trace=write,pwrite64,writev,pwritev,pwritev2,fsync,fdatasync,rename,renameat,renameat2",
        RANKINGS_WRITER,
        Folder().string(),
        "Bob Smith",
        "1"};
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // A sanitizer build's leak check cannot run under a tracer: it is left out here.
    std::vector<std::string> variables = {"ASAN_OPTIONS=detect_leaks=0"};
    for (char** e = environ; *e != nullptr; ++e) {
      if (std::string(*e).rfind("ASAN_OPTIONS=", 0) != 0) variables.emplace_back(*e);
    }
    std::vector<char*> env;
    for (std::string& v : variables) env.push_back(v.data());
    env.push_back(nullptr);
    pid_t pid = -1;
    EXPECT_EQ(::posix_spawnp(&pid, "strace", nullptr, nullptr, argv.data(), env.data()), 0)
        << "strace is needed (tools/install-deps.sh installs it)";
    int status = 0;
    if (pid > 0) {
      EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the writer under strace ended with status " << status;
    std::ifstream in(trace);
    std::stringstream text;
    text << in.rdbuf();
    fs::remove(trace);
    return text.str();
  }
  fs::path Folder() const { return fs::canonical(folder_.Path()); }
};

TEST_F(RankingsDurabilityTest, TheNewFileIsOnDiskBeforeItReplacesTheOldAndTheFolderAfter) {
  const struct Case {
    const char* what;
    std::optional<std::string> before;
  } cases[] = {
      {"a file with other players",
       std::string(" 50.00              1              1") + std::string(22, ' ') + "Ann\r\n"},
      {"no file yet", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(Folder() / "TAVDOR.RNX");
    if (c.before) WriteFile("TAVDOR.RNX", *c.before);
    const std::string trace = TracedRewrite();
    const fs::path folder = Folder(), rankings = folder / "TAVDOR.RNX";
    const std::vector<Call> calls = ParseTrace(trace, folder);
    const std::string seen = Describe(calls, folder);

    // The last rename onto TAVDOR.RNX put the new content in place.
    size_t rename = calls.size();
    for (size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].kind == Call::kRename && calls[i].target == rankings) rename = i;
    }
    ASSERT_LT(rename, calls.size())
        << "TAVDOR.RNX was never replaced by a rename:" << seen << "\nin the trace:\n"
        << trace.substr(0, 4000);
    const fs::path written = calls[rename].path;

    // Written in full, then flushed, all before the rename.
    long bytes = 0;
    size_t sync = calls.size();
    for (size_t i = 0; i < rename; ++i) {
      if (calls[i].path != written) continue;
      if (calls[i].kind == Call::kWrite) {
        bytes += calls[i].bytes;
        sync = calls.size();  // a flush counts only after the last write
      } else if (calls[i].kind == Call::kSync) {
        sync = i;
      }
    }
    const std::string content = FileBytes("TAVDOR.RNX");
    EXPECT_NE(content.find("Bob Smith"), std::string::npos);
    if (c.before) {
      EXPECT_NE(content.find("Ann\r\n"), std::string::npos);
    }
    EXPECT_EQ(bytes, static_cast<long>(content.size()))
        << "the new content was not all written before the rename:" << seen;
    EXPECT_LT(sync, rename) << "the new content was not flushed before the rename:" << seen;

    // The folder's new entry flushed after the rename.
    bool folderSynced = false;
    for (size_t i = rename + 1; i < calls.size(); ++i) {
      folderSynced |= calls[i].kind == Call::kSync && calls[i].path == rankings.parent_path();
    }
    EXPECT_TRUE(folderSynced) << "the folder was not flushed after the rename:" << seen;
  }
}

}  // namespace
