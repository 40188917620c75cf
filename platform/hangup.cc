#include "platform/hangup.h"

#include <csignal>

namespace platform {
namespace {

volatile std::sig_atomic_t callerGone = 0;
volatile std::sig_atomic_t sighup = 0;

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

void SignalHangup() { callerGone = 1; }
void SignalSighup() { sighup = 1; }
void SetTerminalHangupCheck(std::function<bool()> check) { TerminalCheck() = std::move(check); }

void ClearHangupForTest() {
  callerGone = 0;
  sighup = 0;
}

}  // namespace platform
