/*
 * Pages through the stored league table on the caller's screen. The file is read and parsed once,
 * before the first page, so a visit shows one table even if the file is replaced meanwhile. A
 * missing file and one that does not parse lead to the same notice. Players keep the table's own
 * order.
 */
#include "game/shell/league_champions.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "door/door_text.h"
#include "game/shell/rankings_file.h"
#include "league/league_config.h"
#include "league/league_table.h"
#include "platform/files.h"
#include "platform/text_file.h"

namespace {

// The heads take rows 1 to 4, 18 players rows 5 to 22, a blank line row 23 and the prompt row 24,
// so a full page does not scroll.
constexpr size_t kShownPlayers = 18;
constexpr size_t kBbsWidth = 16;

// Takes at most 79 characters, since a longer title would wrap the unsigned subtraction. A title
// of 23 characters gets 28 blanks on each side.
std::string Centred(const std::string& title) {
  const size_t left = (79 - title.size()) / 2;
  return std::string(left, ' ') + title + std::string(79 - left - title.size(), ' ');
}

std::string RightAligned(const std::string& text, size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// The cut comes first, so the padding count cannot fall below zero.
std::string Fitted(std::string text, size_t width) {
  if (text.size() > width) text.resize(width);
  text.append(width - text.size(), ' ');
  return text;
}

void Header(Door& door, const std::string& subtitle) {
  door.SetColor(14, 0);
  door.ClrScr();
  door.SetColor(0, 7);
  door.Write(Centred("Tavlux League Champions"));
  door.SetColor(14, 0);
  door.WriteLn("");
  door.SetColor(11, 0);
  door.WriteLn(subtitle);
  door.SetColor(14, 0);
  door.Write("   Player Name    ");
  door.SetColor(11, 0);
  door.Write("               % Won   ");
  door.SetColor(13, 0);
  door.Write("  Games Won ");
  door.SetColor(12, 0);
  door.Write("  Games Lost ");
  door.SetColor(10, 0);
  door.WriteLn(" BBS");
  door.SetColor(9, 0);
  door.WriteLn(std::string(79, static_cast<char>(205)));
}

std::optional<league::LeagueTable> ReadTable() {
  std::string bytes;
  if (!platform::ReadWholeFile(platform::NativePath(league::kLeagueTableName), bytes)) {
    return std::nullopt;
  }
  return league::ParseLeagueTable(bytes);
}

}  // namespace

bool LeagueConfigured() { return platform::FileExists(league::kLeagueConfigName); }

std::string LeagueTimeText(int64_t seconds) {
  using namespace std::chrono;
  const sys_seconds time{std::chrono::seconds(seconds)};
  // Rounds down, not toward zero, so the time of day is never negative: -1 gives 1969-12-31 23:59.
  const sys_days day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{time - day};
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02ld:%02ld UTC", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<long>(clock.hours().count()),
                static_cast<long>(clock.minutes().count()));
  return text;
}

void ShowLeagueChampions(GameContext& context) {
  Door& door = context.door;
  const auto table = ReadTable();
  if (!table) {
    Header(door, " No league table has come from the league's hub yet.");
    door.WriteLn("");
    door.SetColor(12, 0);
    door.Write(" Press <ENTER>... ");
    door.WaitForEnter();
    return;
  }
  // The names came from other BBSes: only printable ones are in a table that reads.
  const std::string subtitle = " " + table->league + ", table of " + LeagueTimeText(table->time);
  size_t first = 0;
  do {
    Header(door, Fitted(subtitle, 79));
    door.SetColor(15, 0);
    const size_t end = std::min(first + kShownPlayers, table->players.size());
    for (size_t i = first; i < end; ++i) {
      const league::TablePlayer& p = table->players[i];
      // The widths add up to 79 (1 + 25 + 12 + 12 + 12 + 1 + 16); the column heads in Header are
      // spaced to match.
      door.WriteLn(" " + Fitted(p.player.name, 25) +
                   PercentText(PercentWon(p.player.won, p.player.lost), 12) +
                   RightAligned(NumberText(p.player.won), 12) +
                   RightAligned(NumberText(p.player.lost), 12) + " " +
                   Fitted(table->BbsName(p.bbs), kBbsWidth));
    }
    first = end;
    door.WriteLn("");
    door.SetColor(12, 0);
    // Tested after the page is drawn, so exactly 18 players, or none, end on the first page
    // without the More question.
    if (first >= table->players.size()) {
      door.Write(" Press <ENTER>... ");
      door.WaitForEnter();
      return;
    }
    door.Write(" More? (Y/n) ");
  } while (door.AskYesNo(false) && door.Online() && !door.Aborted);
}
