/*
 * Settles the destination's full name first, then copies block by block. A trailing separator or
 * an existing folder gets the source's own name appended; a name without a separator must already
 * exist. The checks come before Create(), so a refused copy leaves the destination as it was.
 */
#include "setup/copy_file.h"

#include <vector>

#include "platform/block_file.h"
#include "platform/folders.h"

namespace {

bool EndsInSeparator(const std::string& path) {
  return !path.empty() && (path.back() == '\\' || path.back() == '/');
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool CopyFile(Toolkit& toolkit, const std::string& source, std::string destination) {
  if (EndsInSeparator(destination)) {
    destination += NameOf(source);
  } else {
    switch (platform::FindEntry(destination)) {
      case platform::EntryKind::None:
        return false;
      case platform::EntryKind::Directory:
        destination += "/" + NameOf(source);
        break;
      case platform::EntryKind::File:
        break;
    }
  }
  if (!FileExists(source)) {
    toolkit.MessageBox(colour::kRed, 4, " File Not Found ");
    return false;
  }
  // Creating the destination would empty the very file that is to be read.
  if (platform::SameEntry(source, destination)) return false;

  platform::BlockFile in, out;
  if (!in.OpenRead(source)) return false;
  if (!out.Create(destination, in.Mode())) return false;
  std::vector<char> block(kCopyBlockBytes);
  bool ok = true;
  for (;;) {
    const long got = in.Read(block.data(), block.size());
    // Zero is the end of the file and negative a failed read; both end the loop, but just the
    // failure spoils the result.
    if (got < 0) ok = false;
    if (got <= 0) break;
    const long put = out.Write(block.data(), static_cast<size_t>(got));
    if (put != got) {
      ok = false;
      break;
    }
  }
  in.Close();
  // Close() stands first so that it runs even when ok is already false.
  return out.Close() && ok;
}
