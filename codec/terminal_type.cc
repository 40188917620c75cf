#include "codec/terminal_type.h"

#include <algorithm>
#include <string>

namespace {

// The names ANSI-BBS terminal programs give (SyncTERM, NetRunner, mTelnet, PC ANSI).
constexpr std::string_view kBbsTerminals[] = {"ansi-bbs", "syncterm", "netrunner", "pcansi",
                                              "ansi"};

}  // namespace

TypeCharset CharsetOfTerminalType(std::string_view type) {
  // Terminal type names are not case sensitive: many clients send them in capitals.
  std::string lower(type);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
  for (std::string_view name : kBbsTerminals) {
    if (lower == name) return TypeCharset::kCp437;
  }
  return TypeCharset::kAsk;
}
