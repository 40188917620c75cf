#include "platform/linux_call_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/files.h"

namespace platform {

bool LinuxCallLog::Append(std::string_view path, std::string_view line) {
  if (path.empty()) return false;
  // Readable by the door's group, as the sysop's tools run; never by every user: the log
  // names the callers.
  const int fd = ::open(NativePath(std::string(path)).c_str(),
                        O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0640);
  if (fd < 0) return false;
  std::string text(line);
  text.push_back('\n');
  ssize_t n;
  do {
    n = ::write(fd, text.data(), text.size());
  } while (n < 0 && errno == EINTR);
  const bool whole = n == static_cast<ssize_t>(text.size());
  return ::close(fd) == 0 && whole;
}

}  // namespace platform
