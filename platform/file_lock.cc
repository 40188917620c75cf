#include "platform/file_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

namespace platform {
namespace {

bool TryLock(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // the whole file
  return ::fcntl(fd, F_SETLK, &lock) == 0;
}

}  // namespace

// A polled wait rather than F_SETLKW: it is bounded, and a hang-up signal during the wait
// cannot leave the program blocked in the kernel.
ExclusiveFileLock::ExclusiveFileLock(const std::string& path, int timeoutMs) {
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) return;
  const timespec step{0, 2'000'000};
  for (int waited = 0;; waited += 2) {
    if (TryLock(fd_)) {
      held_ = true;
      return;
    }
    if ((errno != EACCES && errno != EAGAIN && errno != EINTR) || waited >= timeoutMs) return;
    ::nanosleep(&step, nullptr);
  }
}

ExclusiveFileLock::~ExclusiveFileLock() {
  // Closing the descriptor releases the process's locks on the file.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
