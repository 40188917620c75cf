#pragma once
// The file a path finally names when it is a symbolic link, or a chain of them: a file that
// several folders share through links is rewritten where it lies, and the links stay links.
#include <string>

namespace platform {

// The path after following every symbolic link at its end, also a link whose target does not
// exist yet; a relative target counts from the link's own folder. The path itself when it is
// no link, or when the links go round in a loop.
std::string LinkTarget(const std::string& path);

}  // namespace platform
