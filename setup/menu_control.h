#pragma once
// A vertical menu in a frame: chosen with the arrow keys, hot letters (the second character of
// an item) or the mouse, where a first click highlights an item and a second one chooses it.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "setup/toolkit.h"

inline constexpr int kMenuCapacity = 22;

struct MenuControl {
  int16_t Left = 1;
  int16_t Top = 1;
  int16_t Width = 0;  // length of the top and bottom lines between the corners
  int16_t Count = 0;
  std::array<std::string, kMenuCapacity> Items;
  uint8_t FrameColor = 0;
  uint8_t Selected = 1;  // 1 to Count; 0 after Escape
};

void MenuInit(MenuControl& menu, int left, int top, int width, int count,
              std::initializer_list<std::string_view> items, int frameColor);
void MenuDraw(Toolkit& toolkit, MenuControl& menu);
void MenuChoose(Toolkit& toolkit, MenuControl& menu);
