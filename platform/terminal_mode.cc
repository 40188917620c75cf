/*
 * Switches a terminal between its saved modes and raw input, keeping a second copy of the undo
 * data where a signal handler can reach it. Enter saves the modes, fills the shared record, then
 * has Reenter apply the raw modes and escape sequences; Leave undoes both and clears the record
 * last. RestoreActiveTerminal works from the record alone, without the object, and leaves it set
 * so that Reenter can follow.
 */
#include "platform/terminal_mode.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <initializer_list>

namespace platform {
namespace {

constexpr char kEnter[] = "\x1b[?7l";
constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1000l";
constexpr char kLeave[] = "\x1b[0m\x1b[?7h\x1b[?25h";

// What a signal handler needs to restore the active terminal; set only while no signal that
// reads it can be handled in between (see Register).
struct ActiveTerminal {
  volatile std::sig_atomic_t registered = 0;
  int fd = -1;
  bool mouse = false;
  termios saved{};
  // The rows are volatile sig_atomic_t because SetFarewellRows stores them without blocking
  // signals.
  volatile std::sig_atomic_t eraseRow = 0;
  volatile std::sig_atomic_t cursorRow = 0;
};
ActiveTerminal active;

void WriteRaw(int fd, const char* text, size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, text, length);
    if (n < 0 && errno == EINTR) continue;
    // Gives up silently on a real error: callers restore what they can and have no way to report
    // it.
    if (n <= 0) return;
    text += n;
    length -= static_cast<size_t>(n);
  }
}

// Blocks every signal while the shared record changes, so that no handler sees half of it.
class SignalsBlocked {
 public:
  SignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old_);
  }
  ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

 private:
  sigset_t old_;
};

void Register(int fd, bool mouse, const termios& saved) {
  SignalsBlocked blocked;
  active.fd = fd;
  active.mouse = mouse;
  active.saved = saved;
  active.eraseRow = 0;
  active.cursorRow = 0;
  active.registered = 1;
}

// The descriptor is compared so that leaving one terminal does not drop the record of another
// registered since.
void Unregister(int fd) {
  SignalsBlocked blocked;
  if (active.registered && active.fd == fd) active.registered = 0;
}

termios RawModes(termios t) {
  t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                      IXON | IXOFF);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  // CSIZE is a multi-bit field, so it is cleared before CS8 is set.
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  t.c_cflag |= CS8;
  // A read waits for at least one byte, with no timeout.
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

// Appends ESC [ row ; 1 H.
int AppendMove(int row, char* out) {
  char digits[12];
  int n = 0;
  do {
    // Digits come out lowest first and are copied back reversed: 25 is stored as '5', '2'. The cap
    // of six digits bounds a move at 11 bytes, so a full farewell takes at most 11 + 4 + 11 = 26
    // of kFarewellBytes.
    digits[n++] = static_cast<char>('0' + row % 10);
    row /= 10;
  } while (row > 0 && n < 6);
  int length = 0;
  out[length++] = '\x1b';
  out[length++] = '[';
  while (n > 0) out[length++] = digits[--n];
  for (const char c : {';', '1', 'H'}) out[length++] = c;
  return length;
}

}  // namespace

int FormatFarewell(int eraseRow, int cursorRow, char* out) {
  int length = 0;
  if (eraseRow > 0) {
    length += AppendMove(eraseRow, out + length);
    for (const char c : {'\x1b', '[', '2', 'K'}) out[length++] = c;
  }
  if (cursorRow > 0) length += AppendMove(cursorRow, out + length);
  return length;
}

void RestoreActiveTerminal() {
  if (!active.registered) return;
  // A handler may interrupt code that is about to read errno, so the calls below must not change
  // it.
  const int savedErrno = errno;
  if (active.mouse) WriteRaw(active.fd, kMouseOff, sizeof kMouseOff - 1);
  WriteRaw(active.fd, kLeave, sizeof kLeave - 1);
  if (active.cursorRow > 0) {
    char farewell[kFarewellBytes];
    WriteRaw(active.fd, farewell,
             static_cast<size_t>(FormatFarewell(active.eraseRow, active.cursorRow, farewell)));
  } else {
    WriteRaw(active.fd, "\r\n", 2);
  }
  ::tcsetattr(active.fd, TCSANOW, &active.saved);
  errno = savedErrno;
}

TerminalMode::TerminalMode(int fd, bool mouse) : fd_(fd), mouse_(mouse) {}

TerminalMode::~TerminalMode() { Leave(); }

// Ignored unless this object's descriptor is the registered one. Register zeroes both rows, so
// they must be set again after an Enter that follows a Leave.
void TerminalMode::SetFarewellRows(int eraseRow, int cursorRow) {
  if (!active_ || !active.registered || active.fd != fd_) return;
  // A handler in between sees the old cursor row with the new erase row at worst: both rows
  // of one screen or the other, never a row that is not the terminal's.
  active.eraseRow = eraseRow;
  active.cursorRow = cursorRow;
}

void TerminalMode::WriteAll(const char* text) { WriteRaw(fd_, text, std::strlen(text)); }

bool TerminalMode::Enter() {
  if (active_) return true;
  if (!haveSaved_) {
    if (::tcgetattr(fd_, &saved_) != 0) return false;
    haveSaved_ = true;
  }
  // Registered before the modes change, so a signal arriving during the switch can already undo
  // it.
  Register(fd_, mouse_, saved_);
  active_ = true;
  Reenter();
  return true;
}

void TerminalMode::Reenter() {
  if (!active_) return;
  // Derived from the saved modes, not the terminal's current ones, so whatever a shell changed
  // meanwhile does not leak in.
  const termios raw = RawModes(saved_);
  ::tcsetattr(fd_, TCSANOW, &raw);
  WriteAll(kEnter);
  if (mouse_) WriteAll(kMouseOn);
}

void TerminalMode::Leave(const char* farewell) {
  if (!active_) return;
  if (mouse_) WriteAll(kMouseOff);
  WriteAll(kLeave);
  WriteAll(farewell);
  ::tcsetattr(fd_, TCSANOW, &saved_);
  // Cleared only after the modes are back; a signal before this point repeats the restore
  // harmlessly.
  Unregister(fd_);
  active_ = false;
}

}  // namespace platform
