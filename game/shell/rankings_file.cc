/*
 * Folds the outcome of one game into the text of the rankings file and puts the result back as a
 * whole. UpdateRankings drives it: under the lock it reads the bytes, passes them through
 * ParseRankings and RewrittenRankings, appends RankingsTail and replaces the file. The parsing and
 * text functions work on their arguments alone and touch no disk. The file is the only state kept
 * between calls, so reading and replacing must both happen while the lock object lives.
 */
#include "game/shell/rankings_file.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/link_target.h"
#include "platform/text_file.h"

namespace {

// Counts the padding too: 25 columns plus the extra blank of a new file's first line make 26,
// which still has to read back.
constexpr size_t kNameFieldMax = 27;
constexpr size_t kNameWidth = 25;
// Beyond this a percent column is not something the program wrote or a person meant; the line
// is kept as it stands.
constexpr double kPercentLimit = 1e9;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The next word after blanks; pos ends at the character that ended it.
std::string_view NextWord(std::string_view line, size_t& pos) {
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
  // At the end of the line start equals the size and the word comes out empty, which ParseCount
  // refuses; that is how a missing count is noticed.
  const size_t start = pos;
  while (pos < line.size() && !IsBlank(line[pos])) ++pos;
  return line.substr(start, pos - start);
}

bool ParsePercent(std::string_view word, double& value) {
  // The comparison is false for infinity and NaN as well, so neither can get into an entry.
  return platform::ParseReal(word, value) && std::fabs(value) < kPercentLimit;
}

bool ParseCount(std::string_view word, uint16_t& value) {
  size_t i = (!word.empty() && word[0] == '+') ? 1 : 0;
  if (i == word.size()) return false;
  uint32_t n = 0;
  for (; i < word.size(); ++i) {
    if (!IsDigit(word[i])) return false;
    n = n * 10 + static_cast<uint32_t>(word[i] - '0');
    // Tested after each digit, so n is at most 65535 before the next one and 655359 after it, far
    // from overflowing 32 bits.
    if (n > 0xFFFF) return false;
  }
  value = static_cast<uint16_t>(n);
  return true;
}

std::string RightAligned(std::string_view text, size_t width) {
  std::string out;
  // A text wider than the column is kept whole, so the subtraction cannot wrap.
  if (text.size() < width) out.assign(width - text.size(), ' ');
  out.append(text);
  return out;
}

std::string CountText(uint16_t n) { return RightAligned(std::to_string(n), 15); }

uint16_t SaturatingAdd(uint16_t a, uint16_t b) {
  const uint32_t sum = uint32_t{a} + b;
  return sum > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(sum);
}

std::string WithLineEnds(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace

std::optional<RankingEntry> ParseRankingLine(std::string_view line) {
  RankingEntry e;
  size_t pos = 0;
  if (!ParsePercent(NextWord(line, pos), e.Percent)) return std::nullopt;
  if (!ParseCount(NextWord(line, pos), e.Won)) return std::nullopt;
  if (!ParseCount(NextWord(line, pos), e.Lost)) return std::nullopt;
  // The field begins with the blank that ended the losses: "50 3 3 Bob" gives " Bob", and that
  // blank counts towards the limit.
  const std::string_view name = line.substr(pos);
  if (name.size() > kNameFieldMax || RankedName(name).empty()) return std::nullopt;
  e.Name = std::string(name);
  return e;
}

std::vector<RankingLine> ParseRankings(std::string_view bytes) {
  const size_t end = bytes.find('\x1a');
  if (end != std::string_view::npos) bytes = bytes.substr(0, end);
  std::vector<RankingLine> lines;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t stop = bytes.find_first_of("\r\n", pos);
    if (stop == std::string_view::npos) stop = bytes.size();
    RankingLine line;
    line.Text = std::string(bytes.substr(pos, stop - pos));
    line.Entry = ParseRankingLine(line.Text);
    lines.push_back(std::move(line));
    pos = stop;
    // CR before LF makes CR LF a single line end. "a\r\n\r\ne" gives "a", "" and "e"; a line end
    // at the very end adds no empty line.
    if (pos < bytes.size() && bytes[pos] == '\r') ++pos;
    if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
  }
  return lines;
}

std::string_view RankingsTail(std::string_view bytes) {
  const size_t end = bytes.find('\x1a');
  return end == std::string_view::npos ? std::string_view() : bytes.substr(end);
}

std::string PercentText(double percent, int width) {
  // Rounding comes before the sign is chosen, so -0.001 becomes 0 hundredths and prints as 0.00
  // without a minus. Percents read from a file are below 1e9, so their hundredths fit a long long.
  const long long hundredths = std::llround(std::fabs(percent) * 100);
  char digits[40];
  std::snprintf(digits, sizeof digits, "%s%lld.%02lld", percent < 0 && hundredths ? "-" : "",
                hundredths / 100, hundredths % 100);
  return RightAligned(digits, static_cast<size_t>(width));
}

double PercentWon(uint16_t won, uint16_t lost) {
  // Keeps 0 won and 0 lost from dividing zero by zero.
  if (lost == 0) return 100;
  return static_cast<double>(won) / (static_cast<double>(won) + lost) * 100;
}

std::string RankingLineText(const RankingEntry& e, bool firstOfNewFile) {
  return PercentText(e.Percent) + CountText(e.Won) + CountText(e.Lost) +
         (firstOfNewFile ? " " : "") + RightAligned(e.Name, kNameWidth);
}

std::string RankedName(std::string_view nameField) {
  const size_t first = nameField.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(nameField.substr(first));
}

bool IsCallersEntry(const RankingEntry& entry, std::string_view userName) {
  // Both names lose their leading blanks, as a caller's own name may start with one; case and
  // trailing blanks still count.
  return RankedName(entry.Name) == RankedName(userName);
}

std::string RewrittenRankings(const std::vector<RankingLine>& lines, std::string_view userName,
                              RankingOutcome outcome) {
  RankingEntry mine;
  mine.Name = std::string(userName);
  mine.Won = outcome.Won ? outcome.Points : 0;
  mine.Lost = outcome.Won ? 0 : 1;
  // Pointers into the caller's vector, which outlives them; nothing is copied until the text is
  // built.
  std::vector<const RankingLine*> others;
  for (const RankingLine& line : lines) {
    if (line.Entry && IsCallersEntry(*line.Entry, userName)) {
      // Several lines of the caller: the last one counts, and all of them go.
      mine.Won = outcome.Won ? SaturatingAdd(line.Entry->Won, outcome.Points) : line.Entry->Won;
      mine.Lost = outcome.Won ? line.Entry->Lost : SaturatingAdd(line.Entry->Lost, 1);
    } else {
      others.push_back(&line);
    }
  }
  mine.Percent = PercentWon(mine.Won, mine.Lost);

  std::vector<std::string> out;
  bool placed = false;
  for (const RankingLine* line : others) {
    // Strictly more points are needed, so 3 points among 5, 3 and 2 go in front of the 2. An
    // unreadable line has no count to compare and is passed by.
    if (!placed && line->Entry && mine.Won > line->Entry->Won) {
      out.push_back(RankingLineText(mine));
      placed = true;
    }
    // A readable line is rebuilt from its fields, with its percent as read and not worked out
    // again from the counts.
    out.push_back(line->Entry ? RankingLineText(*line->Entry) : line->Text);
  }
  if (!placed) out.push_back(RankingLineText(mine));
  return WithLineEnds(out);
}

std::string NewRankingsFile(std::string_view userName, RankingOutcome outcome) {
  RankingEntry mine;
  mine.Name = std::string(userName);
  mine.Won = outcome.Won ? outcome.Points : 0;
  mine.Lost = outcome.Won ? 0 : 1;
  mine.Percent = outcome.Won ? 100 : 0;
  return WithLineEnds({RankingLineText(mine, true)});
}

RankingsPlace RankingsFilePlace() {
  RankingsPlace place;
  place.file = platform::LinkTarget(platform::NativePath(kRankingsFileName));
  const std::string folder = platform::DirectoryOf(place.file);
  // Sharing the folder keeps the temporary file on the same file system as the list, which a
  // rename in one step needs.
  place.temp = platform::NativePath(folder + kRankingsTempName);
  place.lock = platform::NativePath(folder + kRankingsLockName);
  return place;
}

namespace {

// The file named in full, so that a log shared by many nodes tells whose it is.
bool Fail(std::string* problem, const std::string& what, const std::string& path) {
  // Taken first, because the path and string work below may change errno.
  const int reason = errno;
  if (problem != nullptr) {
    // With an error code absolute() does not throw for a file system error; it returns an empty
    // path, and the message then falls back to the path as given.
    std::error_code unknown;
    const std::filesystem::path full = std::filesystem::absolute(path, unknown).lexically_normal();
    *problem = what + " " + (full.empty() ? path : full.string()) + ": " + std::strerror(reason);
  }
  return false;
}

}  // namespace

bool UpdateRankings(std::string_view userName, RankingOutcome outcome, std::string* problem,
                    int lockWaitMs) {
  const RankingsPlace place = RankingsFilePlace();
  platform::ExclusiveFileLock lock(place.lock, lockWaitMs, place.file);
  if (!lock.Held()) return Fail(problem, "cannot lock", place.lock);
  // Asked only once the lock is held: two first games at the same moment could otherwise both find
  // no file, and the second would replace the first one's line.
  if (!platform::FileExists(place.file)) {
    if (!platform::ReplaceFile(place.file, place.temp, NewRankingsFile(userName, outcome))) {
      return Fail(problem, "cannot write", place.file);
    }
    return true;
  }
  // A file that is there but cannot be read must not be replaced by one without its lines.
  std::string bytes;
  if (!platform::ReadWholeFile(place.file, bytes)) return Fail(problem, "cannot read", place.file);
  const std::string text =
      RewrittenRankings(ParseRankings(bytes), userName, outcome) + std::string(RankingsTail(bytes));
  if (!platform::ReplaceFile(place.file, place.temp, text)) {
    return Fail(problem, "cannot write", place.file);
  }
  // Done while the lock is still held, since every node sharing the list uses this same name and
  // may be writing to it as soon as the lock is free. The outcome is already recorded, so nothing
  // here changes the result.
  platform::WriteEmptyFile(place.temp);
  return true;
}

void EnsureRankingsFile() {
  // Uses the resolved path, so a link whose file does not exist yet gets that file at its far end.
  const std::string file = RankingsFilePlace().file;
  if (!platform::FileExists(file)) platform::CreateFileIfMissing(file);
}

std::vector<RankingEntry> ReadRankings(size_t max) {
  std::vector<RankingEntry> entries;
  std::string bytes;
  // No lock is taken here. A file that cannot be read gives an empty list, the same as a file
  // without entries.
  if (!platform::ReadWholeFile(platform::NativePath(kRankingsFileName), bytes)) return entries;
  for (RankingLine& line : ParseRankings(bytes)) {
    if (entries.size() >= max) break;
    if (line.Entry) entries.push_back(std::move(*line.Entry));
  }
  return entries;
}
