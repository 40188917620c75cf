/*
 * Decides whether a chosen line and the program share a terminal by turning both into device
 * numbers and comparing those. TerminalDevice does this for a descriptor; a line given by path is
 * looked up with stat, so it need not be open. Nothing is cached: each question looks at the
 * descriptors as they are at that moment.
 */
#include "platform/own_terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <vector>

namespace platform {
namespace {

// /dev/tty: whatever terminal is the controlling one.
const dev_t kControllingTerminalAlias = makedev(5, 0);

std::optional<dev_t> ControllingTerminalDevice() {
  // Fails when the process has no controlling terminal, and the answer is then nothing.
  const int fd = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<dev_t> device = TerminalDevice(fd);
  ::close(fd);
  return device;
}

std::vector<dev_t> OwnTerminals() {
  std::vector<dev_t> own;
  for (const std::optional<dev_t>& device :
       {TerminalDevice(STDIN_FILENO), TerminalDevice(STDOUT_FILENO), ControllingTerminalDevice()}) {
    if (device) own.push_back(*device);
  }
  return own;
}

bool IsOwn(dev_t device) {
  // TIOCGDEV turns the alias into the real terminal's number, so 5:0 would not be found in the
  // list below; it is ours whenever a controlling terminal exists.
  if (device == kControllingTerminalAlias) return ControllingTerminalDevice().has_value();
  for (dev_t own : OwnTerminals()) {
    if (own == device) return true;
  }
  return false;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  // Two device nodes with different inodes can lead to one terminal, so character devices compare
  // by the device they stand for.
  if (S_ISCHR(a.st_mode) && S_ISCHR(b.st_mode)) return a.st_rdev == b.st_rdev;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the file described by line is one of standard input, output and error.
bool AmongTheStreams(const struct stat& line) {
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    struct stat st;
    if (::fstat(fd, &st) == 0 && SameFile(line, st)) return true;
  }
  return false;
}

bool UsesTheStreams(const LineChoice& choice) {
  struct stat st;
  switch (choice.kind) {
    case LineChoice::Kind::kStandardIo:
      return true;
    case LineChoice::Kind::kHandle:
      return ::fstat(choice.fd, &st) == 0 && AmongTheStreams(st);
    case LineChoice::Kind::kDevice:
      return ::stat(choice.path.c_str(), &st) == 0 && AmongTheStreams(st);
    case LineChoice::Kind::kNone:
      break;
  }
  return false;
}

}  // namespace

std::optional<dev_t> TerminalDevice(int fd) {
  if (fd < 0 || !::isatty(fd)) return std::nullopt;
  // The terminal behind the descriptor, also when it was opened as /dev/tty, whose own
  // device number names no terminal in particular.
  unsigned int encoded = 0;
  if (::ioctl(fd, TIOCGDEV, &encoded) == 0) {
    // Bits 8 to 19 hold the major number, bits 0 to 7 and 20 to 31 the minor: 0x8803 gives 136:3.
    return makedev((encoded & 0xfff00u) >> 8, (encoded & 0xffu) | ((encoded >> 12) & 0xfff00u));
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return std::nullopt;
  return st.st_rdev;
}

bool LineOnOwnTerminal(const LineChoice& choice) {
  switch (choice.kind) {
    case LineChoice::Kind::kStandardIo:
      return TerminalDevice(STDIN_FILENO).has_value() || TerminalDevice(STDOUT_FILENO).has_value();
    case LineChoice::Kind::kHandle: {
      const std::optional<dev_t> device = TerminalDevice(choice.fd);
      return device && IsOwn(*device);
    }
    case LineChoice::Kind::kDevice: {
      struct stat st;
      return ::stat(choice.path.c_str(), &st) == 0 && S_ISCHR(st.st_mode) && IsOwn(st.st_rdev);
    }
    case LineChoice::Kind::kNone:
      break;
  }
  return false;
}

bool ConsoleAmongTheLinesStreams(const LineChoice& choice) {
  if (!UsesTheStreams(choice)) return false;
  const std::optional<dev_t> console = ControllingTerminalDevice();
  if (!console) return false;
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    // console holds a value here, so a stream that is no terminal cannot match it.
    if (TerminalDevice(fd) == console) return true;
  }
  return false;
}

}  // namespace platform
