/*
 * Answers from /proc where the running executable lies and how much memory it can still get.
 * FreeMemoryBytes serves a remembered figure and has ReadFreeMemory work out a new one once that
 * is too old. Failures raise no error: an unreadable source gives an empty path or zero bytes.
 */
#include "platform/linux_system_info.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

int64_t MonotonicMs() {
  timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

long MemAvailableBytes(const std::string& path) {
  std::ifstream in(path);
  std::string key;
  long kb = 0;
  std::string unit;
  // Reads name, number and unit as a triple, so a line without a unit ahead of the wanted one
  // would put the triples out of step.
  while (in >> key >> kb >> unit) {
    if (key == "MemAvailable:") return kb * 1024;
  }
  return 0;
}

long AddressSpaceUsedBytes() {
  std::ifstream in("/proc/self/statm");
  long pages = 0;
  in >> pages;
  return pages * ::sysconf(_SC_PAGESIZE);
}

}  // namespace

LinuxSystemInfo::LinuxSystemInfo(std::string meminfoPath, std::function<int64_t()> steadyMs)
    : meminfoPath_(std::move(meminfoPath)),
      steadyMs_(steadyMs ? std::move(steadyMs) : std::function<int64_t()>(MonotonicMs)) {}

std::string LinuxSystemInfo::ProgramPath() {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return std::string();
  return std::string(path, static_cast<size_t>(n));
}

long LinuxSystemInfo::FreeMemoryBytes() {
  const int64_t now = steadyMs_();
  // A read at 5000 ms serves calls up to 64999; the one at 65000 reads again.
  if (!known_ || now - readAtMs_ >= kFreeMemoryEveryMs) {
    freeBytes_ = ReadFreeMemory();
    readAtMs_ = now;
    known_ = true;
  }
  return freeBytes_;
}

long LinuxSystemInfo::ReadFreeMemory() const {
  long free = MemAvailableBytes(meminfoPath_);
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    const long room = static_cast<long>(limit.rlim_cur) - AddressSpaceUsedBytes();
    // Usage can already exceed a limit lowered later, hence the floor at zero.
    if (room < free) free = room < 0 ? 0 : room;
  }
  return free;
}

}  // namespace platform
