#include "platform/linux_error_log.h"

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/own_terminal.h"

namespace platform {
namespace {

bool SameOpenFile(int a, int b) {
  // A terminal opened twice (or under another name, /dev/tty) is two open files of one device.
  const std::optional<dev_t> ta = TerminalDevice(a), tb = TerminalDevice(b);
  if (ta || tb) return ta == tb;
  struct stat sa, sb;
  if (::fstat(a, &sa) != 0 || ::fstat(b, &sb) != 0) return false;
  if (S_ISCHR(sa.st_mode) && S_ISCHR(sb.st_mode)) return sa.st_rdev == sb.st_rdev;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// One of the program's own terminals: standard input's, standard output's or the controlling
// one.
bool IsOwnTerminal(int fd) {
  if (!TerminalDevice(fd)) return false;
  return SameOpenFile(fd, 0) || SameOpenFile(fd, 1) || ::tcgetsid(fd) >= 0;
}

bool IsSocketOrTerminal(int fd) {
  struct stat st;
  return ::isatty(fd) || (::fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode));
}

// Length of the UTF-8 sequence at text[i] of a printable character, or 0.
size_t PrintableUtf8(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  size_t length = 0;
  uint32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i + k) & 0x3F);
  }
  const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  if (code <= 0x9F) return 0;  // the C1 controls
  return length;
}

}  // namespace

bool IsCallersLine(int errFd, const CallersLine& line) {
  if (line.fd >= 0 && (SameOpenFile(errFd, line.fd) || (line.fd == 0 && SameOpenFile(errFd, 1)))) {
    return true;
  }
  if (line.atTerminal) return *line.atTerminal && IsOwnTerminal(errFd);
  return line.fd < 0 && IsSocketOrTerminal(0) && (SameOpenFile(errFd, 0) || SameOpenFile(errFd, 1));
}

std::string LogSafe(std::string_view text) {
  std::string safe;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      safe.push_back(static_cast<char>(c));
      ++i;
    } else if (const size_t length = c >= 0x80 ? PrintableUtf8(text, i) : 0; length > 0) {
      safe.append(text.substr(i, length));
      i += length;
    } else {
      safe.push_back('?');
      ++i;
    }
  }
  return safe;
}

LinuxErrorLog::LinuxErrorLog(const LinuxTerminal& terminal, int fd)
    : terminal_(terminal), fd_(fd) {}

bool LinuxErrorLog::MustWait() const {
  if (terminalClosed_) return false;
  if (terminal_.IsThisTerminal(fd_)) return true;
  return !line_.atTerminal && IsSocketOrTerminal(fd_);
}

void LinuxErrorLog::WriteHeld() {
  // Whose the terminal and the line are may have become known since.
  if (!IsCallersLine(fd_, line_)) {
    for (const std::string& text : held_) Write(text);
  }
  held_.clear();
}

void LinuxErrorLog::Report(std::string_view line) {
  if (line_.atTerminal && IsCallersLine(fd_, line_)) return;
  std::string text = LogSafe(line) + "\n";
  if (MustWait()) {
    held_.push_back(std::move(text));
    return;
  }
  Write(text);
}

void LinuxErrorLog::LineChosen(const LineChoice& line) {
  if (line_.fd >= 0) return;  // the line in use
  if (line.kind == LineChoice::Kind::kHandle) line_.fd = line.fd;
  if (line.kind == LineChoice::Kind::kStandardIo) line_.fd = 0;
}

void LinuxErrorLog::CallerAtTerminal(bool atTerminal) {
  line_.atTerminal = atTerminal;
  if (!MustWait()) WriteHeld();
}

void LinuxErrorLog::TerminalClosed() {
  terminalClosed_ = true;
  WriteHeld();
}

void LinuxErrorLog::Write(const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a log nobody takes is no reason to stop the door
    done += static_cast<size_t>(n);
  }
}

}  // namespace platform
