/*
 * Reads FTN addresses and writes them in two forms. The parser works left to right: each helper
 * removes what it matched from the front of the text, and the first mismatch ends the whole
 * reading.
 */
#include "league/ftn_address.h"

namespace league {
namespace {

// Digits up to the next character in stops (or the end); false for none or a value beyond 16
// bits.
bool TakeNumber(std::string_view& text, uint16_t& value) {
  uint32_t n = 0;
  size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    n = n * 10 + static_cast<uint32_t>(text[i] - '0');
    // Checked at each digit, so n is at most 65535 before the next step and 655359 after it: 32
    // bits cannot overflow however long the text is.
    if (n > 0xFFFF) return false;
  }
  if (i == 0) return false;
  value = static_cast<uint16_t>(n);
  text.remove_prefix(i);
  return true;
}

bool TakeChar(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

}  // namespace

std::optional<FtnAddress> ParseFtnAddress(std::string_view text) {
  FtnAddress a;
  if (!TakeNumber(text, a.zone) || a.zone == 0 || !TakeChar(text, ':')) return std::nullopt;
  if (!TakeNumber(text, a.net) || !TakeChar(text, '/')) return std::nullopt;
  if (!TakeNumber(text, a.node)) return std::nullopt;
  // Without a dot the point stays 0; after a dot a number must follow, so "1:2/3." is refused.
  if (TakeChar(text, '.') && !TakeNumber(text, a.point)) return std::nullopt;
  if (!text.empty()) return std::nullopt;
  return a;
}

std::string FtnAddressText(const FtnAddress& a) {
  std::string text =
      std::to_string(a.zone) + ":" + std::to_string(a.net) + "/" + std::to_string(a.node);
  if (a.point != 0) text += "." + std::to_string(a.point);
  return text;
}

std::string FtnAddressFileTag(const FtnAddress& a) {
  return std::to_string(a.zone) + "-" + std::to_string(a.net) + "-" + std::to_string(a.node) + "-" +
         std::to_string(a.point);
}

}  // namespace league
