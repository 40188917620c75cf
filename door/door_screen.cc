// Cursor, colours and clearing, on the caller's terminal (from the emulation's templates) and
// on the local screen at once.
#include <string>

#include "door/door.h"
#include "door/door_text.h"

namespace {

// Characters from..to (1-based, inclusive) of a text; empty when the range is empty or runs
// backwards.
std::string Chars(const std::string& text, int from, int to) {
  if (from < 1) from = 1;
  if (to > static_cast<int>(text.size())) to = static_cast<int>(text.size());
  if (to < from) return {};
  return text.substr(from - 1, to - from + 1);
}

// A template split at its place-holders: A before the first E0h, B between it and the first
// E1h, C up to five characters after the E1h.
struct TemplateParts {
  std::string a, b, c;
};

TemplateParts SplitTemplate(const std::string& t) {
  const size_t e0 = t.find(static_cast<char>(kPlaceHolder0));
  const size_t e1 = t.find(static_cast<char>(kPlaceHolder1));
  const int p0 = e0 == std::string::npos ? 0 : static_cast<int>(e0) + 1;
  const int p1 = e1 == std::string::npos ? 0 : static_cast<int>(e1) + 1;
  return {Chars(t, 1, p0 - 1), Chars(t, p0 + 1, p1 - 1), Chars(t, p1 + 1, p1 + 5)};
}

const char* ForegroundCode(uint8_t colour) {
  static const char* const codes[8] = {"30", "34", "32", "36", "31", "35", "33", "37"};
  return colour < 16 ? codes[colour % 8] : "";
}

const char* BackgroundCode(uint8_t colour) {
  static const char* const codes[8] = {";40", ";44", ";42", ";46", ";41", ";45", ";43", ";47"};
  return colour < 16 ? codes[colour % 8] : "";
}

}  // namespace

void Door::GotoXY(uint8_t column, uint8_t row) {
  const std::string tmpl = Emulation.GotoTemplate();
  if (tmpl.empty()) return;
  const uint8_t first = Emulation.ColumnFirst() ? column : row;
  const uint8_t second = Emulation.ColumnFirst() ? row : column;
  auto number = [this](uint8_t n) {
    if (Emulation.DecimalCoords()) return NumberText(n);
    return std::string(1, static_cast<char>(static_cast<uint8_t>(Emulation.CoordBase() + n)));
  };
  const TemplateParts parts = SplitTemplate(tmpl);
  // One piece for the line: the driver queues it together.
  SendRemote(Emulation.LeadIn() + parts.a + number(first) + parts.b + number(second) + parts.c);
  Console().GotoXY(column, row);
}

void Door::ClrScr() {
  const std::string clear = Emulation.ClearScreen();
  if (clear.empty()) return;
  Write(Emulation.LeadIn() + clear);
  Console().ClrScr();
  // A VT terminal keeps its cursor where it was on a clear; every screen after a clear is
  // drawn from the top left, where the local clear has put the local cursor.
  if (const std::string home = Emulation.Home(); !home.empty()) {
    SendRemote(Emulation.LeadIn() + home);
  } else {
    GotoXY(1, 1);
  }
  UpdateStatusLine();
}

void Door::ClrEol() {
  const std::string clear = Emulation.ClearEol();
  if (clear.empty()) return;
  if (!Local) Write(Emulation.LeadIn() + clear);
  Console().ClrEol();
}

void Door::ClearAbove() {
  if (Emulation.ClearAbove().empty()) return;
  const int x = Console().WhereX();
  const int y = Console().WhereY();
  for (int row = y; row >= 1; --row) {
    GotoXY(1, static_cast<uint8_t>(row));
    ClrEol();
  }
  GotoXY(static_cast<uint8_t>(x), static_cast<uint8_t>(y));
}

void Door::ClearBelow() {
  if (Emulation.ClearBelow().empty()) return;
  const int x = Console().WhereX();
  const int y = Console().WhereY();
  for (int row = y; row <= 24; ++row) {
    GotoXY(1, static_cast<uint8_t>(row));
    ClrEol();
  }
  GotoXY(static_cast<uint8_t>(x), static_cast<uint8_t>(y));
}

void Door::DelLine() {
  const std::string deleteLine = Emulation.DeleteLine();
  if (deleteLine.empty()) return;
  std::string sequence;
  if (Emulation.Name() == "AVATAR/0+") {
    sequence = Emulation.ScrollUp();
    for (int b : {1, Console().WhereY(), 1, 50, 80}) sequence.push_back(static_cast<char>(b));
  } else {
    sequence = Emulation.LeadIn() + deleteLine;
  }
  Write(sequence);
  Console().DelLine();
}

void Door::SetColor(uint8_t foreground, uint8_t background) {
  const std::string tmpl = Emulation.ColorTemplate();
  if (tmpl.empty()) return;
  if (Emulation.Name() == "AVATAR/0+") {
    Write(tmpl);
    Write(static_cast<uint8_t>(background * 16 + foreground));
    if (background > 7) Write("\x16\x02");
  }
  const TemplateParts parts = SplitTemplate(tmpl);
  // One piece for the line: the driver queues it together.
  std::string sequence = Emulation.LeadIn() + parts.a + ForegroundCode(foreground);
  if (foreground > 7) sequence += ";1";
  sequence += parts.b;
  sequence += BackgroundCode(background);
  if (background > 7) sequence += ";5";
  sequence += parts.c;
  Write(sequence);
}
