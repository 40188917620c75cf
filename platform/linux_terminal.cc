#include "platform/linux_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/linux_signals.h"
#include "platform/own_descriptors.h"

namespace platform {
namespace {

// How long a flush waits, at the most, for a terminal that is taking its output.
constexpr int kLiveTerminalWaitMs = 50;
constexpr int kLiveTerminalStepMs = 10;

int64_t SteadyNowMs() {
  timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

int OpenControllingTerminal() {
  const int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  if (!::isatty(fd)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

LinuxTerminal::LinuxTerminal(const VideoMemory& video, const TextConsole& console, bool mouse,
                             int fd)
    : mouse_(mouse), screen_(video, console), keys_(SteadyNowMs) {
  fd_ = fd == -2 ? OpenControllingTerminal() : fd;
  if (fd_ >= 0 && !::isatty(fd_)) {
    ::close(fd_);
    fd_ = -1;
  }
  NoteOwnDescriptor(fd_);
}

LinuxTerminal::~LinuxTerminal() {
  Close();
  if (fd_ >= 0) {
    ForgetOwnDescriptor(fd_);
    ::close(fd_);
  }
}

bool LinuxTerminal::IsThisTerminal(int fd) const {
  if (fd_ < 0 || fd < 0 || !::isatty(fd)) return false;
  struct stat a, b;
  if (::fstat(fd, &a) == 0 && ::fstat(fd_, &b) == 0 && S_ISCHR(a.st_mode) &&
      a.st_rdev == b.st_rdev) {
    return true;
  }
  // /dev/tty names the controlling terminal without being its device: both are the same
  // terminal when both answer as the session's controlling terminal.
  const pid_t mine = ::tcgetsid(fd_);
  return mine >= 0 && ::tcgetsid(fd) == mine;
}

bool LinuxTerminal::Take() {
  if (taken_) return true;
  if (fd_ < 0 || closed_ || held_) return false;
  // A program started in the background must not stop on its first write or mode change.
  const pid_t foreground = ::tcgetpgrp(fd_);
  if (foreground >= 0 && foreground != ::getpgrp()) {
    Lost(false);
    return false;
  }
  if (!mode_) mode_ = std::make_unique<TerminalMode>(fd_, mouse_);
  if (!mode_->Enter()) {
    Lost(false);
    return false;
  }
  taken_ = true;
  QueryResize();
  return true;
}

void LinuxTerminal::Lost(bool hungUp) {
  if (fd_ >= 0 && hungUp) hungUp_ = true;
  if (mode_) mode_->Leave();
  mode_.reset();
  if (fd_ >= 0) {
    ForgetOwnDescriptor(fd_);
    ::close(fd_);
  }
  fd_ = -1;
  taken_ = false;
  out_.clear();
  pending_.clear();
}

void LinuxTerminal::QueryResize() {
  winsize size{};
  if (::ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    screen_.SetSize(size.ws_col, size.ws_row);
  } else {
    screen_.SetSize(kScreenColumns, kScreenRows);
  }
  screen_.Invalidate();
}

// A terminal that does not take its output (scrolled back, suspended, a window nobody reads)
// never holds the door: what it does not take now waits for the next flush, and nothing new
// is drawn until it has gone. Video memory keeps every change, so the next drawing catches up.
// A terminal that reads (its buffer merely full for a moment) gets a short wait, so that a
// screen still leaves whole in one flush.
void LinuxTerminal::Flush() {
  if (!Take()) return;
  if (TakeContinueSignal()) mode_->Reenter();
  if (TakeResizeSignal()) QueryResize();
  if (!pending_.empty()) {
    WriteOut(pending_);
    if (!pending_.empty()) return;
  }
  out_.clear();
  screen_.Render(out_);
  if (bell_) out_.push_back('\a');
  bell_ = false;
  if (out_.empty()) return;
  ++stats_.flushes;
  pending_.swap(out_);
  WriteOut(pending_);
  for (int waited = 0; !pending_.empty() && fd_ >= 0 && waited < kLiveTerminalWaitMs;
       waited += kLiveTerminalStepMs) {
    pollfd p{fd_, POLLOUT, 0};
    if (::poll(&p, 1, kLiveTerminalStepMs) <= 0) break;  // not reading: try at the next flush
    WriteOut(pending_);
  }
}

// Writes as much of bytes as the terminal takes without waiting and keeps the rest in bytes.
void LinuxTerminal::WriteOut(std::string& bytes) {
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags >= 0 && (flags & O_NONBLOCK) == 0) ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
  size_t done = 0;
  bool lost = false;
  while (done < bytes.size()) {
    ++stats_.writes;
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      stats_.bytes += n;
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      break;
    } else {
      lost = true;  // the terminal has gone (EIO after its hang-up)
      break;
    }
  }
  if (flags >= 0 && (flags & O_NONBLOCK) == 0) ::fcntl(fd_, F_SETFL, flags);
  bytes.erase(0, done);
  if (lost) Lost();
}

// At the end the last screen is worth a short wait, never more.
void LinuxTerminal::DrainPending() {
  for (int tries = 0; tries < 20 && fd_ >= 0 && !pending_.empty(); ++tries) {
    pollfd p{fd_, POLLOUT, 0};
    ::poll(&p, 1, 50);
    WriteOut(pending_);
  }
  pending_.clear();
}

void LinuxTerminal::Bell() {
  if (!Headless()) bell_ = true;
}

void LinuxTerminal::ReadInput() {
  if (!Take()) return;
  if (TakeContinueSignal()) mode_->Reenter();
  std::vector<MouseReport> mouse;
  for (int rounds = 0; rounds < 8; ++rounds) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) break;
    if ((p.revents & POLLIN) == 0) {
      Lost();  // hung up or broken
      return;
    }
    char buffer[4096];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      Lost();
      return;
    }
    keys_.Feed(std::string_view(buffer, static_cast<size_t>(n)), mouse);
  }
  keys_.Expire();
  if (onMouse_) {
    for (const MouseReport& report : mouse) onMouse_(report);
  }
}

bool LinuxTerminal::HungUp() {
  if (fd_ >= 0 && !hungUp_) {
    pollfd p{fd_, 0, 0};
    if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) Lost();
  }
  return hungUp_;
}

bool LinuxTerminal::Suspend() {
  if (!Take()) return false;
  Flush();
  DrainPending();
  if (fd_ < 0) return false;
  mode_->Leave("\x1b[H\x1b[2J");
  taken_ = false;
  return true;
}

void LinuxTerminal::Resume() {
  if (Headless()) return;
  // Keys typed for the shell and left unread are not the program's.
  ::tcflush(fd_, TCIFLUSH);
  Take();
}

void LinuxTerminal::GiveUp() {
  if (mode_) mode_->Leave();
  mode_.reset();
  if (fd_ >= 0) {
    ForgetOwnDescriptor(fd_);
    ::close(fd_);
  }
  fd_ = -1;
  taken_ = false;
  keys_.Clear();
  out_.clear();
  pending_.clear();
}

void LinuxTerminal::Close() {
  if (taken_) {
    Flush();
    DrainPending();
    Flush();
    DrainPending();
    if (mode_) mode_->Leave("\r\n");
    taken_ = false;
  }
  closed_ = true;
}

}  // namespace platform
