#pragma once
// The sysop's terminal switched into the modes the programs need and back: raw input (no
// echo, no line editing, no signals from keys, 8 bits through), automatic wrap off, and xterm
// mouse reporting when asked for. Leaving restores the saved modes and turns our settings off.
//
// One terminal is active in a process at a time; its saved modes are also kept where a signal
// handler or an exit handler can restore them (RestoreActiveTerminal).
#include <termios.h>

namespace platform {

class TerminalMode {
 public:
  TerminalMode(int fd, bool mouse);
  ~TerminalMode();
  TerminalMode(const TerminalMode&) = delete;
  TerminalMode& operator=(const TerminalMode&) = delete;

  // Enters our modes; the first time, saves the modes the terminal had, which every later
  // Leave restores. False when the descriptor is no terminal.
  bool Enter();
  // Enters our modes again after someone else changed them (a shell, a job-control stop).
  void Reenter();
  // Restores the saved modes and writes the sequences that undo ours, then the farewell (for
  // example a line feed that leaves the shell's prompt below the last screen).
  void Leave(const char* farewell = "");
  bool Active() const { return active_; }
  // Where a restore from a signal or exit handler leaves the terminal: the row to erase (the
  // status line) and the row for the cursor, 0 for none; with no cursor row it ends with a
  // line feed.
  void SetFarewellRows(int eraseRow, int cursorRow);

 private:
  void WriteAll(const char* text);

  int fd_;
  bool mouse_;
  bool active_ = false;
  bool haveSaved_ = false;
  termios saved_{};
};

// Restores the active terminal's saved modes and undoes our settings, ending with the
// farewell rows set (else a line feed); async-signal-safe. The terminal stays registered, so that a
// job-control stop can restore it and Reenter take it back.
void RestoreActiveTerminal();

// The bytes that erase eraseRow and put the cursor at the start of cursorRow (0: neither);
// async-signal-safe, into a buffer of at least kFarewellBytes.
constexpr int kFarewellBytes = 32;
int FormatFarewell(int eraseRow, int cursorRow, char* out);

}  // namespace platform
