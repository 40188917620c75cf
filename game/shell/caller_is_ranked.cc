// Whether the caller already has a line in the rankings file, by the same rule that finds the
// caller's line when a finished game rewrites it.
#include <string>

#include "game/shell/main_menu.h"
#include "game/shell/rankings_file.h"
#include "platform/files.h"
#include "platform/text_file.h"

// An exact comparison, not a search for the name inside the line: "Bob" is not "Bobby Jones".
// A hand-edited line that does not read hides no other line.
bool CallerIsRanked(const std::string& userName) {
  if (!platform::FileExists(kRankingsFileName)) return false;
  std::string bytes;
  if (!platform::ReadWholeFile(platform::NativePath(kRankingsFileName), bytes)) return false;
  for (const RankingLine& line : ParseRankings(bytes)) {
    if (line.Entry && IsCallersEntry(*line.Entry, userName)) return true;
  }
  return false;
}
