/*
 * Wraps POSIX file calls behind plain bools and a list, with no state kept between calls. Failure
 * comes back as false or an empty list, except that dropping a flag reports nothing.
 */
#include "platform/spool_folder.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string_view>

namespace platform {

std::vector<SpoolEntry> ListSpoolFolder(const std::string& folder) {
  std::vector<SpoolEntry> entries;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return entries;
  while (const dirent* d = ::readdir(dir)) {
    const std::string_view name = d->d_name;
    if (name == "." || name == "..") continue;
    SpoolEntry entry;
    entry.name = std::string(name);
    struct stat st;
    // An entry that cannot be examined, say because it vanished since readdir, is still listed,
    // with size 0 and regular false.
    if (::fstatat(::dirfd(dir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
      entry.size = static_cast<uint64_t>(st.st_size);
      entry.regular = S_ISREG(st.st_mode);
    }
    entries.push_back(std::move(entry));
  }
  ::closedir(dir);
  return entries;
}

bool TakeBusyFlag(const std::string& path) {
  // O_EXCL joins the check and the creation in one step, so two programs racing for a flag cannot
  // both get it.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const std::string pid = std::to_string(::getpid()) + "\n";
  // The id is only a courtesy for a sysop looking at a stale flag; the flag counts without it.
  if (::write(fd, pid.data(), pid.size()) < 0) {
  }
  ::close(fd);
  return true;
}

void DropBusyFlag(const std::string& path) { ::unlink(path.c_str()); }

bool MoveSpoolFile(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool RemoveSpoolFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool EnsureFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) == 0) return true;
  struct stat st;
  // mkdir also fails when the path exists, so stat decides; a link to a folder counts as one.
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsOwnerOnlyFile(const std::string& path) {
  struct stat st;
  // Mode 0600 leaves 0 under the mask and passes; 0640 leaves 040 and fails.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) == 0;
}

}  // namespace platform
