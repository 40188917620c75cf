/*
 * Reads and writes whole files, and parses DOS text held in memory. TextReader takes its bytes
 * from ReadWholeFile or SetContent and moves one position, pos_, forward towards end_. Texts stop
 * at line ends, while numbers go through NextWord, which crosses them, and then ParseLongint or
 * ParseReal. A word that does not convert sets failed_, which stops further reading until
 * SetContent resets it.
 */
#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>

namespace platform {
namespace {

constexpr char kCtrlZ = '\x1a';
constexpr size_t kWordLimit = 32;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// [sign] digits [. digits] [E [sign] digits], the whole word.
bool IsRealSyntax(std::string_view word) {
  size_t i = 0;
  auto digits = [&] {
    const size_t start = i;
    while (i < word.size() && IsDigit(word[i])) ++i;
    return i > start;
  };
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
  if (!digits()) return false;
  if (i < word.size() && word[i] == '.') {
    ++i;
    if (!digits()) return false;
  }
  if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
    ++i;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
    if (!digits()) return false;
  }
  return i == word.size();
}

}  // namespace

// Only spaces are skipped in front, not tabs. The value is written on success alone, so a caller's
// default survives a failure.
bool ParseLongint(std::string_view text, int32_t& value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint64_t magnitude = 0;
  if (i < text.size() && text[i] == '$') {
    ++i;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i) {
      const int digit = HexValue(text[i]);
      if (digit < 0) return false;
      magnitude = magnitude * 16 + static_cast<uint64_t>(digit);
      // Checked after each digit, so the 64-bit magnitude cannot wrap however long the text is.
      // The limit is on the value, not the number of digits.
      if (magnitude > 0xFFFFFFFFull) return false;
    }
    // Hex gives the bit pattern: $FFFFFFFF is -1.
    uint32_t bits = static_cast<uint32_t>(magnitude);
    // Negation is done unsigned, where wrapping is defined: -$10 becomes $FFFFFFF0, which is -16.
    if (negative) bits = 0u - bits;
    value = static_cast<int32_t>(bits);
    return true;
  }
  if (i == text.size()) return false;
  // The negative range reaches one further, so -2147483648 is accepted and 2147483648 is not.
  const uint64_t limit = negative ? 2147483648ull : 2147483647ull;
  for (; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return false;
    magnitude = magnitude * 10 + static_cast<uint64_t>(text[i] - '0');
    if (magnitude > limit) return false;
  }
  value = negative ? static_cast<int32_t>(0 - static_cast<int64_t>(magnitude))
                   : static_cast<int32_t>(magnitude);
  return true;
}

// The result is built in a local string, so content stays unchanged on failure. A limit of 0 still
// opens the file and gives an empty content.
bool ReadWholeFile(const std::string& path, std::string& content, size_t limit) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  const bool statted = ::fstat(fd, &st) == 0;
  // Opening a folder read-only succeeds, so it has to be recognised here.
  if (!statted || S_ISDIR(st.st_mode)) {
    // Kept aside because close may overwrite errno.
    const int reason = statted ? EISDIR : errno;
    ::close(fd);
    errno = reason;
    return false;
  }
  std::string data;
  char buffer[4096];
  while (data.size() < limit) {
    // The request shrinks to what the limit still allows: with a limit of 5000, a full first read
    // of 4096 leaves 904 to ask for.
    const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit - data.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int reason = errno;
      ::close(fd);
      errno = reason;
      return false;
    }
    if (n == 0) break;
    data.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  content = std::move(data);
  return true;
}

bool WriteWholeFile(const std::string& path, std::string_view content) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool written = true;
  while (written && !content.empty()) {
    const ssize_t n = ::write(fd, content.data(), content.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      written = false;
    } else {
      content.remove_prefix(static_cast<size_t>(n));
    }
  }
  const int reason = errno;
  // Closed even after a failed write, whose reason then takes precedence over any from close.
  const bool closed = ::close(fd) == 0;
  if (!written) errno = reason;
  return closed && written;
}

