#pragma once
// The program's own terminals: its standard input, its standard output and its controlling
// terminal. When the caller's line is one of them, the caller is at that terminal and it is
// never the sysop's console. Terminals are compared by device, whatever name or descriptor
// each was opened under (/dev/tty, /dev/stdin, /dev/pts/N, a link).
#include <sys/types.h>

#include <optional>

#include "platform/line_choice.h"

namespace platform {

// The device of the terminal on fd, or nothing when fd is no terminal.
std::optional<dev_t> TerminalDevice(int fd);

// True when the line chosen (opened or not) is one of the program's own terminals.
bool LineOnOwnTerminal(const LineChoice& choice);

// True when the line chosen uses one of standard input, output and error (the same open file
// by device and inode, or the same device) and the controlling terminal is one of those three:
// a BBS that hands the caller over on them may have given the caller that terminal as well.
bool ConsoleAmongTheLinesStreams(const LineChoice& choice);

}  // namespace platform
