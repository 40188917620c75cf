#pragma once
// The node's monitor socket is removed on every way out. The normal end and exit() remove it
// with the rest of the platform; a signal that ends the program at once (a crash, SIGINT or
// SIGQUIT sent from outside) removes it here, from its handler.
#include <string>

namespace platform {

// From now on a fatal signal removes the socket name in the folder open as folderFd.
void RemoveSocketOnSignal(int folderFd, const std::string& name);
// The socket is gone by other means: a signal leaves things as they are.
void ForgetSocketOnSignal();
// The same for the socket of a node that waits for an opponent to join.
void RemovePlaySocketOnSignal(int folderFd, const std::string& name);
void ForgetPlaySocketOnSignal();
// Removes the registered sockets; async-signal-safe.
void RemoveSocketNow();

}  // namespace platform
