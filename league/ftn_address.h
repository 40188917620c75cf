#pragma once
// A FidoNet-technology address, zone:net/node[.point], as sysops write it and as the
// Binkley-style outbound spells it (hexadecimal folder and file names).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace league {

struct FtnAddress {
  uint16_t zone = 0;
  uint16_t net = 0;
  uint16_t node = 0;
  uint16_t point = 0;
  auto operator<=>(const FtnAddress&) const = default;
};

// "1:2/3" or "1:2/3.4": whole decimal numbers up to 65535, the zone at least 1; nothing else
// around them (a domain "@fidonet" is not part of what this reads).
std::optional<FtnAddress> ParseFtnAddress(std::string_view text);
// "1:2/3", with ".4" only for a point.
std::string FtnAddressText(const FtnAddress& address);
// A form for file names: "1-2-3-0".
std::string FtnAddressFileTag(const FtnAddress& address);

}  // namespace league
