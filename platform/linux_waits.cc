#include "platform/linux_waits.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/hangup.h"
#include "platform/minute_wake.h"

namespace platform {
namespace {

int64_t SteadyMs() {
  timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

// The clock's minute changes on the wall clock; this process wakes for it at its own moment
// in the minute's first second (minute_wake.h).
int64_t MsToNextMinute() {
  static const int64_t offset = MinuteWakeOffsetMs(::getpid());
  timespec ts;
  ::clock_gettime(CLOCK_REALTIME, &ts);
  const int64_t ms = ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
  return MsUntilMinuteWake(ms, offset);
}

}  // namespace

LinuxWaits::LinuxWaits(LinuxTerminal& terminal, ExitChain& exitChain)
    : terminal_(terminal), exitChain_(exitChain) {
  SetTerminalHangupCheck([this] { return lineInUse_ && terminal_.HungUp(); });
}

LinuxWaits::~LinuxWaits() { SetTerminalHangupCheck(nullptr); }

void LinuxWaits::Add(WaitSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) {
    sources_.push_back(source);
  }
}

void LinuxWaits::Remove(WaitSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void LinuxWaits::UseLine(int fd) {
  lineInUse_ = true;
  if (terminal_.IsThisTerminal(fd)) terminal_.GiveUp();
}

bool LinuxWaits::FlushAll() {
  terminal_.Flush();
  bool input = false;
  for (WaitSource* source : sources_) input = source->Flush() || input;
  return input;
}

void LinuxWaits::CheckHangup() {
  if (!lineInUse_ && terminal_.HungUp()) SignalHangup();
  if (lineInUse_ || !HangupSignalled()) return;
  exitChain_.Run();
  terminal_.Close();
  std::exit(0);
}

void LinuxWaits::WaitOnce(int64_t untilMs) {
  const int64_t now = SteadyMs();
  int64_t timeout = std::min(untilMs - now, MsToNextMinute());
  std::vector<pollfd> fds;
  const int terminalFd = terminal_.InputFd();
  if (terminalFd >= 0) {
    fds.push_back(pollfd{
        terminalFd, static_cast<short>(POLLIN | (terminal_.OutputWaiting() ? POLLOUT : 0)), 0});
    const int partial = terminal_.PartialWaitLeftMs();
    if (partial >= 0) timeout = std::min<int64_t>(timeout, partial);
  }
  // Where each source's descriptors sit in fds, or -1.
  std::vector<std::pair<int, int>> at;
  for (WaitSource* source : sources_) {
    const WaitInterest interest = source->Interest();
    std::pair<int, int> slots{-1, -1};
    if (interest.in.fd >= 0 && interest.in.fd != terminalFd) {
      slots.first = static_cast<int>(fds.size());
      fds.push_back(interest.in);
    }
    if (interest.out.fd >= 0 && interest.out.fd != terminalFd) {
      slots.second = static_cast<int>(fds.size());
      fds.push_back(interest.out);
    }
    if (interest.dueMs >= 0) timeout = std::min(timeout, interest.dueMs - now);
    at.push_back(slots);
  }
  timeout = std::clamp<int64_t>(timeout, 0, INT_MAX);
  const size_t wakeAt = fds.size();
  if (HangupWakeFd() >= 0) fds.push_back(pollfd{HangupWakeFd(), POLLIN, 0});

  const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(timeout));
  ++wakeups_;
  if (ready < 0) return;  // a signal: the caller looks at the hang-up flag
  if (wakeAt < fds.size() && fds[wakeAt].revents != 0) DrainHangupWake();
  if (terminalFd >= 0) {
    const short events = fds[0].revents;
    if (events & POLLOUT) terminal_.Flush();
    if ((events & ~POLLOUT) != 0 || terminal_.PartialWaitLeftMs() == 0) terminal_.ReadInput();
  }
  for (size_t i = 0; i < sources_.size() && i < at.size(); ++i) {
    const short in = at[i].first >= 0 ? fds[at[i].first].revents : 0;
    const short out = at[i].second >= 0 ? fds[at[i].second].revents : 0;
    sources_[i]->Ready(in, out);
  }
}

// Sending and taking in may themselves find the caller gone (a write that fails, an end of
// file read): then there is nothing to wait for, and the program must hear of it now.
void LinuxWaits::Block(const IdleWait& wait) {
  CheckHangup();
  if (!FlushAll() && !HangupSignalled()) WaitOnce(wait.dueMs >= 0 ? wait.dueMs : INT64_MAX);
  CheckHangup();
}

void LinuxWaits::WaitForLine() {
  if (depth_ > 0) return;
  ++depth_;
  Step();
  --depth_;
}

// A pause sleeps, but whatever arrives meanwhile is taken in as on the PC (keys queue up, the
// caller's bytes reach the receive ring), and a caller who hangs up meanwhile (the line's peer
// closed, or a hang-up signal) cuts it short, so that the run can unwind at once.
void LinuxWaits::Sleep(int milliseconds) {
  CheckHangup();
  FlushAll();
  if (milliseconds <= 0 || HangupSignalled()) return;
  const int64_t until = SteadyMs() + milliseconds;
  while (SteadyMs() < until && !HangupSignalled()) WaitOnce(until);
  CheckHangup();
}

}  // namespace platform
