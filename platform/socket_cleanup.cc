#include "platform/socket_cleanup.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace platform {
namespace {

// Read by a signal handler: the name is complete before registered is set.
volatile std::sig_atomic_t registered = 0;
int folder = -1;
char name[64];
// The same for the socket of a node that waits for an opponent.
volatile std::sig_atomic_t playRegistered = 0;
int playFolder = -1;
char playName[64];

}  // namespace

void RemoveSocketOnSignal(int folderFd, const std::string& socketName) {
  registered = 0;
  if (socketName.size() >= sizeof name) return;
  std::memcpy(name, socketName.c_str(), socketName.size() + 1);
  folder = folderFd;
  registered = 1;
}

void ForgetSocketOnSignal() { registered = 0; }

void RemovePlaySocketOnSignal(int folderFd, const std::string& socketName) {
  playRegistered = 0;
  if (socketName.size() >= sizeof playName) return;
  std::memcpy(playName, socketName.c_str(), socketName.size() + 1);
  playFolder = folderFd;
  playRegistered = 1;
}

void ForgetPlaySocketOnSignal() { playRegistered = 0; }

void RemoveSocketNow() {
  if (playRegistered != 0) {
    playRegistered = 0;
    ::unlinkat(playFolder, playName, 0);
  }
  if (registered == 0) return;
  registered = 0;
  ::unlinkat(folder, name, 0);
}

}  // namespace platform
