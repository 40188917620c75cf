#pragma once
// The BBS ends a call with SIGHUP, then SIGTERM; a line that finds its caller gone says so
// too. The signal handlers note it here and the program's waits unwind as after a lost
// carrier.
//
// A SIGHUP is also what the kernel sends when the sysop's own terminal closes. While a
// caller's line is in use that is not the caller leaving: a check given by the platform
// (the sysop's terminal has hung up) then takes the SIGHUP back, and the call goes on.
#include <functional>

namespace platform {

bool HangupSignalled();
void SignalHangup();  // the caller is gone (SIGTERM, or the line found it); signal-safe
void SignalSighup();  // a SIGHUP arrived; signal-safe
// A signal other than SIGHUP ends the call as a hang-up does (SIGTERM); signal-safe.
void SignalEndedBy(int sig);
// The signal that ended the call, when the first thing that ended it was a signal other than
// SIGHUP; 0 when a SIGHUP came too (the BBS hung up), after a line that found its caller
// gone, or while the call goes on.
int EndingSignal();
// True when a SIGHUP that arrived is the sysop's terminal closing rather than the caller.
void SetTerminalHangupCheck(std::function<bool()> check);
void ClearHangupForTest();

// A signal that comes just before a wait blocks in poll() would not cut that wait short: every
// hang-up also makes this descriptor readable (a pipe, opened before the handlers are
// installed), and every wait watches it. -1 until opened.
void OpenHangupWake();
int HangupWakeFd();
void DrainHangupWake();

}  // namespace platform
