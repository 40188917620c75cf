#pragma once
// A door started as a BBS daemon starts it, with no terminal at all: the caller on standard
// input and output (a socket whose other end the test holds), standard error where the BBS
// keeps its log (a pipe the test reads), or on the caller's socket too, as inetd hands a
// program all three.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

// TAVDOR of the folder, started there with the arguments.
class HeadlessDoor {
 public:
  HeadlessDoor(const std::string& folder, std::vector<std::string> args,
               bool errorsToCaller = false) {
    int line[2], log[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, line) != 0) return;
    if (::pipe2(log, O_CLOEXEC) != 0) return;
    args.insert(args.begin(), folder + "/TAVDOR");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setsid();  // no controlling terminal
      ::dup2(line[1], 0);
      ::dup2(line[1], 1);
      ::dup2(errorsToCaller ? line[1] : log[1], 2);
      if (::chdir(folder.c_str()) != 0) ::_exit(126);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(line[1]);
    ::close(log[1]);
    caller_ = line[0];
    log_ = log[0];
  }
  ~HeadlessDoor() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status_, 0);
    }
    if (caller_ >= 0) ::close(caller_);
    if (log_ >= 0) ::close(log_);
  }
  int Caller() const { return caller_; }
  void Signal(int sig) {
    if (pid_ > 0 && !exited_) ::kill(pid_, sig);
  }
  // Everything on standard error once the program has ended, and its exit code (-1 when it
  // did not end in time).
  int WaitForExit(std::string& log, int timeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!exited_ && std::chrono::steady_clock::now() < until) {
      if (::waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
      Drain();
      if (!exited_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Drain();
    log = logText_;
    return exited_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  }

 private:
  void Drain() {
    pollfd p{log_, POLLIN, 0};
    while (log_ >= 0 && ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
      char buffer[4096];
      const ssize_t n = ::read(log_, buffer, sizeof buffer);
      if (n <= 0) break;
      logText_.append(buffer, static_cast<size_t>(n));
    }
  }
  pid_t pid_ = -1;
  int caller_ = -1, log_ = -1;
  bool exited_ = false;
  int status_ = 0;
  std::string logText_;
};

// What the caller's end has received by now (the door has ended: the end of the stream).
inline std::string ReceivedUntilEnd(int fd) {
  std::string bytes;
  pollfd p{fd, POLLIN, 0};
  while (::poll(&p, 1, 200) > 0) {
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  return bytes;
}

}  // namespace e2e
