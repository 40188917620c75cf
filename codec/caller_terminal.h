#pragma once
// What a caller's telnet client has told the door of its terminal: its type (RFC 1091) and
// its window (RFC 1073). Lines that speak no telnet, and clients that tell nothing, leave it
// empty.
#include <string>

namespace platform {

struct CallerTerminal {
  // Nothing more is awaited: every option the door asked about has been answered, and what
  // an agreeing client promised to tell has come.
  bool settled = true;
  // As the client named it (printable ASCII, at most kTypeLength characters); empty when it
  // told none.
  std::string type;
  // 0 when not told.
  int columns = 0;
  int rows = 0;

  static constexpr size_t kTypeLength = 40;
  bool operator==(const CallerTerminal&) const = default;
};

}  // namespace platform
