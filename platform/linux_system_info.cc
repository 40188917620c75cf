/*
 * Reads its answers afresh on every call; an unreadable link gives an empty path, and a missing
 * MemAvailable entry gives 0 bytes.
 */
#include "platform/linux_system_info.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

long MemAvailableBytes() {
  std::ifstream in("/proc/meminfo");
  std::string key;
  long kb = 0;
  std::string unit;
  // Entries are read as key, number and unit: "MemAvailable: 2048 kB" returns 2097152.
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

std::string LinuxSystemInfo::ProgramPath() {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return std::string();
  return std::string(path, static_cast<size_t>(n));
}

long LinuxSystemInfo::FreeMemoryBytes() {
  long free = MemAvailableBytes();
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    const long room = static_cast<long>(limit.rlim_cur) - AddressSpaceUsedBytes();
    // A limit of 1000000 with 1200000 in use leaves -200000, which is reported as 0.
    if (room < free) free = room < 0 ? 0 : room;
  }
  return free;
}

}  // namespace platform
