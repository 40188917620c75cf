#pragma once
// The setup program's screen toolkit: the text screen saved and restored as whole copies of
// video memory, the background fill, framed boxes, the two kinds of message box, and the
// waits on the keyboard and the mouse that the menus and field editors share. Every drawing
// operation hides the pointer while it writes, so that the pointer's mark is never copied.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "setup/mouse.h"

// One saved text screen: the 4000 bytes of video memory.
using ScreenSave = std::array<uint8_t, platform::kVideoBytes>;

// PC text colours the setup screens use.
namespace colour {
inline constexpr int kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5,
                     kLightGrey = 7, kLightCyan = 11, kLightRed = 12, kYellow = 14, kWhite = 15;
}

// Character codes of the keys the setup screens read.
namespace key {
inline constexpr uint8_t kBackspace = 8, kEnter = 13, kEscape = 27, kSpace = 32;
}

class Toolkit {
 public:
  explicit Toolkit(platform::Platform& platform);
  Toolkit(const Toolkit&) = delete;
  Toolkit& operator=(const Toolkit&) = delete;

  platform::Platform& platform;
  platform::TextConsole& console;
  Mouse mouse;

  // Run once when the program starts: the screen is the one video memory of the platform, and
  // the mouse is detected.
  void Start();

  void SaveScreen(ScreenSave& area);
  void RestoreScreen(const ScreenSave& area);
  // Rows 1 and 25 full blocks in the edge attribute, rows 2 to 24 light shade in the middle
  // one, written straight into video memory; the cursor stays where it is.
  void FillBackground(uint8_t edge, uint8_t middle);
  // A frame of outer size width + 2 by height + 2; the colours stay current afterwards.
  void DrawBox(int left, int top, int width, int height, int frame, int background);
  // Shows the text until a key or a click, then gives back the screen exactly as it was and
  // leaves no key waiting.
  void MessageBox(int background, int offset, std::string_view text);
  // Shows the text and returns at once; what lies under it is not restored.
  void StatusBox(std::string_view text);

  // Console helpers shared by the screens.
  void SetColors(int foreground, int background);
  void WriteAt(int column, int row, std::string_view text);
  // Writes text from the cursor without going past the end of its row.
  void WriteInRow(std::string_view text);
  void WriteBlanks(int count);
  void LineEnd();
  void Pause(int milliseconds);

  bool KeyWaiting();
  uint8_t ReadKey();

  enum class Input { Key, LeftClick, RightClick };
  // Waits until a key is waiting or the left button (and, when asked, the right button) has
  // been pressed. A key takes precedence: a click stays counted while a key waits.
  Input WaitKeyOrClick(bool rightButtonToo);
  // The cell under the pointer now.
  Cell PointerCell();
};

// A copy with the letters a to z turned into A to Z.
std::string UpperCase(std::string_view text);
// True when a directory search for the name or pattern finds an entry of any kind; a folder
// followed by a separator and "*.*" tests that the folder exists.
bool FileExists(std::string_view nameOrPattern);
