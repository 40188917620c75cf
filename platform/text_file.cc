#include "platform/text_file.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform {

bool ReadWholeFile(const std::string& path, std::string& content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return false;
  content = buffer.str();
  return true;
}

bool TextReader::Open(const std::string& path) {
  std::string content;
  if (!ReadWholeFile(path, content)) {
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
  const size_t ctrlZ = data_.find('\x1a');
  end_ = ctrlZ == std::string::npos ? data_.size() : ctrlZ;
}

bool TextReader::Eof() const { return failed_ || pos_ >= end_; }

bool TextReader::AtLineEnd(size_t pos) const {
  return pos >= end_ || data_[pos] == '\r' || data_[pos] == '\n';
}

bool TextReader::Eoln() const { return failed_ || AtLineEnd(pos_); }

std::string TextReader::ReadText(size_t capacity) {
  std::string text;
  if (failed_) return text;
  while (text.size() < capacity && !AtLineEnd(pos_)) text.push_back(data_[pos_++]);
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
    if (pos_ < end_ && data_[pos_] == '\n') ++pos_;
  } else {
    ++pos_;
  }
}

std::string TextReader::NextWord() {
  std::string word;
  if (failed_) return word;
  while (pos_ < end_ && static_cast<unsigned char>(data_[pos_]) <= ' ') ++pos_;
  while (pos_ < end_ && static_cast<unsigned char>(data_[pos_]) > ' ') {
    if (word.size() < 32) word.push_back(data_[pos_]);
    ++pos_;
  }
  return word;
}

int32_t TextReader::ReadLongint() {
  const std::string word = NextWord();
  if (word.empty()) return 0;
  // Decimal with an optional sign, or $ followed by hex digits, as the run-time library reads.
  const char* start = word.c_str();
  int base = 10;
  std::string digits = word;
  size_t signLength = (word[0] == '+' || word[0] == '-') ? 1 : 0;
  if (word.size() > signLength && word[signLength] == '$') {
    base = 16;
    digits = word.substr(0, signLength) + word.substr(signLength + 1);
    start = digits.c_str();
  }
  if (digits.size() == signLength) {
    failed_ = true;
    return 0;
  }
  char* stop = nullptr;
  errno = 0;
  const long long value = std::strtoll(start, &stop, base);
  if (*stop != '\0' || errno == ERANGE || value < INT32_MIN || value > INT32_MAX ||
      static_cast<unsigned char>(digits[signLength]) <= ' ') {
    failed_ = true;
    return 0;
  }
  return static_cast<int32_t>(value);
}

int16_t TextReader::ReadInteger() {
  const int32_t value = ReadLongint();
  if (value < INT16_MIN || value > INT16_MAX) {
    failed_ = true;
    return 0;
  }
  return static_cast<int16_t>(value);
}

double TextReader::ReadReal() {
  const std::string word = NextWord();
  if (word.empty()) return 0;
  char* stop = nullptr;
  const double value = std::strtod(word.c_str(), &stop);
  if (*stop != '\0' || word[0] == ' ') {
    failed_ = true;
    return 0;
  }
  return value;
}

}  // namespace platform
