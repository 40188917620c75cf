#pragma once
// The file operations a mail spool needs beyond reading and replacing a file: the entries of a
// folder with their sizes, a busy flag created only when nobody holds it (open with O_CREAT |
// O_EXCL, as FidoNet mailers take their .bsy flags), moving a file within one file system,
// removing a file, creating a folder, and whether a file is readable by its owner only.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct SpoolEntry {
  std::string name;  // as the folder spells it, without the folder
  uint64_t size = 0;
  bool regular = false;  // a plain file (not a folder, link target not followed)
};

// The folder's entries other than "." and ".."; empty when it cannot be read.
std::vector<SpoolEntry> ListSpoolFolder(const std::string& folder);

// Creates the flag file holding this process's id; false when it is already there (another
// program is busy with that node) or cannot be created.
bool TakeBusyFlag(const std::string& path);
// Removes a flag this program took.
void DropBusyFlag(const std::string& path);

// Renames within one file system; false (errno set) when that fails.
bool MoveSpoolFile(const std::string& from, const std::string& to);
// False when the file could not be removed; a file already gone counts as removed.
bool RemoveSpoolFile(const std::string& path);
// Creates the folder (one level) when it is not there; true when it exists afterwards.
bool EnsureFolder(const std::string& path);

// True when the file exists and neither its group nor others may read or write it.
bool IsOwnerOnlyFile(const std::string& path);

}  // namespace platform
