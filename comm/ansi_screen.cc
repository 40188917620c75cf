/*
 * Turns a byte stream into console output, one byte at a time. PutChar is a state machine whose
 * state is pendingLength_: 0 means plain text, 1 an ESC, 2 or more a sequence being collected in
 * pending_. A final letter goes through Execute to its command, which takes its parameters with
 * NextParam; text and malformed sequences go to EmitChar. Colour commands only change fields, and
 * those reach the console at the next EmitChar.
 */
#include "comm/ansi_screen.h"

#include <utility>

namespace {

constexpr uint8_t kEsc = 27;

// PC colour number of each ANSI colour number.
constexpr int kPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool IsDigit(uint8_t ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

// The commands by final letter; any other letter ends a sequence as literal text.
const AnsiScreen::CommandEntry AnsiScreen::kCommands[] = {
    {'A', &AnsiScreen::CursorUp},       {'B', &AnsiScreen::CursorDown},
    {'C', &AnsiScreen::CursorRight},    {'D', &AnsiScreen::CursorLeft},
    {'H', &AnsiScreen::CursorPosition}, {'f', &AnsiScreen::CursorPosition},
    {'J', &AnsiScreen::EraseInDisplay}, {'K', &AnsiScreen::EraseInLine},
    {'m', &AnsiScreen::Rendition},      {'s', &AnsiScreen::SaveCursor},
    {'u', &AnsiScreen::RestoreCursor},
};

namespace {

// kOther has to stay the zero value, because the table below starts zero-filled and names just the
// other two kinds.
enum class Kind : uint8_t { kOther, kParam, kFinal };

// What a byte means after ESC "[": collected, a command, or the end of the sequence as text.
constexpr std::array<Kind, 256> kKinds = [] {
  std::array<Kind, 256> kinds{};
  for (int c = '0'; c <= '9'; ++c) kinds[c] = Kind::kParam;
  kinds[';'] = Kind::kParam;
  // Keep these letters in step with kCommands. A letter missing here is shown as text although it
  // has a command; one missing there is swallowed, since Execute finds no entry and PutChar then
  // clears the sequence.
  for (uint8_t c : {'A', 'B', 'C', 'D', 'H', 'f', 'J', 'K', 'm', 's', 'u'}) kinds[c] = Kind::kFinal;
  return kinds;
}();

}  // namespace

AnsiScreen::AnsiScreen(platform::TextConsole& console, platform::Speaker& speaker,
                       platform::Clock& clock)
    : console_(console), speaker_(speaker), clock_(clock) {
  Reset();
}

// Leaves the console itself alone: cursor, window and screen contents stay, and the default
// colours reach it with the next EmitChar. A saved position of -1 means none, as real ones start
// at 1.
void AnsiScreen::Reset() {
  ClearPending();
  savedRow_ = savedColumn_ = -1;
  foreground_ = 7;
  background_ = 0;
  attrChanged_ = false;
  bold_ = blink_ = reverse_ = false;
}

void AnsiScreen::PutChar(uint8_t ch) {
  if (pendingLength_ == 0) {
    if (ch == kEsc) {
      pending_[0] = kEsc;
      pendingLength_ = 1;
    } else {
      EmitChar(ch);
    }
    return;
  }
  if (ch == kEsc) {
    // An unfinished sequence and the new ESC both show as text.
    EmitPending();
    EmitChar(kEsc);
    ClearPending();
    return;
  }
  if (pendingLength_ == 1) {
    if (ch == '[') {
      pending_[1] = '[';
      pendingLength_ = 2;
      paramStart_ = 2;
    } else {
      EmitChar(kEsc);
      EmitChar(ch);
      ClearPending();
    }
    return;
  }
  switch (kKinds[ch]) {
    case Kind::kFinal:
      // The command reads its parameters out of pending_, so clearing has to wait until it has
      // run.
      Execute(ch);
      ClearPending();
      return;
    case Kind::kParam:
      pending_[pendingLength_++] = ch;
      // The byte is stored before the check, which is why pending_ has one element more than
      // kMaxPending: the 51st byte still fits and is shown with the rest.
      if (pendingLength_ > kMaxPending) {
        EmitPending();
        ClearPending();
      }
      return;
    case Kind::kOther:  // also a second "["
      EmitPending();
      EmitChar(ch);
      ClearPending();
      return;
  }
}

void AnsiScreen::EmitText(std::string_view text) {
  for (char c : text) EmitChar(static_cast<uint8_t>(c));
}

// The sequence as it stands: ESC "[" and the parameters not yet taken.
void AnsiScreen::EmitPending() {
  // With a lone ESC, pending_[1] may still hold a byte of an earlier sequence, so short sequences
  // are written by their length.
  if (pendingLength_ <= 2) {
    EmitText(Pending());
    return;
  }
  EmitChar(pending_[0]);
  EmitChar(pending_[1]);
  for (int i = paramStart_; i < pendingLength_; ++i) EmitChar(pending_[i]);
}

// Takes the next parameter by moving paramStart_ past it and its semicolon. Returns -1 once no
// digit is left, and 0 for an empty parameter with digits after it: ";7" gives 0, 7, -1, while ";"
// gives -1 at once.
int AnsiScreen::NextParam(uint8_t finalLetter) {
  bool anyDigit = false;
  for (int i = paramStart_; i < pendingLength_ && !anyDigit; ++i) anyDigit = IsDigit(pending_[i]);
  if (pendingLength_ < 3 || !anyDigit) return -1;
  int i = paramStart_;
  if (pending_[i] == ';') {
    paramStart_ = i + 1;
    return 0;
  }
  int value = 0, digits = 0;
  while (i < pendingLength_ && IsDigit(pending_[i]) && digits < 3) {
    value = value * 10 + (pending_[i] - '0');
    ++digits;
    ++i;
  }
  // The digit count decides, not the value, so 007 also ends here. Clearing the sequence makes
  // later NextParam calls of the same command return -1.
  if (digits == 3) {
    // A parameter over 99 shows the rest of the sequence as text; the command runs on
    // without parameters.
    EmitPending();
    EmitChar(finalLetter);
    ClearPending();
    return -1;
  }
  if (i < pendingLength_ && pending_[i] == ';') ++i;
  paramStart_ = i;
  return value;
}

void AnsiScreen::Execute(uint8_t finalLetter) {
  for (const CommandEntry& command : kCommands) {
    if (command.letter == finalLetter) {
      (this->*command.run)(finalLetter);
      return;
    }
  }
}

void AnsiScreen::CursorUp(uint8_t finalLetter) {
  // NextParam comes before the cursor is read because an overlong parameter prints text and so
  // moves it. A missing count means 1, but an explicit 0 stays 0 and moves nothing.
  int n = NextParam(finalLetter);
  if (n == -1) n = 1;
  const int x = console_.WhereX(), y = console_.WhereY();
  console_.GotoXY(x, y - n < 1 ? 1 : y - n);
}

void AnsiScreen::CursorDown(uint8_t finalLetter) {
  int n = NextParam(finalLetter);
  if (n == -1) n = 1;
  const int x = console_.WhereX(), y = console_.WhereY();
  console_.GotoXY(x, y + n > platform::kScreenRows ? platform::kScreenRows : y + n);
}

void AnsiScreen::CursorRight(uint8_t finalLetter) {
  int n = NextParam(finalLetter);
  if (n == -1) n = 1;
  const int x = console_.WhereX(), y = console_.WhereY();
  console_.GotoXY(x + n > platform::kScreenColumns ? platform::kScreenColumns : x + n, y);
}

void AnsiScreen::CursorLeft(uint8_t finalLetter) {
  int n = NextParam(finalLetter);
  if (n == -1) n = 1;
  const int x = console_.WhereX(), y = console_.WhereY();
  console_.GotoXY(x - n < 1 ? 1 : x - n, y);
}

void AnsiScreen::CursorPosition(uint8_t finalLetter) {
  int row = NextParam(finalLetter);
  int column = NextParam(finalLetter);
  if (row < 1) row = 1;
  if (column < 1) column = 1;
  if (column > platform::kScreenColumns || row > platform::kScreenRows) return;
  console_.GotoXY(column, row);
}

// Whole rows of the screen, whatever the window; the window stays the whole screen after.
void AnsiScreen::ClearRows(int first, int last) {
  const int x = console_.WhereX(), y = console_.WhereY();
  console_.TextBackground(0);
  // The full window has to be set before the loop, as GotoXY could not reach row 25 in a window of
  // 24 rows.
  console_.Window(1, 1, platform::kScreenColumns, platform::kScreenRows);
  for (int row = first; row <= last; ++row) {
    console_.GotoXY(1, row);
    console_.ClrEol();
  }
  console_.GotoXY(x, y);
}

// Parameters 0 and 1 clear whole rows through ClearRows, including the cursor's own; 2 clears just
// the current window. A missing or other parameter erases nothing.
void AnsiScreen::EraseInDisplay(uint8_t finalLetter) {
  const int y = console_.WhereY();
  switch (NextParam(finalLetter)) {
    case 0:
      ClearRows(y, platform::kScreenRows);
      break;
    case 1:
      ClearRows(1, y);
      break;
    case 2:
      console_.TextBackground(0);
      console_.ClrScr();
      break;
    default:
      break;
  }
}

void AnsiScreen::EraseInLine(uint8_t) {
  console_.TextBackground(0);
  console_.ClrEol();
}

// attrChanged_ needs no update: with the three flags off, EmitChar has nothing to merge into the
// colours.
void AnsiScreen::ResetRendition() {
  foreground_ = 7;
  background_ = 0;
  bold_ = blink_ = reverse_ = false;
}

void AnsiScreen::Rendition(uint8_t finalLetter) {
  // A bare ESC [ m holds just its two opening bytes and means a reset; the loop would find no
  // parameter in it.
  if (pendingLength_ == 2) ResetRendition();
  for (int n = NextParam(finalLetter); n != -1; n = NextParam(finalLetter)) {
    if (n == 0) ResetRendition();
    if (n == 1) bold_ = true;
    if (n == 5) blink_ = true;
    if (n == 7) reverse_ = true;
    if (n >= 30 && n <= 37) foreground_ = kPcColour[n - 30];
    if (n >= 40 && n <= 47) background_ = kPcColour[n - 40];
    if (n == 1 || n == 5 || n == 7 || (n >= 30 && n <= 47)) attrChanged_ = true;
  }
}

void AnsiScreen::SaveCursor(uint8_t) {
  savedRow_ = console_.WhereY();
  savedColumn_ = console_.WhereX();
}

// A saved position serves once; a second restore without a new save leaves the cursor where it is.
void AnsiScreen::RestoreCursor(uint8_t) {
  if (savedRow_ > -1) console_.GotoXY(savedColumn_, savedRow_);
  savedRow_ = savedColumn_ = -1;
}

// Stops at columns 8, 16, ... 72; from further right a TAB starts a new line.
void AnsiScreen::Tab() {
  int column = console_.WhereX();
  if (column < platform::kScreenColumns) {
    while (column % 8 != 0) ++column;
  }
  if (column == platform::kScreenColumns) column = 1;
  console_.GotoXY(column, console_.WhereY());
  if (column == 1) console_.WriteLn("");
}

void AnsiScreen::EmitChar(uint8_t ch) {
  if (attrChanged_) {
    // The bits stay in the foreground until a colour command replaces it.
    if (bold_) foreground_ |= 8;
    // Reverse swaps the stored colours themselves, so attrChanged_ must be cleared afterwards or
    // the next character would swap them back.
    if (blink_) foreground_ |= 16;
    if (reverse_) std::swap(foreground_, background_);
    attrChanged_ = false;
  }
  // Set again for each byte, because the erase commands and several control characters leave the
  // console's background black.
  console_.TextColor(foreground_);
  console_.TextBackground(background_);
  switch (ch) {
    case 7:
      speaker_.Sound(2000);
      clock_.Pause(75);
      speaker_.NoSound();
      return;
    case 8:
      if (console_.WhereX() > 1) {
        console_.Write(8);
        console_.Write(' ');
        console_.Write(8);
      }
      return;
    case 9:
      Tab();
      return;
    case 10:
      console_.TextBackground(0);
      console_.Write(10);
      return;
    case 11:
      console_.GotoXY(1, 1);
      return;
    case 12:
      console_.TextBackground(0);
      console_.ClrScr();
      return;
    case 13:
      console_.TextBackground(0);
      console_.Write(13);
      return;
    default:
      if (console_.WhereX() == platform::kScreenColumns) {
        // The cursor stays on the line just written, also after the write scrolled.
        console_.Write(ch);
        // Writing in the last column moved the cursor to the next row, or scrolled the window. One
        // row up is the written line in both cases: after a scroll at row 24 the text is on row
        // 23.
        console_.GotoXY(platform::kScreenColumns, console_.WhereY() - 1);
      } else {
        console_.Write(ch);
      }
  }
}
