#pragma once
// The sysop's terminal: the controlling terminal (/dev/tty), on which video memory is mirrored
// and from which the local keys and the mouse come. The terminal is taken (raw modes, our
// settings) the first time it is needed, so that a program whose terminal turns out to be the
// caller's line never writes to it. Headless (no terminal, a terminal we may not take, or one
// handed to the caller's line): video memory is still kept, nothing is drawn or read.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "codec/key_decoder.h"
#include "platform/sysop_screen.h"
#include "codec/terminal_keys.h"
#include "platform/terminal_mode.h"

namespace platform {

class LinuxTerminal {
 public:
  struct Stats {
    long flushes = 0;  // flushes that wrote something
    long writes = 0;   // write() calls
    long bytes = 0;
  };

  // Opens the controlling terminal; fd >= 0 uses that descriptor instead (taken over).
  LinuxTerminal(const VideoMemory& video, const TextConsole& console, bool mouse, int fd = -2);
  ~LinuxTerminal();
  LinuxTerminal(const LinuxTerminal&) = delete;
  LinuxTerminal& operator=(const LinuxTerminal&) = delete;

  bool Headless() const { return fd_ < 0 || held_; }
  // The descriptor whose input wakes a wait, or -1.
  int InputFd() const { return Headless() ? -1 : fd_; }
  // While the terminal may still turn out to be the caller's, it is held: headless, never
  // taken, drawn on or read, until Release (it is the sysop's) or GiveUp (the caller's).
  void Hold() { held_ = true; }
  void Release() { held_ = false; }
  // True when fd is this terminal (the same device, whatever name it was opened under).
  bool IsThisTerminal(int fd) const;

  // Draws what changed in video memory with one write.
  void Flush();
  // The next flush clears the terminal and draws every cell.
  void Repaint() { screen_.Invalidate(); }
  // Sounds the terminal's bell with the next flush.
  void Bell();
  // Reads what the terminal has sent, without waiting: keys go to the key queue, mouse
  // reports to the mouse handler. A partial sequence older than its wait becomes keys.
  void ReadInput();
  // Milliseconds until a partial sequence's wait ends, or -1 when none waits.
  int PartialWaitLeftMs() const { return keys_.WaitLeftMs(); }
  // Drawn output the terminal has not taken yet: a wait should wake when it can take more.
  bool OutputWaiting() const { return fd_ >= 0 && !pending_.empty(); }
  // The terminal has hung up (its far end closed, EIO): it is gone for good. Looks at the
  // terminal first when it is still there.
  bool HungUp();

  std::deque<uint8_t>& Keys() { return keys_.Queue(); }
  // Keys of the local keyboard that came another way (a sysop's monitor), whole.
  void AddKeys(std::string_view keys) { keys_.Push(keys); }
  void OnMouse(std::function<void(const MouseReport&)> handler) { onMouse_ = std::move(handler); }
  bool MouseWanted() const { return mouse_; }

  // Hands the terminal to another program (the sysop's shell) in its own modes, and takes it
  // back with the screen repainted. False when headless.
  bool Suspend();
  void Resume();
  // The terminal is the caller's line: give it up for good, leaving its modes as they were.
  void GiveUp();
  // Flushes the last screen and restores the terminal for good, the prompt below the screen
  // (the status line erased), or on a cleared screen after ClearAtClose.
  void Close();
  void ClearAtClose() { clearAtClose_ = true; }

  const Stats& stats() const { return stats_; }

 private:
  bool Take();
  // The terminal is no more ours; hungUp: because it went away.
  void Lost(bool hungUp = true);
  void WriteOut(std::string& bytes);
  void DrainPending();
  void QueryResize();

  int fd_ = -1;
  bool mouse_;
  bool taken_ = false;
  bool closed_ = false;  // restored for the program's end: never taken again
  bool held_ = false;
  bool clearAtClose_ = false;
  std::unique_ptr<TerminalMode> mode_;
  SysopScreen screen_;
  TerminalKeys keys_;
  bool hungUp_ = false;
  std::function<void(const MouseReport&)> onMouse_;
  std::string out_;
  std::string pending_;  // drawn but not yet taken by the terminal
  bool bell_ = false;
  Stats stats_;
};

}  // namespace platform
