#include "platform/linux_call_log.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/files.h"
#include "platform/hangup.h"
#include "platform/signal_end_line.h"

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

std::string LinuxCallLog::EndingSignal() {
  const int sig = platform::EndingSignal();
  if (sig == 0) return {};
  char name[16];
  return SignalName(sig, name);
}

void LinuxCallLog::PrepareEndBySignal(std::string_view path, std::string_view head,
                                      int64_t msIntoCall, int utcOffsetMinutes) {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  const int64_t nowMs = now.tv_sec * 1000LL + now.tv_nsec / 1000000;
  ArmSignalEndLine(path.empty() ? std::string() : NativePath(std::string(path)), std::string(head),
                   nowMs - msIntoCall, utcOffsetMinutes * 60);
}

}  // namespace platform
