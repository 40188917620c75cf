#include "game/shell/champions.h"

#include <string>

#include "door/door_text.h"
#include "game/shell/game_entry_points.h"
#include "game/shell/rankings_file.h"

namespace {

constexpr size_t kShownPlayers = 18;

std::string TitleBar() {
  const std::string title = "Tavlux List of Champions";
  // The 24-character title gets 27 blanks on the left; the right side takes the remaining 28, so
  // the bar is exactly 79 wide.
  const size_t left = (79 - title.size()) / 2;
  return std::string(left, ' ') + title + std::string(79 - left - title.size(), ' ');
}

std::string RightAligned(const std::string& text, size_t width) {
  // Text wider than the column comes back whole: the row shifts, but no digit is lost.
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// A name from a hand-edited file is shown, not obeyed: control bytes would reach the caller's
// terminal as commands.
std::string Printable(std::string name) {
  for (char& c : name) {
    // With a signed char, bytes above 7Fh would be negative and count as control bytes.
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127) c = ' ';
  }
  return name;
}

}  // namespace

void ShowChampions(GameContext& context) {
  Door& door = context.door;
  // The list shows empty all the same; the sysop learns of it from the log of calls.
  const std::string problem = EnsureRankingsFile();
  if (!problem.empty()) door.LogUnwritable(problem);
  door.SetColor(14, 0);
  door.ClrScr();
  door.SetColor(0, 7);
  door.Write(TitleBar());
  door.SetColor(14, 0);
  door.WriteLn("");
  door.WriteLn("");
  door.Write("   Player Name    ");
  door.SetColor(11, 0);
  door.Write("               % Won   ");
  door.SetColor(13, 0);
  door.Write("  Games Won ");
  door.SetColor(12, 0);
  door.WriteLn("  Games Lost ");
  door.SetColor(9, 0);
  door.WriteLn(std::string(79, static_cast<char>(205)));
  door.SetColor(15, 0);
  for (const RankingEntry& e : ReadRankings(kShownPlayers)) {
    std::string name = Printable(RankedName(e.Name));
    if (name.size() < 25) name.append(25 - name.size(), ' ');
    door.WriteLn(" " + name + PercentText(e.Percent, 12) + RightAligned(NumberText(e.Won), 12) +
                 RightAligned(NumberText(e.Lost), 12));
  }
  door.WriteLn("");
  door.SetColor(12, 0);
  door.Write(" Press <ENTER>... ");
  door.WaitForEnter();
}
