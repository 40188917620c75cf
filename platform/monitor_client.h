#pragma once
// TAVDOR -W: the sysop's monitor. Lists the running nodes of the door folder it is started in
// (the caller's name, the minutes left, what the caller is doing) and asks which to watch, or
// attaches at once to the node of the number given. Attached, the sysop's terminal shows the
// node's local screen live and its keys are the node's local keyboard; Ctrl-] (kDetachKey)
// leaves the node running as it was. The terminal is in raw mode while attached and restored
// on every way out. Returns the exit code: 0 after a detach or the end of the watched call, 1
// when there is nothing to watch or the node cannot be watched.
namespace platform {

inline constexpr char kDetachKey = 0x1D;  // Ctrl-]

// node: the number in the listing, or 0 to choose from it.
int RunMonitor(int node);

}  // namespace platform
