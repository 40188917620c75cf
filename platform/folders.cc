/*
 * Wraps the system's folder calls, putting each name given through NativePath first so that DOS
 * spellings reach the entries they mean.
 */
#include "platform/folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"

namespace platform {

std::string CurrentDirectory() {
  char buffer[4096];
  if (::getcwd(buffer, sizeof buffer) == nullptr) return "";
  return buffer;
}

bool MakeDirectory(const std::string& path) { return ::mkdir(NativePath(path).c_str(), 0777) == 0; }

bool ChangeDirectory(const std::string& path) { return ::chdir(NativePath(path).c_str()) == 0; }

EntryKind FindEntry(const std::string& path) {
  struct stat st;
  // stat follows links, so a dangling link counts as None.
  if (path.empty() || ::stat(NativePath(path).c_str(), &st) != 0) return EntryKind::None;
  return S_ISDIR(st.st_mode) ? EntryKind::Directory : EntryKind::File;
}

bool SameEntry(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  if (::stat(NativePath(a).c_str(), &sa) != 0) return false;
  if (::stat(NativePath(b).c_str(), &sb) != 0) return false;
  // Inode numbers repeat across file systems, so the device must match too.
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace platform
