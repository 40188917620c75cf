/*
 * Wraps one POSIX descriptor for copying in blocks. OpenRead and Create first close what the
 * object held, so it can be reused. While nothing is open fd_ is -1, and Read and Write return -1.
 */
#include "platform/block_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

namespace platform {

BlockFile::~BlockFile() { Close(); }

bool BlockFile::OpenRead(const std::string& path) {
  Close();
  fd_ = ::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
  return fd_ >= 0;
}

bool BlockFile::Create(const std::string& path, unsigned mode) {
  Close();
  const std::string native = NativePath(path);
  const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
  fd_ = ::open(native.c_str(), flags, mode);
  // Unlinking removes only the name: the running program keeps its old file, and the retry creates
  // a new one.
  if (fd_ < 0 && errno == ETXTBSY && ::unlink(native.c_str()) == 0) {
    fd_ = ::open(native.c_str(), flags, mode);
  }
  if (fd_ < 0) return false;
  // An existing file keeps its old bits through the truncation; the copy gets the source's.
  ::fchmod(fd_, mode);
  return true;
}

unsigned BlockFile::Mode() const {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0644;
  return st.st_mode & 07777;
}

long BlockFile::Read(char* buffer, size_t count) {
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, count);
    if (n < 0 && errno == EINTR) continue;
    return static_cast<long>(n);
  }
}

long BlockFile::Write(const char* buffer, size_t count) {
  for (;;) {
    const ssize_t n = ::write(fd_, buffer, count);
    // Only a call interrupted before writing anything is repeated; a short count goes back to the
    // caller.
    if (n < 0 && errno == EINTR) continue;
    return static_cast<long>(n);
  }
}

bool BlockFile::Close() {
  if (fd_ < 0) return true;
  const int result = ::close(fd_);
  // Cleared even when close fails, so the destructor cannot close a number since reused for
  // another file.
  fd_ = -1;
  return result == 0;
}

}  // namespace platform
