// Any bytes as a rankings file: reading never fails, and a rewrite keeps every line that is not
// the caller's (unreadable ones as they stand), adding exactly the caller's one line.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/shell/rankings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto lines = ParseRankings(bytes);
  const std::string caller = "John Doe";
  size_t others = 0;
  for (const RankingLine& line : lines) {
    if (!line.Entry || !IsCallersEntry(*line.Entry, caller)) ++others;
  }
  const std::string text = RewrittenRankings(
      lines, caller, size % 2 ? RankingOutcome::Win(size % 3 + 1) : RankingOutcome::Loss());
  const auto after = ParseRankings(text);
  size_t kept = 0, mine = 0;
  for (const RankingLine& line : after) {
    if (line.Entry && IsCallersEntry(*line.Entry, caller)) {
      ++mine;
    } else {
      ++kept;
    }
  }
  // A line with a lone CR in it reads as two lines, as a DOS program would read it.
  if (mine != 1 || kept < others) std::abort();
  for (const RankingLine& line : lines) {
    if (!line.Entry && text.find(line.Text) == std::string::npos) std::abort();
  }
  return 0;
}
