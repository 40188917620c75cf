#pragma once
// The BBS ends a call with SIGHUP, then SIGTERM: the signal handlers note it here and the
// program's waits unwind as after a lost carrier.
namespace platform {

bool HangupSignalled();
void SignalHangup();  // async-signal-safe
void ClearHangupForTest();

}  // namespace platform
