#pragma once
// The bytes terminals send for arrow and function keys (VT, xterm, the Linux console, PC
// terminal programs in "doorway" form, Alt with a letter), each ending in a letter or digit
// that some prompt of the door takes as a choice.
#include <string>
#include <vector>

struct TerminalKey {
  const char* name;
  std::string bytes;
};

inline const std::vector<TerminalKey>& TerminalKeys() {
  using namespace std::string_literals;
  static const std::vector<TerminalKey> keys = {
      {"up", "\x1b[A"},
      {"down", "\x1b[B"},
      {"right", "\x1b[C"},
      {"left", "\x1b[D"},
      {"application-mode up", "\x1bOA"},
      {"F1", "\x1bOP"},
      {"F2", "\x1bOQ"},
      {"F3", "\x1bOR"},
      {"F4", "\x1bOS"},
      {"F5", "\x1b[15~"},
      {"F10", "\x1b[21~"},
      {"Linux console F2", "\x1b[[B"},
      {"home", "\x1b[H"},
      {"end", "\x1b[F"},
      {"page down", "\x1b[6~"},
      {"ctrl up", "\x1b[1;5A"},
      {"keypad Enter", "\x1bOM"},
      {"shift tab", "\x1b[Z"},
      {"alt y", "\x1by"},
      {"doorway page up", "\0I"s},
      {"doorway down", "\0P"s},
      {"doorway page down", "\0Q"s},
  };
  return keys;
}
