#include "platform/link_target.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"

namespace platform {

namespace {
// As many links as the system itself follows in one name before it gives up (ELOOP).
constexpr int kMaxLinks = 40;
}  // namespace

std::string LinkTarget(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    struct stat st;
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    char target[PATH_MAX];
    const ssize_t n = ::readlink(current.c_str(), target, sizeof target);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof target) return current;
    const std::string next(target, static_cast<size_t>(n));
    current = next[0] == '/' ? next : DirectoryOf(current) + next;
  }
  return path;
}

}  // namespace platform
