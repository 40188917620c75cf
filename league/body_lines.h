#pragma once
// Reading a league file's body line by line: "Key: value" fields in a fixed order, then the
// entries. Every reader fails as a whole at the first line that does not read.
#include <cstdint>
#include <optional>
#include <string_view>

namespace league {

class BodyLines {
 public:
  explicit BodyLines(std::string_view body) : rest_(body) {}

  // The next line without its LF; nullopt at the end (the body always ends in LF).
  std::optional<std::string_view> Next();
  // The value of the next line when it is "key: value"; nullopt otherwise.
  std::optional<std::string_view> Field(std::string_view key);
  // The next line is "key: number"; nullopt otherwise or beyond max.
  std::optional<uint64_t> NumberField(std::string_view key, uint64_t max);
  bool AtEnd() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

// Decimal digits only, at most max; nullopt otherwise.
std::optional<uint64_t> ParseDecimal(std::string_view text, uint64_t max);
// Splits off the first blank-separated word of text (which must be followed by one blank).
std::optional<std::string_view> TakeWord(std::string_view& text);

}  // namespace league
