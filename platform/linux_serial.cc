#include "platform/linux_serial.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/files.h"
#include "platform/host_line_fd.h"
#include "platform/own_descriptors.h"
#include "platform/own_terminal.h"

namespace platform {
namespace {

bool IsSocket(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

bool IsTcpSocket(int fd) {
  if (!IsSocket(fd)) return false;
  int domain = 0, type = 0;
  socklen_t size = sizeof domain;
  if (::getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &domain, &size) != 0) return false;
  // getsockopt stores the length it returned in size, so size is set again before the second call.
  size = sizeof type;
  if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size) != 0) return false;
  return (domain == AF_INET || domain == AF_INET6) && type == SOCK_STREAM;
}

// F_GETFD changes nothing on the descriptor and fails when the number is not open.
bool IsOpenDescriptor(int fd) { return fd >= 0 && ::fcntl(fd, F_GETFD) != -1; }

bool IsSocketOrTerminal(int fd) { return IsOpenDescriptor(fd) && (IsSocket(fd) || ::isatty(fd)); }

// A handed-over descriptor is the line only when it can be one: a pipe, a file or a folder
// (a drop file naming whatever the door happens to have open) could be read and written as
// a line, but no caller is there.
bool UsableHandle(int fd) { return IsSocketOrTerminal(fd) && !IsOwnDescriptor(fd); }

// A line on descriptors the program was given: standard input and output (fd 0), or one
// descriptor both ways. A socket on standard input is read and written both ways, as an
// inetd-style server hands it over.
std::unique_ptr<HostLine> GivenLine(int fd) {
  if (!IsOpenDescriptor(fd)) return nullptr;
  DescriptorLineOptions options;
  options.inFd = fd;
  options.outFd = fd == 0 && !IsSocket(0) ? 1 : fd;
  // Standard output is the caller's terminal and standard input is not (/dev/null, a pipe):
  // that terminal is the line both ways.
  if (fd == 0 && !IsSocketOrTerminal(0) && ::isatty(STDOUT_FILENO)) options.inFd = 1;
  if (!IsOpenDescriptor(options.outFd)) return nullptr;
  options.telnet = IsTcpSocket(fd);
  return std::make_unique<DescriptorLine>(options);
}

std::unique_ptr<HostLine> SerialDevice(const std::string& path) {
  // O_NOCTTY keeps the device from becoming the controlling terminal, O_NONBLOCK keeps open from
  // waiting for carrier, and O_CLOEXEC closes the descriptor in a program started by exec.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  if (!::isatty(fd)) {
    ::close(fd);
    return nullptr;
  }
  DescriptorLineOptions options;
  options.inFd = fd;
  options.outFd = fd;
  options.owned = true;
  options.serialDevice = true;
  return std::make_unique<DescriptorLine>(options);
}

bool NamesStandardInput(const std::string& target) {
  return target == "/dev/stdin" || target == "/proc/self/fd/0" || target == "/dev/fd/0";
}

StandardInputKind KindOfStandardInput() {
  if (IsSocket(STDIN_FILENO)) return StandardInputKind::kSocket;
  if (::isatty(STDIN_FILENO)) return StandardInputKind::kTerminal;
  return StandardInputKind::kOther;
}

}  // namespace

LineChoice ChooseHostLine(int comPort, std::optional<int> handle, const std::string& folder) {
  LineFacts facts;
  facts.handle = handle;
  facts.handleUsable = handle && UsableHandle(*handle);
  const std::string name = "COM" + std::to_string(comPort);
  const std::string link = NativePath(folder.empty() ? name : folder + "/" + name);
  struct stat st;
  if (::lstat(link.c_str(), &st) == 0) {
    facts.link = LineFacts::Link::kDevice;
    facts.linkPath = link;
    if (S_ISLNK(st.st_mode)) {
      char target[PATH_MAX];
      const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
      if (n > 0 && NamesStandardInput(std::string(target, static_cast<size_t>(n)))) {
        facts.link = LineFacts::Link::kStandardInput;
      }
    }
  }
  facts.standardInput = KindOfStandardInput();
  facts.standardOutputTerminal = ::isatty(STDOUT_FILENO) != 0;
  facts.anyStandardTerminalOrSocket = IsSocketOrTerminal(STDIN_FILENO) ||
                                      IsSocketOrTerminal(STDOUT_FILENO) ||
                                      IsSocketOrTerminal(STDERR_FILENO);
  return ChooseLine(comPort, facts);
}

std::unique_ptr<HostLine> OpenHostLine(const LineChoice& choice) {
  switch (choice.kind) {
    case LineChoice::Kind::kHandle:
      return GivenLine(choice.fd);
    case LineChoice::Kind::kStandardIo:
      return GivenLine(STDIN_FILENO);
    case LineChoice::Kind::kDevice:
      return SerialDevice(choice.path);
    case LineChoice::Kind::kNone:
      break;
  }
  return nullptr;
}

std::unique_ptr<HostLine> BindHostLine(int comPort, std::optional<int> handle,
                                       const std::string& folder) {
  return OpenHostLine(ChooseHostLine(comPort, handle, folder));
}

LinuxSerialHardware::LinuxSerialHardware(WaitRegistry& waits, TerminalVerdict verdict)
    : SimulatedSerialHardware(
          [this](int comPort) {
            const LineChoice choice = ChooseHostLine(comPort, Handle(comPort), ".");
            // Before anything reaches the line: a caller at the terminal must never see the
            // sysop's screen or be read as the sysop's keyboard, not even for a moment.
            DecideFor(choice);
            return OpenHostLine(choice);
          },
          &waits),
      verdict_(std::move(verdict)) {}

std::optional<int> LinuxSerialHardware::Handle(int comPort) const {
  auto it = descriptors_.find(comPort);
  if (it == descriptors_.end()) return std::nullopt;
  return it->second;
}

void LinuxSerialHardware::DecideFor(const LineChoice& choice) {
  Decide(!sysopWatches_ || LineOnOwnTerminal(choice) || ConsoleAmongTheLinesStreams(choice),
         choice);
}

void LinuxSerialHardware::Decide(bool callerAtTerminal, const LineChoice& choice) {
  // A caller at the terminal is told even after the sysop was: the stricter verdict wins.
  if (decided_ && !callerAtTerminal) return;
  decided_ = true;
  if (verdict_) verdict_(callerAtTerminal, choice);
}

void LinuxSerialHardware::UseDescriptor(int comPort, int fd) { descriptors_[comPort] = fd; }

void LinuxSerialHardware::SysopAtTerminal() { Decide(false, LineChoice{}); }

void LinuxSerialHardware::LineSettled(int comPort) {
  if (!decided_) DecideFor(ChooseHostLine(comPort, Handle(comPort), "."));
}

std::unique_ptr<LinuxSerialHardware> MakeLinuxSerialHardware(WaitRegistry& waits,
                                                             TerminalVerdict verdict) {
  return std::make_unique<LinuxSerialHardware>(waits, std::move(verdict));
}

}  // namespace platform
