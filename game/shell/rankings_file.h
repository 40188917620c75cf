#pragma once
// "TAVDOR.RNX", the list of champions: one text line per player with the percentage of games
// won, the points won, the games lost and the name, in fixed widths (6 with 2 decimals, 15, 15,
// the name right-aligned in 25), highest points first. A finished game rewrites the whole file
// with the caller's new line; lines the program cannot read (a hand-edited file) are kept as
// they stand. The rewrite holds an exclusive lock on "TAVDOR.LCK" for the whole read-modify-
// write, so game programs sharing the file never lose each other's updates, and moves the new
// file over the old in one step, so no moment of it can lose another player's line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kRankingsFileName = "TAVDOR.RNX";
inline constexpr const char* kRankingsTempName = "Tmp.Fil";
inline constexpr const char* kRankingsLockName = "TAVDOR.LCK";

struct RankingEntry {
  double Percent = 0;
  uint16_t Won = 0;  // points: a gammon counts 2, a backgammon 3
  uint16_t Lost = 0;
  std::string Name;  // the name field as read, its leading blanks included
};

// One line of the file as read: its text, and its entry when it reads as three numbers and a
// name.
struct RankingLine {
  std::string Text;
  std::optional<RankingEntry> Entry;
};

// A finished game from the caller's side: a win worth 1 to 3 points, or a loss.
struct RankingOutcome {
  bool Won = false;
  uint16_t Points = 0;
  static RankingOutcome Win(uint16_t points) { return {true, points}; }
  static RankingOutcome Loss() { return {false, 0}; }
};

// A line's entry: a real, two whole numbers from 0 to 65535, then the name field, everything
// after the last number (at least one character that is not a blank, at most 27 characters).
std::optional<RankingEntry> ParseRankingLine(std::string_view line);
// The lines of a file's bytes: CR LF, LF or a lone CR end a line, Ctrl-Z ends the file, a last
// line without a line end counts.
std::vector<RankingLine> ParseRankings(std::string_view bytes);
// What follows the lines: the file's bytes from its first Ctrl-Z on (empty without one). A
// rewrite puts them back after the lines, so nothing a person left there is lost.
std::string_view RankingsTail(std::string_view bytes);

// The percent column: 2 decimals, right-aligned in width, halves rounded away from zero.
std::string PercentText(double percent, int width = 6);
// The games-won share in percent, 100 when nothing was lost.
double PercentWon(uint16_t won, uint16_t lost);
// An entry as the file holds it, without the line end. The first line of a new file carries
// one more blank before the name.
std::string RankingLineText(const RankingEntry& entry, bool firstOfNewFile = false);

// The name field without its leading blanks.
std::string RankedName(std::string_view nameField);
// Whether the line is the caller's: its name field without the leading blanks is exactly the
// caller's name (a caller named Bob is not Bobby Jones).
bool IsCallersEntry(const RankingEntry& entry, std::string_view userName);

// The file's whole new text after the outcome: the caller's old lines taken out, the new line
// placed in front of the first line with fewer points (after equal ones), or at the end.
std::string RewrittenRankings(const std::vector<RankingLine>& lines, std::string_view userName,
                              RankingOutcome outcome);
// The text of a file created for the caller's first finished game.
std::string NewRankingsFile(std::string_view userName, RankingOutcome outcome);

// Where the rewrite works: "TAVDOR.RNX" in the current folder or, when that is a symbolic
// link, the file it finally names (nodes in folders of their own may link theirs to one shared
// file), with "Tmp.Fil" and the lock file "TAVDOR.LCK" beside that file, so that every node
// sharing it takes the same lock and the links stay links.
struct RankingsPlace {
  std::string file, temp, lock;
};
RankingsPlace RankingsFilePlace();

// Records the outcome for the caller in the rankings file, creating it when there is none;
// "Tmp.Fil" is left behind empty after a rewrite. False when the file could not be read or
// written, with what went wrong in problem when asked; the old file is then as it was. The
// lock is waited for at most lockWaitMs.
inline constexpr int kRankingsLockWaitMs = 10000;
bool UpdateRankings(std::string_view userName, RankingOutcome outcome,
                    std::string* problem = nullptr, int lockWaitMs = kRankingsLockWaitMs);

// Creates "TAVDOR.RNX" empty when there is none; an existing file is never touched.
void EnsureRankingsFile();
// The first max entries of the file, in its order; lines that do not read are passed over.
std::vector<RankingEntry> ReadRankings(size_t max);
