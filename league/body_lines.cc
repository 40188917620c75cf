/*
 * Reads a text body strictly in order, as lines of "key: value", handing out views into the text
 * instead of copies, so that text must outlive them.
 */
#include "league/body_lines.h"

namespace league {

std::optional<uint64_t> ParseDecimal(std::string_view text, uint64_t max) {
  // Twenty digits hold the largest uint64_t; leading zeros count towards them.
  if (text.empty() || text.size() > 20) return std::nullopt;
  uint64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    if (n > (max - digit) / 10) return std::nullopt;
    n = n * 10 + digit;
  }
  return n;
}

std::optional<std::string_view> TakeWord(std::string_view& text) {
  const size_t blank = text.find(' ');
  // On failure the text is left as it was. "12 Ann" gives "12" and leaves "Ann", which has no
  // blank after it and so is not a word here.
  if (blank == std::string_view::npos || blank == 0) return std::nullopt;
  const std::string_view word = text.substr(0, blank);
  text.remove_prefix(blank + 1);
  return word;
}

std::optional<std::string_view> BodyLines::Next() {
  const size_t end = rest_.find('\n');
  // A last line without its newline is refused.
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view line = rest_.substr(0, end);
  rest_.remove_prefix(end + 1);
  return line;
}

std::optional<std::string_view> BodyLines::Field(std::string_view key) {
  // The line is used up even when the key does not match, so a second key cannot be tried on it.
  const auto line = Next();
  if (!line || line->size() < key.size() + 2 || !line->starts_with(key)) return std::nullopt;
  if (line->substr(key.size(), 2) != ": ") return std::nullopt;
  return line->substr(key.size() + 2);
}

std::optional<uint64_t> BodyLines::NumberField(std::string_view key, uint64_t max) {
  const auto value = Field(key);
  if (!value) return std::nullopt;
  return ParseDecimal(*value, max);
}

}  // namespace league
