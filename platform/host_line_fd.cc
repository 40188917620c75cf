#include "platform/host_line_fd.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/hangup.h"

namespace platform {
namespace {

// Polls without a read become reads again after this many, whatever the program does.
constexpr unsigned kReadEvery = 64;
constexpr int kFinalFlushMs = 2000;

bool IsSocket(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

int64_t MonotonicMs() {
  timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

speed_t SpeedFor(uint32_t bps) {
  struct Entry {
    uint32_t bps;
    speed_t speed;
  };
  static constexpr Entry kSpeeds[] = {{115200, B115200}, {57600, B57600}, {38400, B38400},
                                      {19200, B19200},   {9600, B9600},   {4800, B4800},
                                      {2400, B2400},     {1200, B1200},   {600, B600},
                                      {300, B300},       {150, B150},     {110, B110}};
  for (const Entry& e : kSpeeds) {
    if (bps >= e.bps) return e.speed;
  }
  return B50;
}

}  // namespace

DescriptorLine::DescriptorLine(const DescriptorLineOptions& options)
    : inFd_(options.inFd),
      outFd_(options.outFd < 0 ? options.inFd : options.outFd),
      owned_(options.owned),
      serialDevice_(options.serialDevice),
      telnet_(options.telnet || options.telnetServer),
      telnetServer_(options.telnetServer),
      telnetIn_(options.telnetServer ? &negotiation_ : nullptr) {
  ShowInput(false);
  socket_ = IsSocket(inFd_);
  const bool sameFd = outFd_ == inFd_;
  if (!socket_) MakeNonBlocking(inFd_, inReopened_, inFlags_);
  if (sameFd) {
    outFd_ = inFd_;
  } else if (!IsSocket(outFd_)) {
    MakeNonBlocking(outFd_, outReopened_, outFlags_);
  }
  if (::isatty(inFd_) && ::tcgetattr(inFd_, &savedTermios_) == 0) {
    termiosSaved_ = true;
    termios raw = savedTermios_;
    ::cfmakeraw(&raw);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (serialDevice_) {
      // We watch DCD ourselves; closing must not drop DTR, so that the BBS keeps the call.
      raw.c_cflag |= CLOCAL | CREAD;
      raw.c_cflag &= ~(HUPCL | CSTOPB);
    }
    ::tcsetattr(inFd_, TCSANOW, &raw);
  }
  if (serialDevice_) {
    int bits = TIOCM_DTR | TIOCM_RTS;
    if (::ioctl(inFd_, TIOCMBIS, &bits) != 0) serialDevice_ = false;  // no modem lines here
    ReadModem();
  }
  if (telnetServer_) {
    // At the start of the call, before the door sends anything of its own.
    negotiation_.Offer();
    output_ += negotiation_.TakeOutput();
    WriteOut(0);
  }
}

CallerTerminal DescriptorLine::Terminal() {
  if (!telnetServer_) return {};
  CallerTerminal terminal = negotiation_.Terminal();
  if (lost_) terminal.settled = true;  // nobody is left to answer
  return terminal;
}

DescriptorLine::~DescriptorLine() {
  if (!lost_) WriteOut(kFinalFlushMs);
  if (termiosSaved_) ::tcsetattr(inFd_, TCSANOW, &savedTermios_);
  if (inFlags_ >= 0) ::fcntl(inFd_, F_SETFL, inFlags_);
  if (outFlags_ >= 0 && outFd_ != inFd_) ::fcntl(outFd_, F_SETFL, outFlags_);
  if (outFd_ != inFd_ && (outReopened_ || owned_)) ::close(outFd_);
  if (inReopened_ || owned_) ::close(inFd_);
}

// A descriptor shared with the BBS keeps its own flags: the line reopens the same file for
// itself where the system allows it, and otherwise sets O_NONBLOCK and puts the flags back
// at the end.
void DescriptorLine::MakeNonBlocking(int& fd, bool& reopened, int& savedFlags) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || (flags & O_NONBLOCK)) return;
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const int access = flags & O_ACCMODE;
  const int again = ::open(self.c_str(), access | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  struct stat before, after;
  if (again >= 0 && ::fstat(fd, &before) == 0 && ::fstat(again, &after) == 0 &&
      before.st_dev == after.st_dev && before.st_ino == after.st_ino) {
    if (owned_) ::close(fd);
    fd = again;
    reopened = true;
    return;
  }
  if (again >= 0) ::close(again);
  if (::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0) savedFlags = flags;
}

// The program looks at the modem status: input is read while it may be there (after a read
// that found some, once the program has waited, and every so many polls whatever it does), the
// modem lines of a serial device now and then, and output the caller is ready for goes out.
void DescriptorLine::Poll() {
  if (lost_) return;
  ++pollCount_;
  if (readDue_ || pollCount_ % kReadEvery == 0) ReadInput();
  if (serialDevice_ && !lost_ && MonotonicMs() - modemReadMs_ >= kModemPollCheckMs) ReadModem();
  if (!lost_ && output_.size() >= kHighWater) WriteOut(0);
}

WaitInterest DescriptorLine::Interest() {
  WaitInterest interest;
  if (lost_) return interest;
  interest.in.fd = inFd_;
  // Without room the line takes no input, but still hears of a hang-up: POLLHUP and POLLERR
  // always come, POLLRDHUP must be asked for.
  if (input_.size() < kInputAhead) interest.in.events |= POLLIN;
  if (socket_) interest.in.events |= POLLRDHUP;
  if (!output_.empty()) {
    if (outFd_ == inFd_) {
      interest.in.events |= POLLOUT;
    } else {
      interest.out = pollfd{outFd_, POLLOUT, 0};
    }
  }
  if (serialDevice_) interest.dueMs = modemReadMs_ + kModemIdleCheckMs;
  return interest;
}

void DescriptorLine::Ready(short inEvents, short outEvents) {
  if (lost_) return;
  const short outReady = outFd_ == inFd_ ? inEvents : outEvents;
  if (!output_.empty() && (outReady & (POLLOUT | POLLERR | POLLHUP))) WriteOut(0);
  constexpr short kGone = POLLHUP | POLLERR | POLLRDHUP | POLLNVAL;
  if (!lost_ && (inEvents & (POLLIN | kGone))) {
    if (input_.size() < kInputAhead && !(inEvents & POLLNVAL)) {
      ReadInput();
    } else if (inEvents & kGone) {
      Drop();  // gone, with more unread than the line takes: nobody will read it
    }
  }
  if (serialDevice_ && !lost_ && MonotonicMs() >= modemReadMs_ + kModemIdleCheckMs) ReadModem();
}

void DescriptorLine::ReadInput() {
  char buffer[4096];
  while (!lost_ && input_.size() < kInputAhead) {
    const size_t want = std::min(sizeof buffer, kInputAhead - input_.size());
    const ssize_t n =
        socket_ ? ::recv(inFd_, buffer, want, MSG_DONTWAIT) : ::read(inFd_, buffer, want);
    ++stats_.reads;
    if (n > 0) {
      readDue_ = true;
      Take(buffer, static_cast<size_t>(n));
      if (static_cast<size_t>(n) < want) return;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      readDue_ = false;
      return;
    }
    Drop();  // end of file, EIO, a reset: the caller is gone; never read again
  }
}

void DescriptorLine::Take(const char* bytes, size_t size) {
  if (telnet_) {
    std::string keys;
    telnetIn_.Feed(std::string_view(bytes, size), keys);
    input_.insert(input_.end(), keys.begin(), keys.end());
    if (telnetServer_) {
      // Answers go out at once: the client may be waiting on them before it sends keys.
      const std::string answers = negotiation_.TakeOutput();
      if (!answers.empty()) {
        output_ += answers;
        WriteOut(0);
      }
    }
  } else {
    input_.insert(input_.end(), bytes, bytes + size);
  }
  ShowInput(!input_.empty());
}

// Everything received up to now goes: what the line holds, and what the kernel holds for it
// (read away through the telnet receiver, so that a command cut in two stays whole).
void DescriptorLine::Purge() {
  input_.clear();
  ShowInput(false);
  size_t drained = 0;
  char buffer[4096];
  while (!lost_ && drained < kPurgeLimit) {
    const ssize_t n = socket_ ? ::recv(inFd_, buffer, sizeof buffer, MSG_DONTWAIT)
                              : ::read(inFd_, buffer, sizeof buffer);
    if (n > 0) {
      drained += static_cast<size_t>(n);
      Take(buffer, static_cast<size_t>(n));
      input_.clear();
      ShowInput(false);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    Drop();
  }
}

void DescriptorLine::ReadModem() {
  modemReadMs_ = MonotonicMs();
  int bits = 0;
  if (::ioctl(inFd_, TIOCMGET, &bits) != 0) return;
  modem_.dcd = (bits & TIOCM_CAR) != 0;
  modem_.cts = (bits & TIOCM_CTS) != 0;
  modem_.dsr = (bits & TIOCM_DSR) != 0;
  modem_.ri = (bits & TIOCM_RNG) != 0;
}

bool DescriptorLine::NextByte(uint8_t& byte) {
  if (input_.empty()) return false;
  byte = input_.front();
  input_.pop_front();
  ShowInput(!input_.empty());
  return true;
}

bool DescriptorLine::ReadyToSend() { return lost_ || output_.size() < kHighWater; }

void DescriptorLine::Send(uint8_t byte) {
  if (lost_) return;
  if (telnet_) {
    TelnetEscape(byte, output_);
  } else {
    output_.push_back(static_cast<char>(byte));
  }
  if (output_.size() >= kBatch) WriteOut(0);
}

// Below the high-water mark after every byte; a telnet line may double each one.
size_t DescriptorLine::SendRoom() {
  if (lost_) return kBatch;
  if (output_.size() >= kHighWater) return 0;
  const size_t room = kHighWater - 1 - output_.size();
  return telnet_ ? room / 2 : room;
}

void DescriptorLine::SendPiece(const uint8_t* bytes, size_t size) {
  if (lost_) return;
  if (telnet_) {
    for (size_t i = 0; i < size; ++i) TelnetEscape(bytes[i], output_);
  } else {
    output_.append(reinterpret_cast<const char*>(bytes), size);
  }
  if (output_.size() >= kBatch) WriteOut(0);
}

void DescriptorLine::Flush() {
  readDue_ = true;  // the program is about to wait: what comes in meanwhile is read next time
  if (!lost_ && !output_.empty()) WriteOut(0);
}

void DescriptorLine::WriteOut(int waitMs) {
  const int64_t deadline = MonotonicMs() + waitMs;
  size_t done = 0;
  while (done < output_.size() && !lost_) {
    const char* data = output_.data() + done;
    const size_t size = output_.size() - done;
    const ssize_t n = socket_ ? ::send(outFd_, data, size, MSG_DONTWAIT | MSG_NOSIGNAL)
                              : ::write(outFd_, data, size);
    if (n > 0) {
      done += static_cast<size_t>(n);
      ++stats_.writes;
      stats_.bytes += n;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const int64_t left = deadline - MonotonicMs();
      if (left <= 0 || HangupSignalled()) break;
      pollfd p{outFd_, POLLOUT, 0};
      if (::poll(&p, 1, static_cast<int>(left)) <= 0) break;
      continue;
    }
    Drop();  // EPIPE, EIO, a reset
    return;
  }
  output_.erase(0, done);
}

// The caller is gone: the whole program hears of it as of a SIGHUP, so that a pause in
// progress need not run its course before the run unwinds.
void DescriptorLine::Drop() {
  SignalHangup();
  lost_ = true;
  output_.clear();
  output_.shrink_to_fit();
}

ModemLines DescriptorLine::Modem() {
  ModemLines lines = serialDevice_ ? modem_ : ModemLines{};
  if (lost_ || HangupSignalled()) lines.dcd = false;
  return lines;
}

void DescriptorLine::SetModemControl(bool dtr, bool rts) {
  if (!serialDevice_ || lost_) return;
  int on = (dtr ? TIOCM_DTR : 0) | (rts ? TIOCM_RTS : 0);
  int off = (dtr ? 0 : TIOCM_DTR) | (rts ? 0 : TIOCM_RTS);
  if (on) ::ioctl(inFd_, TIOCMBIS, &on);
  if (off) ::ioctl(inFd_, TIOCMBIC, &off);
}

void DescriptorLine::SetLineControl(uint8_t lcr) {
  if (!serialDevice_ || lost_) return;
  termios t;
  if (::tcgetattr(inFd_, &t) != 0) return;
  static constexpr tcflag_t kSizes[4] = {CS5, CS6, CS7, CS8};
  t.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR);
  t.c_cflag |= kSizes[lcr & 3];
  if (lcr & 0x04) t.c_cflag |= CSTOPB;
  if (lcr & 0x08) {
    t.c_cflag |= PARENB;
    if (!(lcr & 0x10)) t.c_cflag |= PARODD;
    if (lcr & 0x20) t.c_cflag |= CMSPAR;
  }
  ::tcsetattr(inFd_, TCSANOW, &t);
  ::ioctl(inFd_, (lcr & 0x40) ? TIOCSBRK : TIOCCBRK);
}

void DescriptorLine::SetDivisor(uint16_t divisor) {
  if (!serialDevice_ || lost_ || divisor == 0) return;
  termios t;
  if (::tcgetattr(inFd_, &t) != 0) return;
  const speed_t speed = SpeedFor(115200u / divisor);
  ::cfsetispeed(&t, speed);
  ::cfsetospeed(&t, speed);
  ::tcsetattr(inFd_, TCSANOW, &t);
}

}  // namespace platform