bool TextReader::Open(const std::string& path) {
  std::string content;
  if (!ReadWholeFile(path, content)) {
    // Drops any earlier content and failure, so after a failed Open the reader is at its end but
    // Failed() is false.
    SetContent("");
    return false;
  }
  SetContent(std::move(content));
  return true;
}

void TextReader::SetContent(std::string content) {
  data_ = std::move(content);
  pos_ = 0;
  failed_ = false;
  const size_t ctrlZ = data_.find(kCtrlZ);
  // Bytes from the Ctrl-Z on stay in data_, but end_ keeps the reads from reaching them.
  end_ = ctrlZ == std::string::npos ? data_.size() : ctrlZ;
}

bool TextReader::Eof() const { return failed_ || pos_ >= end_; }

bool TextReader::AtLineEnd(size_t pos) const {
  // The end is tested first, which keeps the index inside data_.
  return pos >= end_ || data_[pos] == '\r' || data_[pos] == '\n';
}

bool TextReader::Eoln() const { return failed_ || AtLineEnd(pos_); }

std::string TextReader::ReadText(size_t capacity) {
  std::string text;
  if (failed_) return text;
  size_t stop = pos_;
  while (stop - pos_ < capacity && !AtLineEnd(stop)) ++stop;
  text.assign(data_, pos_, stop - pos_);
  pos_ = stop;
  return text;
}

std::string TextReader::ReadLine(size_t capacity) {
  std::string text = ReadText(capacity);
  SkipLine();
  return text;
}

void TextReader::SkipLine() {
  if (failed_) return;
  while (!AtLineEnd(pos_)) ++pos_;
  if (pos_ >= end_) return;
  if (data_[pos_] == '\r') {
    ++pos_;
    // CR LF is consumed as one line end. LF followed by CR is two, since the LF branch takes a
    // single character.
    if (pos_ < end_ && data_[pos_] == '\n') ++pos_;
  } else {
    ++pos_;
  }
}

// Blanks, tabs, line ends and every other control character separate words.
std::string TextReader::NextWord() {
  std::string word;
  if (failed_) return word;
  while (pos_ < end_ && static_cast<unsigned char>(data_[pos_]) <= ' ') ++pos_;
  // Without the unsigned cast, bytes from 128 up would be negative where char is signed and would
  // count as separators.
  while (pos_<end_&& static_cast<unsigned char>(data_[pos_])> ' ') {
    // Characters past the limit are dropped but still consumed, so the next read does not start in
    // the middle of this word.
    if (word.size() < kWordLimit) word.push_back(data_[pos_]);
    ++pos_;
  }
  return word;
}

int32_t TextReader::ReadLongint() {
  const std::string word = NextWord();
  // Empty means that the text ended or the reader had already failed; neither sets a new failure.
  if (word.empty()) return 0;
  int32_t value = 0;
  if (!ParseLongint(word, value)) {
    failed_ = true;
    return 0;
  }
  return value;
}

int16_t TextReader::ReadInteger() {
  // Going through unsigned types keeps the low 16 bits: 40000 is $9C40, which reads back as
  // -25536.
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(ReadLongint())));
}

bool ParseReal(std::string_view word, double& value) {
  if (!IsRealSyntax(word)) return false;
  // from_chars takes no "+" and ignores the locale's decimal point.
  const size_t start = word[0] == '+' ? 1 : 0;
  double parsed = 0;
  const auto result = std::from_chars(word.data() + start, word.data() + word.size(), parsed);
  // The syntax check has vetted the whole word, so only the range can still fail, as with "1e999".
  if (result.ec != std::errc() || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

double TextReader::ReadReal() {
  const std::string word = NextWord();
  if (word.empty()) return 0;
  double value = 0;
  if (!ParseReal(word, value)) {
    failed_ = true;
    return 0;
  }
  return value;
}

}  // namespace platform
