/*
 * Turns a DOS-style path into one for this system by cutting it at either separator and rebuilding
 * it from the left, each component looked up in the folder resolved so far. NativePath does that
 * walk with Split and MatchEntry, and FileExists passes its name through it before asking stat.
 * The last two functions only cut strings and never touch the disk.
 */
#include "platform/files.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <vector>

namespace platform {
namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// The entry of folder dir whose name equals name without regard to case, or name itself.
std::string MatchEntry(const std::string& dir, const std::string& name) {
  const std::string exact = dir.empty() ? name : dir + "/" + name;
  // An exact spelling wins, so the folder is scanned only when stat fails.
  if (name == "." || name == ".." || Exists(exact)) return name;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return name;
  std::string found = name;
  while (dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

std::vector<std::string> Split(std::string_view path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == '/' || c == '\\') {
      // Leading, doubled and trailing separators give empty parts: "/a//b/" becomes "", "a", "",
      // "b", "". The caller reads an empty first part as the root and skips the others.
      parts.push_back(part);
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  parts.push_back(part);
  return parts;
}

}  // namespace

std::string NativePath(std::string_view dosPath) {
  std::vector<std::string> parts = Split(dosPath);
  // "C:" as the first component names a DOS drive; it is dropped unless such a folder exists.
  if (!parts.empty() && parts[0].size() == 2 && parts[0][1] == ':' && !Exists(parts[0])) {
    // With its drive part emptied, "C:\BBS" looks absolute and yields "/BBS".
    parts[0].clear();
    if (parts.size() == 1) return ".";
  }
  std::string result;
  bool absolute = !parts.empty() && parts[0].empty() && parts.size() > 1;
  std::string dir = absolute ? "/" : "";
  for (size_t i = absolute ? 1 : 0; i < parts.size(); ++i) {
    if (parts[i].empty()) continue;
    const std::string actual = MatchEntry(dir == "/" ? "/" : dir, parts[i]);
    if (dir.empty()) {
      dir = actual;
    } else if (dir == "/") {
      dir = "/" + actual;
    } else {
      dir += "/" + actual;
    }
  }
  if (dir.empty()) return absolute ? "/" : ".";
  return dir;
}

bool FileExists(std::string_view dosPattern) {
  std::string pattern(dosPattern);
  for (const char* wildcard : {"*.*", "*"}) {
    const std::string w = wildcard;
    if (pattern.size() >= w.size() && pattern.compare(pattern.size() - w.size(), w.size(), w) == 0) {
      // "*.*" is tried before "*", which would also match its end and leave "DATA\*." instead of
      // "DATA\".
      std::string dir = pattern.substr(0, pattern.size() - w.size());
      if (dir.empty()) return true;
      struct stat st;
      return ::stat(NativePath(dir).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
  }
  if (pattern.empty()) return false;
  return Exists(NativePath(pattern));
}

std::string DirectoryOf(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string BaseNameWithoutExtension(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  // A leading dot is no extension: ".profile" stays whole, while "A.B.C" gives "A.B".
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(name);
}

}  // namespace platform
