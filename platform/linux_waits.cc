#include "platform/linux_waits.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/hangup.h"

namespace platform {
namespace {

int MsToNextMinute() {
  timespec ts;
  ::clock_gettime(CLOCK_REALTIME, &ts);
  const int64_t ms = ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
  return static_cast<int>(60000 - ms % 60000);
}

int BytesWaiting(int fd) {
  int n = 0;
  return ::ioctl(fd, FIONREAD, &n) == 0 ? n : -1;
}

}  // namespace

LinuxWaits::LinuxWaits(LinuxTerminal& terminal, ExitChain& exitChain)
    : terminal_(terminal), exitChain_(exitChain) {}

void LinuxWaits::Add(WaitSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) {
    sources_.push_back(source);
  }
}

void LinuxWaits::Remove(WaitSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
  woke_.clear();
}

void LinuxWaits::UseLine(int fd) {
  lineInUse_ = true;
  woke_.clear();
  if (terminal_.IsThisTerminal(fd)) terminal_.GiveUp();
}

void LinuxWaits::FlushAll() {
  terminal_.Flush();
  for (WaitSource* source : sources_) source->Flush();
}

void LinuxWaits::CheckHangup() {
  if (!HangupSignalled() || lineInUse_) return;
  exitChain_.Run();
  terminal_.Close();
  std::exit(0);
}

void LinuxWaits::Step() {
  CheckHangup();
  FlushAll();
  std::vector<pollfd> fds;
  const int terminalFd = terminal_.InputFd();
  if (terminalFd >= 0) fds.push_back(pollfd{terminalFd, POLLIN, 0});
  for (WaitSource* source : sources_) {
    const int fd = source->PollFd();
    if (fd < 0 || fd == terminalFd) continue;
    auto it = woke_.find(fd);
    if (it != woke_.end()) {
      const int before = it->second;
      if (before >= 0 && BytesWaiting(fd) >= before) continue;  // nobody took its input
      woke_.erase(it);
      if (before < 0) continue;  // an unknown count is left out once
    }
    fds.push_back(pollfd{fd, POLLIN, 0});
  }
  int timeout = std::min(kStepMs, MsToNextMinute());
  const int partial = terminal_.PartialWaitLeftMs();
  if (partial >= 0) timeout = std::min(timeout, partial);
  const int ready = ::poll(fds.data(), fds.size(), timeout);
  if (ready > 0) {
    for (const pollfd& p : fds) {
      if (p.fd != terminalFd && p.revents != 0) woke_[p.fd] = BytesWaiting(p.fd);
    }
  }
  terminal_.ReadInput();
  CheckHangup();
}

// A pause sleeps without reading anything, but a caller who hangs up meanwhile (the line's
// peer closed: POLLRDHUP on a socket, POLLHUP on a terminal or pipe) or a hang-up signal cuts
// it short, so that the run can unwind at once.
void LinuxWaits::Sleep(int milliseconds) {
  CheckHangup();
  FlushAll();
  if (milliseconds <= 0 || HangupSignalled()) return;
  std::vector<pollfd> lines;
  for (WaitSource* source : sources_) {
    const int fd = source->PollFd();
    if (fd >= 0 && fd != terminal_.InputFd()) lines.push_back(pollfd{fd, POLLRDHUP, 0});
  }
  timespec start;
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const int64_t elapsed =
        (now.tv_sec - start.tv_sec) * 1000LL + (now.tv_nsec - start.tv_nsec) / 1000000;
    if (elapsed >= milliseconds || HangupSignalled()) break;
    const int ready = ::poll(lines.data(), lines.size(), static_cast<int>(milliseconds - elapsed));
    if (ready > 0) {
      const bool gone = std::any_of(lines.begin(), lines.end(), [](const pollfd& p) {
        return (p.revents & (POLLHUP | POLLRDHUP | POLLERR | POLLNVAL)) != 0;
      });
      if (gone) {
        SignalHangup();
        break;
      }
    }
  }
  CheckHangup();
}

}  // namespace platform
