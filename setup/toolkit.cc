/*
 * Draws the setup screens by two routes: text and frames go through the console, with its cursor
 * and current colours, while backgrounds and saved screens go straight into video memory and leave
 * the cursor alone. Colours set by one operation stay in force for the next, so a text drawn into
 * a fresh box needs its own colours first. The waits poll the keyboard, then the mouse's press
 * counters, and let the platform idle between rounds.
 */
#include "setup/toolkit.h"

#include "platform/files.h"

namespace {
constexpr uint8_t kTopLeft = 218, kHorizontal = 196, kTopRight = 191, kVertical = 179,
                  kBottomLeft = 192, kBottomRight = 217, kFullBlock = 219, kLightShade = 176;
}  // namespace

Toolkit::Toolkit(platform::Platform& p) : platform(p), console(p.console), mouse(p.mouse) {}

void Toolkit::Start() { mouse.Start(); }

void Toolkit::SaveScreen(ScreenSave& area) {
  mouse.Hide();
  area = platform.video.bytes;
  // The pointer is turned on without asking whether it was shown before, so a caller that had
  // hidden it must hide it again.
  mouse.Show();
}

void Toolkit::RestoreScreen(const ScreenSave& area) {
  mouse.Hide();
  platform.video.bytes = area;
  mouse.Show();
}

void Toolkit::FillBackground(uint8_t edge, uint8_t middle) {
  platform::VideoMemory& video = platform.video;
  for (int row = 1; row <= platform::kScreenRows; ++row) {
    const bool isEdge = row == 1 || row == platform::kScreenRows;
    for (int column = 1; column <= platform::kScreenColumns; ++column) {
      video.Char(column, row) = isEdge ? kFullBlock : kLightShade;
      video.Attr(column, row) = isEdge ? edge : middle;
    }
  }
}

void Toolkit::DrawBox(int left, int top, int width, int height, int frame, int background) {
  SetColors(frame, background);
  mouse.Hide();
  console.GotoXY(left, top);
  console.Write(kTopLeft);
  for (int i = 0; i < width; ++i) console.Write(kHorizontal);
  console.Write(kTopRight);
  LineEnd();
  for (int line = 0; line < height; ++line) {
    // The row comes from the cursor, which LineEnd has moved down; the column must be set again
    // because LineEnd goes back to column 1.
    console.GotoXY(left, console.WhereY());
    console.Write(kVertical);
    WriteBlanks(width);
    console.Write(kVertical);
    LineEnd();
  }
  console.GotoXY(left, console.WhereY());
  console.Write(kBottomLeft);
  for (int i = 0; i < width; ++i) console.Write(kHorizontal);
  console.Write(kBottomRight);
  LineEnd();
  mouse.Show();
}

void Toolkit::MessageBox(int background, int offset, std::string_view text) {
  ScreenSave area;
  SaveScreen(area);
  DrawBox(25, 7, 30, 3, colour::kYellow, background);
  // DrawBox has shown the pointer again on its way out, so it must be hidden once more before the
  // text is written.
  mouse.Hide();
  SetColors(colour::kWhite, background);
  // The offset places the text by hand: 9 puts the 14 characters of "Path Not Found" in columns 34
  // to 47, the middle of the inner columns 26 to 55.
  WriteAt(25 + offset, 8, text);
  WriteAt(33, 10, " Press [Enter]..");
  mouse.Show();
  // The key that closes the box is taken whole (an extended key is two codes); keys typed
  // after it belong to the next screen.
  if (WaitKeyOrClick(true) == Input::Key && ReadKey() == 0 && KeyWaiting()) ReadKey();
  RestoreScreen(area);
}

void Toolkit::StatusBox(std::string_view text) {
  DrawBox(25, 7, 30, 3, colour::kYellow, colour::kBlue);
  mouse.Hide();
  SetColors(colour::kWhite, colour::kBlue);
  WriteAt(33, 8, text);
  mouse.Show();
}

void Toolkit::SetColors(int foreground, int background) {
  console.TextColor(foreground);
  console.TextBackground(background);
}

void Toolkit::WriteAt(int column, int row, std::string_view text) {
  console.GotoXY(column, row);
  console.Write(text);
}

void Toolkit::WriteInRow(std::string_view text) {
  // With the cursor in column 75 the room is 80 - 75 = 5: five characters go through the console
  // into columns 75 to 79, a sixth is stored in column 80 below, and the rest is dropped. The
  // cursor must not be past column 80, or the unsigned result would be huge.
  const size_t room = static_cast<size_t>(platform::kScreenColumns - console.CursorColumn());
  const size_t count = text.size() < room ? text.size() : room;
  console.Write(text.substr(0, count));
  // The last column is written without moving on, so the row never wraps or scrolls.
  if (count < text.size()) {
    platform.video.Char(platform::kScreenColumns, console.CursorRow()) =
        static_cast<uint8_t>(text[count]);
    platform.video.Attr(platform::kScreenColumns, console.CursorRow()) = console.TextAttr();
  }
}

void Toolkit::WriteBlanks(int count) {
  for (int i = 0; i < count; ++i) console.Write(' ');
}

void Toolkit::LineEnd() {
  console.Write(13);
  console.Write(10);
}

void Toolkit::Pause(int milliseconds) { platform.clock.Pause(milliseconds); }

bool Toolkit::KeyWaiting() { return platform.keyboard.KeyPressed(); }

uint8_t Toolkit::ReadKey() { return platform.keyboard.ReadKey(); }

Toolkit::Input Toolkit::WaitKeyOrClick(bool rightButtonToo) {
  for (;;) {
    if (KeyWaiting()) return Input::Key;
    // Asking also resets the button's count, so several presses made before this query are
    // reported as one click.
    if (mouse.Pressed(0)) return Input::LeftClick;
    if (rightButtonToo && mouse.Pressed(1)) return Input::RightClick;
    platform.idle.Step();
  }
}

Cell Toolkit::PointerCell() {
  const MouseState state = mouse.State();
  return CellOf(state.x, state.y);
}

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    // The range test leaves bytes of 128 and above as they are, whatever the locale.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

bool FileExists(std::string_view nameOrPattern) { return platform::FileExists(nameOrPattern); }
