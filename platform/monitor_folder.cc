/*
 * Settles which folder holds a node's sockets and finds them there again. NodeFolders names the
 * candidates in order of preference, OpenNodeFolder creates and opens the first that works, and
 * FindSockets lists the matching sockets of one folder, oldest first. The folder key hashes the
 * path's bytes, so both sides must start from the same resolved path, as RealFolder returns it.
 * WatchableUsers carries the ownership rules that the search applies to the folder and to each
 * socket.
 */
#include "platform/monitor_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// A folder a monitor may trust: a real folder (no link), not open to others, and owned by a
// user whose nodes it watches.
bool Trusted(const struct stat& st, const WatchableUsers& users) {
  // Any permission bit for group or others disqualifies: 0700 passes, 0750 does not. The link test
  // works only on a result of lstat, since stat would describe the link's target.
  if (!S_ISDIR(st.st_mode) || (st.st_mode & 077) != 0) return false;
  return users.MayOwn(st.st_uid);
}

// The prefix, then a process number.
bool IsSocketName(const char* name, const std::string& prefix) {
  const size_t kPrefix = prefix.size();
  if (std::strncmp(name, prefix.c_str(), kPrefix) != 0 || name[kPrefix] == '\0') return false;
  for (const char* p = name + kPrefix; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return false;
  }
  // Ten digits hold the largest 32-bit process number, 4294967295.
  return std::strlen(name) <= kPrefix + 10;
}

}  // namespace

bool WatchableUsers::MayOwn(uid_t owner) const {
  // Only root looks beyond its own files, to those of the door folder's owner.
  if (monitor != 0) return owner == monitor;
  return owner == 0 || owner == doorOwner;
}

bool WatchableUsers::MayRun(uid_t peer) const {
  // Unlike MayOwn, this also accepts root as the peer of an ordinary user's monitor.
  if (monitor != 0) return peer == monitor || peer == 0;
  return peer == 0 || peer == doorOwner;
}

WatchableUsers WatchableUsersOf(const std::string& realFolder) {
  WatchableUsers users = OwnUsers();
  struct stat st;
  // If stat fails, doorOwner stays the effective user that OwnUsers put there.
  if (::stat(realFolder.c_str(), &st) == 0) users.doorOwner = st.st_uid;
  return users;
}

WatchableUsers OwnUsers() { return {::geteuid(), ::geteuid()}; }

std::string DoorFolderKey(const std::string& realFolder) {
  // FNV-1a, 64 bits: stable across builds and machines that share the folder.
  uint64_t hash = 14695981039346656037ULL;
  for (unsigned char c : realFolder) {
    hash ^= c;
    hash *= 1099511628211ULL;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::vector<std::string> NodeFolders(const std::string& realFolder, const char* runtimeDir) {
  std::vector<std::string> folders;
  // An unset or relative runtime folder is left out, so the result has one or two entries and the
  // door folder's is last.
  if (runtimeDir != nullptr && runtimeDir[0] == '/') {
    folders.push_back(std::string(runtimeDir) + "/tavdor/" + DoorFolderKey(realFolder));
  }
  folders.push_back(realFolder + "/" + kNodeFolderName);
  return folders;
}

std::string RealFolder(const std::string& folder) {
  char* real = ::realpath(folder.c_str(), nullptr);
  if (real == nullptr) return {};
  std::string path = real;
  std::free(real);
  return path;
}

int OpenPrivateFolder(const std::string& path) {
  // An existing entry is fine here; what it is gets checked on the opened descriptor, so a later
  // rename cannot swap the folder between check and use.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return -1;
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  const bool seen = ::fstat(fd, &st) == 0;
  // The mode is repaired only once the owner is known to be this user: a folder of 0755 is
  // narrowed to 0700, and only a failing fchmod rejects it.
  if (!seen || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
      ((st.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0)) {
    if (seen && st.st_uid != ::geteuid()) errno = EPERM;  // another user's: the reason to tell
    // close() may overwrite errno, which the caller reads for the reason.
    const int reason = errno;
    ::close(fd);
    errno = reason;
    return -1;
  }
  return fd;
}

OpenFolder OpenNodeFolder(const std::string& realFolder, const char* runtimeDir) {
  const std::vector<std::string> folders = NodeFolders(realFolder, runtimeDir);
  // Two entries mean that runtimeDir is set and absolute, so building a string from it is valid.
  if (folders.size() > 1) {
    // The runtime folder's "tavdor" holds one folder per door folder, and is private too.
    const int parent = OpenPrivateFolder(std::string(runtimeDir) + "/tavdor");
    if (parent >= 0) {
      ::close(parent);
      const int fd = OpenPrivateFolder(folders.front());
      if (fd >= 0) return {fd, folders.front()};
    }
  }
  const int fd = OpenPrivateFolder(folders.back());
  return {fd, fd >= 0 ? folders.back() : std::string()};
}

std::string NodeSocketName(uint32_t pid) { return "node-" + std::to_string(pid); }

std::optional<sockaddr_un> SocketAddress(int folderFd, const std::string& path,
                                         const std::string& name) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string full = path + "/" + name;
  // The terminating zero must fit too, hence >=. A long path is replaced by a short one through
  // the open descriptor, such as /proc/self/fd/7/node-1234, which resolves only while this process
  // keeps folderFd open.
  if (full.size() >= sizeof address.sun_path) {
    if (folderFd < 0) return std::nullopt;
    full = "/proc/self/fd/" + std::to_string(folderFd) + "/" + name;
    if (full.size() >= sizeof address.sun_path) return std::nullopt;
  }
  std::memcpy(address.sun_path, full.c_str(), full.size() + 1);
  return address;
}

std::vector<NodeSocket> FindNodeSockets(const std::string& folder, const WatchableUsers& users) {
  return FindSockets(folder, "node-", users);
}

std::vector<NodeSocket> FindSockets(const std::string& folder, const std::string& prefix,
                                    const WatchableUsers& users) {
  std::vector<NodeSocket> found;
  struct stat st;
  if (::lstat(folder.c_str(), &st) != 0 || !Trusted(st, users)) return found;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return found;
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsSocketName(entry->d_name, prefix)) continue;
    struct stat socket;
    if (::fstatat(::dirfd(dir), entry->d_name, &socket, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISSOCK(socket.st_mode) || !users.MayOwn(socket.st_uid)) {
      continue;
    }
    found.push_back(NodeSocket{folder, entry->d_name,
                               socket.st_mtim.tv_sec * 1000000000LL + socket.st_mtim.tv_nsec,
                               users});
  }
  ::closedir(dir);
  std::sort(found.begin(), found.end(), [](const NodeSocket& a, const NodeSocket& b) {
    // Equal times fall back to the name, which keeps the order stable between calls; it compares
    // as text, so node-10 comes before node-9.
    return a.madeNs != b.madeNs ? a.madeNs < b.madeNs : a.name < b.name;
  });
  return found;
}

}  // namespace platform
