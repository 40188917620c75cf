#include "platform/linux_signals.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "platform/hangup.h"
#include "platform/socket_cleanup.h"
#include "platform/terminal_mode.h"

namespace platform {
namespace {

volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t continued = 0;

constexpr int kHangupSignals[] = {SIGHUP, SIGTERM};
constexpr int kFatalSignals[] = {SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// The rest of the signals whose default action ends the program, sent from outside (a BBS's
// or a user's kill, a CPU or file-size limit): each removes the monitor socket and restores
// the terminal first. The real-time signals end it too.
constexpr int kOtherEndingSignals[] = {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
                                       SIGXFSZ, SIGSYS,  SIGTRAP, SIGIO,     SIGPWR,  SIGSTKFLT};
constexpr int kOtherSignals[] = {SIGWINCH, SIGCONT, SIGTSTP, SIGPIPE, SIGTTOU, SIGTTIN};
// The tables are indexed by signal number, so slot 0 stays unused.
constexpr int kMaxSignal = 65;

struct sigaction previous[kMaxSignal];
bool saved[kMaxSignal];

void OnHangup(int sig) {
  if (sig == SIGHUP) {
    SignalSighup();
  } else {
    SignalHangup();
  }
}
void OnResize(int) { resized = 1; }
// The window may have changed size during the stop, so a continue also counts as a resize.
void OnContinue(int) {
  continued = 1;
  resized = 1;
}

// Installed with SA_RESETHAND and SA_NODEFER: raising the signal again ends the program with
// its default action (a crash signal also ends it on return, when the faulting instruction
// runs again).
void OnFatal(int sig) {
  RestoreActiveTerminal();
  RemoveSocketNow();
  ::raise(sig);
}

void OnStop(int) {
  RestoreActiveTerminal();
  // SIGTSTP is blocked while its own handler runs, so the raise below stays pending until the
  // unblock. The default action must be in place by then, or this handler would be entered again
  // instead of stopping.
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  struct sigaction ours {};
  ::sigaction(SIGTSTP, &dfl, &ours);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  ::raise(SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // the stop happens here; we run on when continued
  ::sigaction(SIGTSTP, &ours, nullptr);
  continued = 1;
  resized = 1;
}

void Install(int sig, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  // Marked only on success, so the destructor restores only what was really replaced.
  if (::sigaction(sig, &action, &previous[sig]) == 0) saved[sig] = true;
}

// A signal that whoever started us ignores (nohup, a background job) stays ignored.
void InstallUnlessIgnored(int sig, void (*handler)(int), int flags) {
  struct sigaction current {};
  if (::sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) return;
  Install(sig, handler, flags);
}

}  // namespace

SignalHandlers::SignalHandlers() {
  OpenHangupWake();
  for (int sig : kHangupSignals) InstallUnlessIgnored(sig, OnHangup, 0);
  for (int sig : kFatalSignals) {
    const bool fromOutside = sig == SIGINT || sig == SIGQUIT;
    if (fromOutside) {
      InstallUnlessIgnored(sig, OnFatal, SA_RESETHAND | SA_NODEFER);
    } else {
      Install(sig, OnFatal, SA_RESETHAND | SA_NODEFER);
    }
  }
  for (int sig : kOtherEndingSignals) InstallUnlessIgnored(sig, OnFatal, SA_RESETHAND | SA_NODEFER);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX && sig < kMaxSignal; ++sig) {
    InstallUnlessIgnored(sig, OnFatal, SA_RESETHAND | SA_NODEFER);
  }
  Install(SIGWINCH, OnResize, SA_RESTART);
  Install(SIGCONT, OnContinue, SA_RESTART);
  Install(SIGTSTP, OnStop, SA_RESTART);
  Install(SIGPIPE, SIG_IGN, 0);
}

SignalHandlers::~SignalHandlers() {
  for (int sig = 0; sig < kMaxSignal; ++sig) {
    if (saved[sig]) ::sigaction(sig, &previous[sig], nullptr);
    saved[sig] = false;
  }
}

bool TakeResizeSignal() {
  if (!resized) return false;
  // Several resizes between two calls count as one.
  resized = 0;
  return true;
}

bool TakeContinueSignal() {
  if (!continued) return false;
  continued = 0;
  return true;
}

void ResetSignalsForChild() {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  for (int sig : kHangupSignals) ::sigaction(sig, &dfl, nullptr);
  for (int sig : kFatalSignals) ::sigaction(sig, &dfl, nullptr);
  for (int sig : kOtherEndingSignals) ::sigaction(sig, &dfl, nullptr);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX && sig < kMaxSignal; ++sig) {
    ::sigaction(sig, &dfl, nullptr);
  }
  for (int sig : kOtherSignals) ::sigaction(sig, &dfl, nullptr);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

}  // namespace platform
