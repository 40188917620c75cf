#include "setup/menu_control.h"

#include "platform/keyboard.h"

namespace {

constexpr uint8_t kTopLeft = 218, kHorizontal = 196, kTopRight = 191, kVertical = 179,
                  kBottomLeft = 192, kBottomRight = 217;

// The item's characters from the cursor: the hot letter white, the rest grey on black, or
// black on grey when the item is the highlighted one.
void WriteItem(Toolkit& toolkit, const std::string& item, bool selected) {
  for (size_t i = 0; i < item.size(); ++i) {
    const bool hot = i == 1;
    if (selected) {
      toolkit.SetColors(hot ? colour::kWhite : colour::kBlack, colour::kLightGrey);
    } else {
      toolkit.SetColors(hot ? colour::kWhite : colour::kLightGrey, colour::kBlack);
    }
    toolkit.console.Write(static_cast<uint8_t>(item[i]));
  }
}

void RedrawItem(Toolkit& toolkit, const MenuControl& menu, int item) {
  if (item < 1 || item > menu.Count) return;
  toolkit.mouse.Hide();
  toolkit.console.GotoXY(menu.Left + 1, menu.Top + item);
  WriteItem(toolkit, menu.Items[item - 1], item == menu.Selected);
  toolkit.mouse.Show();
}

void MoveHighlight(Toolkit& toolkit, MenuControl& menu, int item) {
  const int old = menu.Selected;
  menu.Selected = static_cast<uint8_t>(item);
  RedrawItem(toolkit, menu, old);
  RedrawItem(toolkit, menu, item);
}

// The item whose hot letter the key is, case-blind for lower-case keys; 0 when none.
int HotItem(const MenuControl& menu, uint8_t code) {
  const char ch = static_cast<char>(code);
  const char upper = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
  for (int j = 1; j <= menu.Count; ++j) {
    const std::string& item = menu.Items[j - 1];
    if (item.find(ch) == 1 || item.find(upper) == 1) return j;
  }
  return 0;
}

}  // namespace

void MenuInit(MenuControl& menu, int left, int top, int width, int count,
              std::initializer_list<std::string_view> items, int frameColor) {
  menu.Left = static_cast<int16_t>(left);
  menu.Top = static_cast<int16_t>(top);
  menu.Width = static_cast<int16_t>(width);
  if (count < 0) count = 0;
  if (count > kMenuCapacity) count = kMenuCapacity;
  menu.Count = static_cast<int16_t>(count);
  size_t i = 0;
  for (std::string_view item : items) {
    if (i == menu.Items.size()) break;
    menu.Items[i++] = std::string(item.substr(0, 255));
  }
  menu.FrameColor = static_cast<uint8_t>(frameColor);
  menu.Selected = 1;
}

void MenuDraw(Toolkit& toolkit, MenuControl& menu) {
  platform::TextConsole& console = toolkit.console;
  if (menu.Selected == 0) menu.Selected = 1;
  toolkit.SetColors(menu.FrameColor, colour::kBlack);
  toolkit.mouse.Hide();
  console.GotoXY(menu.Left, menu.Top);
  console.Write(kTopLeft);
  for (int i = 0; i < menu.Width; ++i) console.Write(kHorizontal);
  console.Write(kTopRight);
  toolkit.LineEnd();
  for (int j = 1; j <= menu.Count; ++j) {
    console.GotoXY(menu.Left, console.WhereY());
    toolkit.SetColors(menu.FrameColor, colour::kBlack);
    console.Write(kVertical);
    WriteItem(toolkit, menu.Items[j - 1], j == menu.Selected);
    toolkit.SetColors(menu.FrameColor, colour::kBlack);
    console.Write(kVertical);
    toolkit.LineEnd();
  }
  console.GotoXY(menu.Left, console.WhereY());
  console.Write(kBottomLeft);
  for (int i = 0; i < menu.Width; ++i) console.Write(kHorizontal);
  console.Write(kBottomRight);
  toolkit.LineEnd();
  toolkit.mouse.Show();
}

void MenuChoose(Toolkit& toolkit, MenuControl& menu) {
  // The highlight one item down (1) or up (-1); no wrap at either end.
  auto step = [&](int by) {
    const int to = menu.Selected + by;
    if (to >= 1 && to <= menu.Count) MoveHighlight(toolkit, menu, to);
  };
  for (;;) {
    if (toolkit.WaitKeyOrClick(false) == Toolkit::Input::Key) {
      uint8_t code = toolkit.ReadKey();
      if (code == 0) {
        // An extended key: the arrows move the highlight; any other is no key of the menu's,
        // even where its scan code is a letter (PgDn is "Q", F9 "C"), and is ignored.
        code = toolkit.ReadKey();
        if (code == platform::scan::kDown) step(1);
        if (code == platform::scan::kUp) step(-1);
        continue;
      }
      bool done = false;
      switch (code) {
        case key::kEnter:
        case 'X':
        case 'E':
        case 'e':
          done = true;
          break;
        case key::kEscape:
          menu.Selected = 0;
          done = true;
          break;
        case 'P':  // the letters of the arrows' scan codes move the highlight too
          step(1);
          break;
        case 'H':
          step(-1);
          break;
        default:
          break;
      }
      // Whatever the key was, a hot letter chooses its item.
      if (const int hot = HotItem(menu, code); hot != 0) {
        menu.Selected = static_cast<uint8_t>(hot);
        done = true;
      }
      if (done) return;
      continue;
    }
    const Cell cell = toolkit.PointerCell();
    if (cell.column > menu.Left && cell.column < menu.Left + menu.Width && cell.row > menu.Top &&
        cell.row <= menu.Top + menu.Count) {
      const int item = cell.row - menu.Top;
      if (item == menu.Selected) return;
      MoveHighlight(toolkit, menu, item);
    }
  }
}
