// Measures what a program waiting for a key costs on the real platform, through the probe
// program in a pseudo-terminal: the CPU it uses while idle, how often it wakes, and how soon
// a key's answer reaches the screen. Prints the figures; it is no test and asserts nothing.
//   idle_measure [seconds]
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e_harness.h"

namespace {

double NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

// User plus system time in clock ticks, from /proc/PID/stat.
long CpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string f;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> f; ++i) {
    if (i == 14) utime = std::atol(f.c_str());
    if (i == 15) stime = std::atol(f.c_str());
  }
  return utime + stime;
}

long VoluntarySwitches(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::atol(line.c_str() + 24);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 5;
  e2e::ProgramOptions options;
  options.path = PLATFORM_PROBE;
  e2e::PtyProgram probe(options);
  if (!probe.WaitForText("READY")) {
    std::fprintf(stderr, "the probe did not start\n");
    return 1;
  }
  probe.Pump(200);
  const long ticks0 = CpuTicks(probe.Pid());
  const long switches0 = VoluntarySwitches(probe.Pid());
  const double t0 = NowMs();
  probe.Pump(seconds * 1000);
  const double elapsed = (NowMs() - t0) / 1000.0;
  const double cpu = static_cast<double>(CpuTicks(probe.Pid()) - ticks0) / sysconf(_SC_CLK_TCK);
  const long switches = VoluntarySwitches(probe.Pid()) - switches0;
  std::printf("idle for %.1f s: CPU %.3f s (%.2f%% of one core), %.0f wake-ups a second\n", elapsed,
              cpu, 100.0 * cpu / elapsed, switches / elapsed);

  std::vector<double> answers;
  for (int i = 0; i < 50; ++i) {
    probe.Pump(30);  // the probe back in its idle wait
    const size_t mark = probe.Received().size();
    const double sent = NowMs();
    probe.Send(i % 2 == 0 ? "y" : "z");  // alternating, so that the shown row always changes
    if (!probe.WaitFor([&] { return probe.Received().size() > mark; }, 2000)) break;
    answers.push_back(NowMs() - sent);
  }
  if (answers.empty()) return 1;
  std::sort(answers.begin(), answers.end());
  std::printf("key to screen, %zu keys: median %.2f ms, 90th percentile %.2f ms, slowest %.2f ms\n",
              answers.size(), answers[answers.size() / 2], answers[answers.size() * 9 / 10],
              answers.back());
  probe.Send("q");
  probe.WaitForExit();
  return 0;
}
