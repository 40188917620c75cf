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

  // False when the file cannot be read (missing, a folder, a read error); the reader is then
  // at its end.
  bool Open(const std::string& path);
  void SetContent(std::string content);

  // Both are true on a failed reader, so that a loop "until end of file" always ends.
  bool Eof() const;
  bool Eoln() const;
  bool Failed() const { return failed_; }

  // Up to capacity characters of the current line; the line end is not consumed, so at a line
  // end this gives an empty text and stays there.
  std::string ReadText(size_t capacity);
  // The current line up to capacity characters (at most 255 unless told), then the rest of the
  // line and its line end are skipped.
  std::string ReadLine(size_t capacity = 255);
  // Skips the rest of the line and its line end.
  void SkipLine();
  // Whole numbers in decimal, or hex after "$", with an optional sign; reals in the form
  // [sign] digits [. digits] [E [sign] digits]. 0 without a failure when the file ended before
  // a word. The next read starts at the character that ended the word. A 16-bit read keeps the
  // low 16 bits of the 32-bit value, as a store into a 16-bit variable does; a value beyond
  // 32 bits fails.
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

// Converts a whole text the way the run-time library converts a number string: leading blanks,
// an optional sign, then decimal digits or "$" and up to 8 hex digits (the 32-bit pattern).
// False for anything else, trailing blanks included, or a decimal value beyond 32 bits.
bool ParseLongint(std::string_view text, int32_t& value);
// A whole word as a real: [sign] digits [. digits] [E [sign] digits], finite. False (value
// unchanged) for anything else.
bool ParseReal(std::string_view word, double& value);

// Reads a whole file as bytes, or its first limit bytes (what follows is never read: a device
// such as /dev/zero has no end); false when it cannot be opened or read, or is a folder, with
// the reason in errno (EISDIR for a folder).
bool ReadWholeFile(const std::string& path, std::string& content,
                   size_t limit = static_cast<size_t>(-1));
// Writes content as the whole file in place: created (permission bits 0666 less the umask) or
// truncated, an existing file keeping its bits and its links. Unlike ReplaceFile
// (atomic_file.h) a failure part-way leaves the file cut short. False on any failure, a late
// one at closing included, with the reason in errno.
bool WriteWholeFile(const std::string& path, std::string_view content);

}  // namespace platform
