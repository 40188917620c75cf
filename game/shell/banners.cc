// The banners are kept here as they look, and turned into the PC character set once.
#include "game/shell/banners.h"

#include <string_view>

#include "codec/cp437.h"

namespace {

// UTF-8 text of characters that all exist in the PC character set, as its bytes.
std::string ToCp437(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t ch = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int k = 1; k < length && i + k < utf8.size(); ++k) {
      ch = (ch << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    i += length;
    const int byte = platform::UnicodeToCp437(ch);
    out.push_back(static_cast<char>(byte < 0 ? '?' : byte));
  }
  return out;
}

}  // namespace

const std::array<std::string, 3>& BackgammonBanner() {
  static const std::array<std::string, 3> banner = {
      ToCp437("╥─┐  ╓──┐ ╓──┐ ╥ ┌  ╓──┐ ╓──┐ ╓─╥─┐ ╓─╥─┐ ╓──┐ ╓──┐"),
      ToCp437("╟─┴┐ ╟──┤ ║    ╟─┴┐ ║ ─┐ ╟──┤ ║ ║ │ ║ ║ │ ║  │ ║  │"),
      ToCp437("╨──┘ ╨  ┴ ╙──┘ ╨  ┴ ╙──┘ ╨  ┴ ╨ ╨ ┴ ╨ ╨ ┴ ╙──┘ ╨  ┴"),
  };
  return banner;
}

const std::array<std::string, 3>& AceyDeuceyBanner() {
  static const std::array<std::string, 3> banner = {
      ToCp437("╓──┐ ╓──┐ ╥──┐ ╥  ┬     ╥──┐ ╥──┐ ╥  ┬ ╓──┐ ╥──┐ ╥  ┬"),
      ToCp437("╟──┤ ║    ╟─   ╙──┤ ─── ║  │ ╟─   ║  │ ║    ╟─   ╙──┤"),
      ToCp437("╨  ┴ ╙──┘ ╨──┘ ╙──┘     ╨──┘ ╨──┘ ╙──┘ ╙──┘ ╨──┘ ╙──┘"),
  };
  return banner;
}
