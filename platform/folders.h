#pragma once
// Folders beyond the names of platform/files.h: the current folder, making and entering
// folders, and telling what a name is. Names are DOS-style or native; existing entries are found
// without regard to letter case.
#include <string>

namespace platform {

enum class EntryKind { None, File, Directory };

// The current folder as the system reports it, without a trailing separator except for the
// root; empty when it cannot be found.
std::string CurrentDirectory();
// One level: the parent must exist.
bool MakeDirectory(const std::string& path);
bool ChangeDirectory(const std::string& path);
EntryKind FindEntry(const std::string& path);
// True when both names exist and are the same file or folder (a link, another spelling).
bool SameEntry(const std::string& a, const std::string& b);

}  // namespace platform
