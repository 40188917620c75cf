#pragma once
// Replacing a file in one step: the new content is written beside it, flushed to disk and
// renamed over it, so that at every moment the file holds either its old or its new content
// in full, whatever happens to the program or the machine.
#include <string>
#include <string_view>

namespace platform {

// Writes content to tempPath (created or truncated), flushes it to disk, renames it over path
// and flushes the folder. A file already at path keeps its permission bits. False on any
// failure, with its reason in errno and the file it concerns in failedPath (tempPath, or path
// when the rename failed); path is then untouched and what was written to tempPath is cut
// back to empty.
bool ReplaceFile(const std::string& path, const std::string& tempPath, std::string_view content,
                 std::string* failedPath = nullptr);

// Creates the file empty when nothing stands at path; an existing file is never touched, also
// when another program creates it at the same moment. False, with the reason in errno, when
// nothing is there and nothing could be made.
bool CreateFileIfMissing(const std::string& path);

// Creates the file empty, or cuts an existing one to empty. False when that fails.
bool WriteEmptyFile(const std::string& path);

}  // namespace platform
