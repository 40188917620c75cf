/*
 * Thin wrappers over the POSIX calls that pass each given name through platform::NativePath first.
 * BlockFile owns one descriptor, with -1 meaning closed: OpenRead and Create drop what was open
 * before, and the destructor closes the rest. Errors come back as return values, not exceptions or
 * messages.
 */
#include "setup/disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

std::string CurrentDirectory() {
  char buffer[4096];
  if (::getcwd(buffer, sizeof buffer) == nullptr) return "";
  return buffer;
}

bool MakeDirectory(const std::string& path) {
  return ::mkdir(platform::NativePath(path).c_str(), 0777) == 0;
}

bool ChangeDirectory(const std::string& path) {
  return ::chdir(platform::NativePath(path).c_str()) == 0;
}

EntryKind FindEntry(const std::string& path) {
  struct stat st;
  if (path.empty() || ::stat(platform::NativePath(path).c_str(), &st) != 0) return EntryKind::None;
  // stat follows links, so a link to a folder is a Directory; whatever is not a folder counts as a
  // File.
  return S_ISDIR(st.st_mode) ? EntryKind::Directory : EntryKind::File;
}

bool SameEntry(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  if (::stat(platform::NativePath(a).c_str(), &sa) != 0) return false;
  if (::stat(platform::NativePath(b).c_str(), &sb) != 0) return false;
  // An inode number is unique only within its device, so both must match.
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

BlockFile::~BlockFile() { Close(); }

bool BlockFile::OpenRead(const std::string& path) {
  Close();
  fd_ = ::open(platform::NativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
  return fd_ >= 0;
}

bool BlockFile::Create(const std::string& path, unsigned mode) {
  Close();
  const std::string native = platform::NativePath(path);
  const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
  fd_ = ::open(native.c_str(), flags, mode);
  // Unlinking takes away only the name; the running program keeps its old file, and the second
  // open makes a new one.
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
    // A signal that arrives before any data is moved is no error, so the call is repeated. A
    // result of 0 is the end of the file.
    if (n < 0 && errno == EINTR) continue;
    return static_cast<long>(n);
  }
}

long BlockFile::Write(const char* buffer, size_t count) {
  for (;;) {
    // May write fewer bytes than asked; the caller has to compare the count.
    const ssize_t n = ::write(fd_, buffer, count);
    if (n < 0 && errno == EINTR) continue;
    return static_cast<long>(n);
  }
}

bool BlockFile::Close() {
  if (fd_ < 0) return true;
  const int result = ::close(fd_);
  // Reset whatever close returned, so that the destructor does not close the same number again,
  // which another file may have by then.
  fd_ = -1;
  return result == 0;
}
