#include "platform/linux_serial.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/files.h"
#include "platform/host_line_fd.h"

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
  size = sizeof type;
  if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size) != 0) return false;
  return (domain == AF_INET || domain == AF_INET6) && type == SOCK_STREAM;
}

bool IsOpenDescriptor(int fd) { return fd >= 0 && ::fcntl(fd, F_GETFD) != -1; }

// A line on descriptors the program was given: standard input and output (fd 0), or one
// descriptor both ways. A socket on standard input is read and written both ways, as an
// inetd-style server hands it over.
std::unique_ptr<HostLine> GivenLine(int fd) {
  if (!IsOpenDescriptor(fd)) return nullptr;
  DescriptorLineOptions options;
  options.inFd = fd;
  options.outFd = fd == 0 && !IsSocket(0) ? 1 : fd;
  if (!IsOpenDescriptor(options.outFd)) return nullptr;
  options.telnet = IsTcpSocket(fd);
  return std::make_unique<DescriptorLine>(options);
}

std::unique_ptr<HostLine> SerialDevice(const std::string& path) {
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

}  // namespace

std::unique_ptr<HostLine> BindHostLine(int comPort, int descriptor, const std::string& folder) {
  if (descriptor >= 0) return GivenLine(descriptor);

  const std::string name = "COM" + std::to_string(comPort);
  const std::string link = NativePath(folder.empty() ? name : folder + "/" + name);
  struct stat st;
  if (::lstat(link.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) {
      char target[PATH_MAX];
      const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
      if (n > 0 && NamesStandardInput(std::string(target, static_cast<size_t>(n)))) {
        return GivenLine(0);
      }
    }
    return SerialDevice(link);
  }
  if (IsSocket(0)) return GivenLine(0);
  return SerialDevice("/dev/ttyS" + std::to_string(comPort - 1));
}

LinuxSerialHardware::LinuxSerialHardware(WaitRegistry& waits)
    : SimulatedSerialHardware(
          [this](int comPort) {
            auto it = descriptors_.find(comPort);
            return BindHostLine(comPort, it == descriptors_.end() ? -1 : it->second, ".");
          },
          &waits) {}

void LinuxSerialHardware::UseDescriptor(int comPort, int fd) { descriptors_[comPort] = fd; }

std::unique_ptr<LinuxSerialHardware> MakeLinuxSerialHardware(WaitRegistry& waits) {
  return std::make_unique<LinuxSerialHardware>(waits);
}

}  // namespace platform
