#include "platform/signal_end_line.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <time.h>

#include <cstdio>
#include <string>

#include "platform/temp_folder.h"

namespace platform {
namespace {

// The line as the door writes every other line of the log, made here with the C library.
std::string Expected(int64_t epoch, int offsetSeconds, const std::string& head,
                     const std::string& name, int64_t lastedSeconds) {
  const time_t local = static_cast<time_t>(epoch + offsetSeconds);
  tm t{};
  ::gmtime_r(&local, &t);
  char text[64];
  const int offset = std::abs(offsetSeconds) / 60;
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d ", t.tm_year + 1900,
                t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                offsetSeconds < 0 ? '-' : '+', offset / 60, offset % 60);
  char length[32];
  std::snprintf(length, sizeof length, "%lldm%02llds", static_cast<long long>(lastedSeconds / 60),
                static_cast<long long>(lastedSeconds % 60));
  return text + head + "signal " + name + ", after " + length + "\n";
}

std::string Formatted(int sig, int64_t epoch, int64_t monotonicMs) {
  char line[1024];
  const size_t size = FormatSignalEndLine(sig, epoch, monotonicMs, line, sizeof line);
  return std::string(line, size);
}

// The handler's line has the form of the door's lines, over dates where a calendar goes wrong
// (leap days, year ends, before 1970, offsets either side of UTC that change the date).
TEST(SignalEndLineTest, TheLineHasTheTimeTheNodeTheCallerAndTheLength) {
  struct Case {
    const char* what;
    int64_t epoch;
    int offsetSeconds;
    int64_t startMs, nowMs;
  } cases[] = {
      {"a winter evening east of UTC", 1798995845, 3600, 5'000, 525'000},
      {"a leap day", 1709208000, 0, 0, 59'999},
      {"New Year's Eve west of UTC, a new year in UTC", 1798761600 + 1800, -5 * 3600, 0, 3'600'000},
      {"the end of 2099's February", 4107542399, 19800, 10, 10},
      {"before 1970", -86400 * 400 - 1, 34200, 0, 7'322'000},
      {"a clock that went back: no negative length", 1798995845, 0, 9'000, 1'000},
  };
  const std::string head = "node 3 Jane Caller: call end: ";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ArmSignalEndLine("/nowhere/TAVDOR.LOG", head, c.startMs, c.offsetSeconds);
    const int64_t lasted = c.nowMs > c.startMs ? (c.nowMs - c.startMs) / 1000 : 0;
    EXPECT_EQ(Formatted(SIGINT, c.epoch, c.nowMs),
              Expected(c.epoch, c.offsetSeconds, head, "SIGINT", lasted));
  }
  ArmSignalEndLine("", head, 0, 0);
  EXPECT_EQ(Formatted(SIGINT, 0, 0), "") << "taken back, nothing is armed";
}

// Each signal by the name the C library gives it; the real-time ones counted from SIGRTMIN.
TEST(SignalEndLineTest, SignalsGoByTheirNames) {
  char name[16];
  for (int sig = 1; sig < SIGRTMIN; ++sig) {
    // SIGPOLL's other name is the one kill -l and the man pages list first.
    const char* abbreviation = sig == SIGIO ? "IO" : ::sigabbrev_np(sig);
    if (abbreviation == nullptr) continue;
    EXPECT_EQ(std::string(SignalName(sig, name)), std::string("SIG") + abbreviation) << sig;
  }
  EXPECT_EQ(std::string(SignalName(SIGRTMIN, name)), "SIGRTMIN");
  for (int sig = SIGRTMIN + 1; sig <= SIGRTMAX; ++sig) {
    EXPECT_EQ(std::string(SignalName(sig, name)), "SIGRTMIN+" + std::to_string(sig - SIGRTMIN));
  }
}

// Written once to the armed file as one line, its time now; arming again arms a new line.
TEST(SignalEndLineTest, WrittenOnceToTheArmedFile) {
  TempFolder folder;
  const std::string log = folder / "TAVDOR.LOG";
  TempFolder::Write(log, "earlier line\n");
  timespec steady{};
  ::clock_gettime(CLOCK_MONOTONIC, &steady);
  const int64_t nowMs = steady.tv_sec * 1000LL + steady.tv_nsec / 1000000;
  ArmSignalEndLine(log, "node - Ann: call end: ", nowMs - 65'000, 0);
  const time_t before = ::time(nullptr);
  WriteSignalEndLine(SIGQUIT);
  WriteSignalEndLine(SIGQUIT);
  const time_t after = ::time(nullptr);
  const std::string text = TempFolder::Read(log);
  bool matched = false;
  for (time_t t = before; t <= after; ++t) {
    matched = matched ||
              text == "earlier line\n" + Expected(t, 0, "node - Ann: call end: ", "SIGQUIT", 65);
  }
  EXPECT_TRUE(matched) << text;

  ArmSignalEndLine(log, "node - Bo: call end: ", nowMs, 0);
  WriteSignalEndLine(SIGUSR1);
  EXPECT_NE(TempFolder::Read(log).find("node - Bo: call end: signal SIGUSR1, after 0m0"),
            std::string::npos);
  ArmSignalEndLine("", "", 0, 0);
}

}  // namespace
}  // namespace platform
