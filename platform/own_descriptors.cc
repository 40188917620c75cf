/*
 * Keeps the process's set of descriptor numbers behind one mutex; a number stays in it until
 * forgotten, even once closed.
 */
#include "platform/own_descriptors.h"

#include <mutex>
#include <set>

namespace platform {
namespace {

struct Registry {
  std::mutex mutex;
  std::set<int> fds;
};

// Built on first use, so even a static initializer may call in.
Registry& Own() {
  static Registry registry;
  return registry;
}

}  // namespace

void NoteOwnDescriptor(int fd) {
  if (fd < 0) return;
  std::lock_guard lock(Own().mutex);
  Own().fds.insert(fd);
}

void ForgetOwnDescriptor(int fd) {
  std::lock_guard lock(Own().mutex);
  Own().fds.erase(fd);
}

bool IsOwnDescriptor(int fd) {
  std::lock_guard lock(Own().mutex);
  return Own().fds.count(fd) != 0;
}

}  // namespace platform
