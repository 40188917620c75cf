#pragma once
// Reading a DOS text file the way the PC's run-time library does: lines end in CR LF, LF or a
// lone CR; Ctrl-Z (26) ends the file; a text is read up to its capacity or the line end; a
// number is the first word after blanks, tabs and line ends (only its first 32 characters
// count). A number that does not convert fails the reader, and a failed reader gives empty
// texts and zeros from then on, as a file does after an unchecked I/O error.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class TextReader {
 public:
  TextReader() = default;
  explicit TextReader(std::string content) { SetContent(std::move(content)); }

  // False when the file cannot be read; the reader is then at its end.
  bool Open(const std::string& path);
  void SetContent(std::string content);

  bool Eof() const;
  bool Eoln() const;
  bool Failed() const { return failed_; }

  // Up to capacity characters of the current line; the line end is not consumed.
  std::string ReadText(size_t capacity);
  // The whole rest of the current line (at most 255 characters kept), then the line end.
  std::string ReadLine(size_t capacity = 255);
  // Skips the rest of the line and its line end.
  void SkipLine();
  // 16-bit and 32-bit whole numbers, and reals; 0 when the file ended before a word.
  int16_t ReadInteger();
  int32_t ReadLongint();
  double ReadReal();

 private:
  std::string NextWord();
  bool AtLineEnd(size_t pos) const;

  std::string data_;
  size_t pos_ = 0;
  size_t end_ = 0;  // first Ctrl-Z or the size
  bool failed_ = false;
};

// Reads a whole file as bytes; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& content);

}  // namespace platform
