#pragma once
// What the name a caller's telnet client gives its terminal (RFC 1091) says of the character
// set it shows. The PC's BBS terminals show code page 437 and need no asking; every other
// name (xterm, vt100, linux, screen, tmux and their kin, or one the door does not know) may
// be a UTF-8 terminal, and the terminal is asked.
#include <string_view>

enum class TypeCharset { kCp437, kAsk };

TypeCharset CharsetOfTerminalType(std::string_view type);
