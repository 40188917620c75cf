#pragma once
// Copies one file in blocks of 4096 bytes. The destination is a folder ending in a separator,
// an existing folder without one, or a file name; a file already there is replaced.
#include <string>

#include "setup/toolkit.h"

inline constexpr size_t kCopyBlockBytes = 4096;

// False when the copy did not succeed. A missing source is reported in a message box; any
// other failure (no such destination, a full disk, a write-protected folder) is not.
bool CopyFile(Toolkit& toolkit, const std::string& source, std::string destination);
