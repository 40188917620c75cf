/*
 * Records hang-ups in flags that a signal handler may set, and wakes waits through a pipe.
 * SignalHangup settles the matter at once, while SignalSighup leaves a pending mark that the next
 * HangupSignalled call puts to the terminal check. Once callerGone is set, no later check takes it
 * back.
 */
#include "platform/hangup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/own_descriptors.h"

namespace platform {
namespace {

volatile std::sig_atomic_t callerGone = 0;
volatile std::sig_atomic_t sighup = 0;
int wakeRead = -1;
int wakeWrite = -1;

// Signal-safe.
void Wake() {
  if (wakeWrite < 0) return;
  // The interrupted code may be about to read errno, which write can change.
  const int saved = errno;
  const ssize_t written = ::write(wakeWrite, "!", 1);  // a full pipe already wakes
  (void)written;
  errno = saved;
}

std::function<bool()>& TerminalCheck() {
  static std::function<bool()> check;
  return check;
}

}  // namespace

bool HangupSignalled() {
  if (sighup != 0 && callerGone == 0) {
    const std::function<bool()>& check = TerminalCheck();
    if (check && check()) {
      sighup = 0;  // the sysop's terminal went away, not the caller
    } else {
      callerGone = 1;
    }
  }
  return callerGone != 0;
}

void SignalHangup() {
  callerGone = 1;
  Wake();
}

void SignalSighup() {
  sighup = 1;
  Wake();
}

void OpenHangupWake() {
  if (wakeRead >= 0) return;
  int fds[2];
  if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return;
  wakeRead = fds[0];
  wakeWrite = fds[1];
  NoteOwnDescriptor(wakeRead);
  NoteOwnDescriptor(wakeWrite);
}

int HangupWakeFd() { return wakeRead; }

void DrainHangupWake() {
  char bytes[64];
  // The pipe is non-blocking, so the read that finds it empty fails and ends the loop.
  while (wakeRead >= 0 && ::read(wakeRead, bytes, sizeof bytes) > 0) {
  }
}
void SetTerminalHangupCheck(std::function<bool()> check) { TerminalCheck() = std::move(check); }

void ClearHangupForTest() {
  callerGone = 0;
  sighup = 0;
  DrainHangupWake();
}

}  // namespace platform
