#include "platform/linux_shell.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/linux_signals.h"

namespace platform {
namespace {

// Hands the terminal's foreground to a process group; from the background this would stop
// us with SIGTTOU unless it is blocked.
void GiveForeground(int fd, pid_t group) {
  sigset_t ttou, old;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  ::sigprocmask(SIG_BLOCK, &ttou, &old);
  ::tcsetpgrp(fd, group);
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
}

[[noreturn]] void RunChild(int terminalFd, int reportFd, const std::string& shell) {
  ::setpgid(0, 0);
  GiveForeground(terminalFd, ::getpid());
  ResetSignalsForChild();
  // The shell talks to the sysop's terminal only, whatever our standard descriptors are
  // (with a BBS they are the caller's line).
  for (int fd = 0; fd <= 2; ++fd) ::dup2(terminalFd, fd);
  ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
  const char* shells[] = {shell.c_str(), "/bin/sh"};
  for (const char* path : shells) {
    if (*path == '\0') continue;
    const char* name = std::strrchr(path, '/');
    char* const argv[] = {const_cast<char*>(name != nullptr ? name + 1 : path), nullptr};
    ::execv(path, argv);
  }
  const int error = errno;
  [[maybe_unused]] ssize_t n = ::write(reportFd, &error, sizeof error);
  ::_exit(127);
}

}  // namespace

bool LinuxShell::RunShell() {
  waits_.FlushAll();
  if (terminal_.Headless()) return false;
  const int fd = terminal_.InputFd();
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return false;
  const char* fromEnvironment = std::getenv("SHELL");
  const std::string shell = fromEnvironment != nullptr ? fromEnvironment : "";
  if (!terminal_.Suspend()) {
    ::close(report[0]);
    ::close(report[1]);
    return false;
  }
  const pid_t pid = ::fork();
  if (pid == 0) RunChild(fd, report[1], shell);
  ::close(report[1]);
  bool started = false;
  if (pid > 0) {
    ::setpgid(pid, pid);
    GiveForeground(fd, pid);
    int error = 0;
    ssize_t n;
    while ((n = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    started = n == 0;  // the descriptor closed on a successful exec
    int status = 0;
    while (true) {
      const pid_t r = ::waitpid(pid, &status, WUNTRACED);
      if (r < 0 && errno == EINTR) continue;
      if (r == pid && WIFSTOPPED(status)) {
        // A stopped shell would hold the door for ever: it runs on.
        ::kill(pid, SIGCONT);
        continue;
      }
      break;
    }
    GiveForeground(fd, ::getpgrp());
  }
  ::close(report[0]);
  terminal_.Resume();
  return started;
}

}  // namespace platform
