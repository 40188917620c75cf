#pragma once
// An exclusive POSIX record lock on a lock file, so that several game programs sharing one
// folder (also over NFS, whose lock manager honours these locks) take turns at a
// read-modify-write of a shared file. The lock goes with the process: a program that is killed
// never leaves it held.
#include <string>

namespace platform {

class ExclusiveFileLock {
 public:
  // Opens (creating if need be) the lock file and waits for the lock, at most timeoutMs; a
  // holder keeps it only for the few milliseconds of a rewrite. The lock file never follows a
  // symbolic link. When guarded names the file the lock guards, a lock file of ours gets that
  // file's mode without any bits for others (0600 or 0660): whoever may read a lock file can
  // hold a read lock on it, and so keep every writer out.
  explicit ExclusiveFileLock(const std::string& path, int timeoutMs = 10000,
                             const std::string& guarded = "");
  ~ExclusiveFileLock();
  ExclusiveFileLock(const ExclusiveFileLock&) = delete;
  ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

  // False when the lock file could not be opened or the wait timed out.
  bool Held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace platform
