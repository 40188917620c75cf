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

}  // namespace

void RemoveSocketOnSignal(int folderFd, const std::string& socketName) {
  registered = 0;
  if (socketName.size() >= sizeof name) return;
  std::memcpy(name, socketName.c_str(), socketName.size() + 1);
  folder = folderFd;
  registered = 1;
}

void ForgetSocketOnSignal() { registered = 0; }

void RemoveSocketNow() {
  if (registered == 0) return;
  registered = 0;
  ::unlinkat(folder, name, 0);
}

}  // namespace platform
