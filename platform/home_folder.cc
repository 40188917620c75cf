/*
 * Finds the sysop's home folder and puts it in place of a leading "~" by string work alone,
 * without asking whether the result exists.
 */
#include "platform/home_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

std::string HomeFolder() {
  // An empty HOME counts as unset and falls through to the user database.
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return "";
}

std::string ExpandHome(std::string_view path, std::string_view home) {
  const bool tilde =
      !path.empty() && path[0] == '~' && (path.size() == 1 || path[1] == '/' || path[1] == '\\');
  if (!tilde || home.empty()) return std::string(path);
  std::string base(home);
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  if (path.size() == 1) return base;
  // "/" as home gives "/x" for "~/x", not "//x".
  if (base == "/") return "/" + std::string(path.substr(2));
  // Skipping two characters drops "~" and its separator, so "~/" becomes home plus "/".
  return base + "/" + std::string(path.substr(2));
}

std::string ExpandHome(std::string_view path) { return ExpandHome(path, HomeFolder()); }

}  // namespace platform
