#include "platform/file_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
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

// Read and write for the owner, and for the group when the group may write the guarded file
// (nodes of several users sharing one list); nothing for others. Without a guarded file the
// group's share follows the umask.
mode_t LockMode(const std::string& guarded) {
  struct stat st;
  if (guarded.empty() || ::stat(guarded.c_str(), &st) != 0) return 0660;
  return (st.st_mode & S_IWGRP) != 0 ? 0660 : 0600;
}

}  // namespace

// A polled wait rather than F_SETLKW: it is bounded, and a hang-up signal during the wait
// cannot leave the program blocked in the kernel.
ExclusiveFileLock::ExclusiveFileLock(const std::string& path, int timeoutMs,
                                     const std::string& guarded) {
  const mode_t mode = LockMode(guarded);
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, mode);
  if (fd_ < 0) return;
  struct stat st;
  if (!guarded.empty() && ::stat(guarded.c_str(), &st) == 0 && ::fstat(fd_, &st) == 0 &&
      S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 07777) != mode) {
    ::fchmod(fd_, mode);  // an older lock file, made with the default mode
  }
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
