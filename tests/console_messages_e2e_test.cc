// Both built programs as a sysop types them at a console or a BBS starts them with its log on
// standard error: --help and --version answer on standard output with exit code 0; every
// reason to end at start-up is one line on standard error, shown once, whatever standard
// error is (a terminal or a pipe).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/temp_folder.h"
#include "tests/e2e_harness.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWaitMs = 10000;

struct Outcome {
  int exitCode = -1;
  std::string out, err;
};

// The program run in folder with no terminal at all: standard input /dev/null, standard
// output and error two pipes.
Outcome RunWithPipes(const std::string& folder, const std::string& program,
                     std::vector<std::string> args) {
  int out[2], err[2];
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return {};
  args.insert(args.begin(), folder + "/" + program);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();
    const int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  Outcome outcome;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* texts[2] = {&outcome.out, &outcome.err};
  int open = 2;
  while (open > 0 && ::poll(fds, 2, kWaitMs) > 0) {
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        texts[i]->append(buffer, static_cast<size_t>(n));
      } else {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

size_t Count(const std::string& text, const std::string& piece) {
  size_t count = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
    ++count;
  }
  return count;
}

class ConsoleMessagesE2eTest : public testing::Test {
 protected:
  TempFolder folder;
  void SetUp() override {
    for (const auto& entry : fs::directory_iterator(DIST_DIR)) {
      fs::copy_file(entry.path(), folder / entry.path().filename().string(),
                    fs::copy_options::overwrite_existing);
    }
  }
};

TEST_F(ConsoleMessagesE2eTest, HelpAndVersionAnswerOnStandardOutput) {
  struct Case {
    std::string program, argument;
    std::vector<std::string> pieces;  // what the answer holds
  };
  // The usage line first, then a line of its own for each option and the local form.
  const std::vector<std::string> tavdorHelp = {"Usage: TAVDOR ", "\n  -D PATH ", "\n  -W [N] ",
                                               "\n  FIRST LAST ", "TAVDOR.DOC"};
  const std::vector<std::string> setupHelp = {"Usage: setup", "\n  Install ", "TAVCFG.DOC tells"};
  const Case cases[] = {
      {"TAVDOR", "--help", tavdorHelp},
      {"TAVDOR", "-h", tavdorHelp},
      {"TAVDOR", "--version", {std::string("TAVDOR ") + TAVDOR_VERSION + "\n"}},
      {"TAVDOR", "-V", {std::string("TAVDOR ") + TAVDOR_VERSION + "\n"}},
      {"setup", "--help", setupHelp},
      {"setup", "-h", setupHelp},
      {"setup", "--version", {std::string("setup ") + TAVDOR_VERSION + "\n"}},
      {"setup", "-V", {std::string("setup ") + TAVDOR_VERSION + "\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program + " " + c.argument);
    const Outcome piped = RunWithPipes(folder.Path(), c.program, {c.argument});
    EXPECT_EQ(piped.exitCode, 0);
    EXPECT_EQ(piped.err, "");
    for (const std::string& piece : c.pieces) {
      EXPECT_EQ(Count(piped.out, piece), 1u) << piece << "\n" << piped.out;
    }
    // At a console the answer is the same, and the program leaves the terminal alone.
    e2e::ProgramOptions options;
    options.path = folder / c.program;
    options.args = {c.argument};
    options.workingDirectory = folder.Path();
    e2e::PtyProgram console(options);
    ASSERT_TRUE(console.WaitForExit(kWaitMs));
    EXPECT_EQ(console.ExitCode(), 0);
    const std::string first = c.pieces[0].substr(0, c.pieces[0].find('\n'));
    EXPECT_EQ(Count(console.Screen().Text(), first), 1u) << console.Screen().Text();
    EXPECT_EQ(console.Received().find('\x1b'), std::string::npos) << "nothing drawn";
  }
}

TEST_F(ConsoleMessagesE2eTest, EveryStartUpFailureIsOneLineOnStandardErrorShownOnce) {
  struct Case {
    const char* what;
    std::string program;
    std::vector<std::string> args;
    std::function<void()> prepare;
    std::string piece;  // what the line says
  };
  const auto nothing = [] {};
  const Case cases[] = {
      {"no arguments, no drop file", "TAVDOR", {}, nothing, "TAVDOR: No USER file "},
      {"a bad option", "TAVDOR", {"-X"}, nothing, "Usage: TAVDOR "},
      {"setup with an argument", "setup", {"folder"}, nothing, "Usage: setup"},
      {"no TAVDOR.CFG",
       "TAVDOR",
       {"Jane", "Doe"},
       [&] { fs::remove(folder / "TAVDOR.CFG"); },
       "(run ./setup in this folder)"},
      {"no ANSI.EMU",
       "TAVDOR",
       {"Jane", "Doe"},
       [&] { fs::remove(folder / "ANSI.EMU"); },
       "Unable to Load \"ANSI.EMU\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();  // the distribution's files back
    c.prepare();
    const Outcome piped = RunWithPipes(folder.Path(), c.program, c.args);
    EXPECT_EQ(piped.exitCode, 1);
    EXPECT_EQ(piped.out, "") << "nothing drawn without a terminal";
    EXPECT_EQ(Count(piped.err, "\n"), 1u) << piped.err;
    EXPECT_EQ(piped.err.back(), '\n');
    EXPECT_EQ(Count(piped.err, c.piece), 1u) << piped.err;

    e2e::ProgramOptions options;
    options.path = folder / c.program;
    options.args = c.args;
    options.workingDirectory = folder.Path();
    e2e::PtyProgram console(options);
    ASSERT_TRUE(console.WaitForExit(kWaitMs));
    EXPECT_EQ(console.ExitCode(), 1);
    EXPECT_EQ(Count(console.Screen().Text(), c.piece), 1u) << console.Screen().Text();
    EXPECT_TRUE(e2e::CookedModes(console.Modes()));
  }
}

}  // namespace
