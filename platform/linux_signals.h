#pragma once
// The signals of a program on a terminal. SIGHUP and SIGTERM (the BBS ending the call) note a
// hang-up; SIGWINCH and SIGCONT are noted for the sysop's screen to repaint and take its modes
// back; SIGTSTP gives the terminal back before the stop. Every signal that ends the program
// (SIGINT and SIGQUIT sent from outside, since raw mode keeps the keys from raising them, and
// crashes such as SIGSEGV or SIGABRT) restores the terminal and removes the node's monitor
// socket first, then ends it as it would have ended. SIGPIPE is ignored: a write to a line whose
// peer has gone fails with EPIPE. SIGHUP, SIGTERM, SIGINT and SIGQUIT stay ignored when they were
// ignored at the start.
namespace platform {

class SignalHandlers {
 public:
  SignalHandlers();   // installs them
  ~SignalHandlers();  // puts back what was there before
  SignalHandlers(const SignalHandlers&) = delete;
  SignalHandlers& operator=(const SignalHandlers&) = delete;
};

// Each returns whether its signal came since the last call.
bool TakeResizeSignal();
bool TakeContinueSignal();

// The dispositions a child program starts from: everything we catch or ignore back to its
// default. Called in a child between fork and exec.
void ResetSignalsForChild();

}  // namespace platform
