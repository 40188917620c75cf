#pragma once
// Names of files as DOS programs spell them, found on a file system that tells letter case
// apart. A configured path may use "\" or "/" as its separator; every component of a name is
// matched without regard to case when no entry has exactly that spelling. A file that does not
// exist yet keeps the spelling it was given, so new files are created as the program names them.
#include <limits.h>

#include <string>
#include <string_view>

namespace platform {

// The longest path the system takes (its PATH_MAX, less the terminating zero): configured
// folders and typed paths may be as long as this.
inline constexpr size_t kMaxPathLength = PATH_MAX - 1;

// The path to use on this system for a DOS-style name relative to the current directory or
// absolute: separators turned into "/", a drive prefix such as "C:" kept only when no such
// folder exists, each existing component replaced by its actual spelling.
std::string NativePath(std::string_view dosPath);

// True when a directory search finds an entry of any kind (file or folder). The pattern may
// end in "*.*" or "*", which then asks whether the folder before it exists.
bool FileExists(std::string_view dosPattern);

// Directory and name of a path, as the program's own path is split for its companion files.
std::string DirectoryOf(std::string_view path);  // with its trailing "/", or empty
std::string BaseNameWithoutExtension(std::string_view path);

}  // namespace platform
