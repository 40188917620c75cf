// The door's lines in the log of calls.
#include <cstdio>
#include <cstdlib>

#include "door/door.h"

namespace {

// 2027-01-03T14:05:09+01:00
std::string Iso8601(const platform::DateTime& t) {
  const int offset = std::abs(t.utcOffsetMinutes);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", t.year, t.month,
                t.day, t.hour, t.minute, t.second, t.utcOffsetMinutes < 0 ? '-' : '+', offset / 60,
                offset % 60);
  return text;
}

// Nothing from a drop file or the caller can break a line of the log or act on the terminal
// that shows it.
std::string OneLine(std::string_view text) {
  std::string line;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    line.push_back(byte < 0x20 || byte == 0x7F ? '?' : c);
  }
  return line;
}

}  // namespace

// "node 3 Jane Caller: ", what follows the time in every line.
std::string Door::LogLineHead() {
  const std::string node = NodeNumber > 0 ? std::to_string(NodeNumber) : "-";
  std::string caller = UserName;
  while (!caller.empty() && caller.back() == ' ') caller.pop_back();
  return "node " + node + " " + (caller.empty() ? "-" : OneLine(caller)) + ": ";
}

void Door::LogEvent(std::string_view event) {
  if (LogPath.empty()) return;
  const platform::DateTime now = platform_.clock.Now();
  const std::string line = Iso8601(now) + " " + LogLineHead() + OneLine(event);
  // The line a signal would leave keeps the local time's offset of now (summer time).
  if (endBySignalReady_) ArmEndBySignal(now.utcOffsetMinutes);
  if (platform_.callLog.Append(LogPath, line) || logFailed_) return;
  logFailed_ = true;
  platform_.errors.Report("TAVDOR: the log of calls " + LogPath + " cannot be written");
}

void Door::ArmEndBySignal(int utcOffsetMinutes) {
  endBySignalReady_ = !LogPath.empty();
  if (!endBySignalReady_) return;
  platform_.callLog.PrepareEndBySignal(LogPath, LogLineHead() + "call end: ",
                                       platform_.clock.SteadyMs() - callStartMs_, utcOffsetMinutes);
}

void Door::LogCallStart(std::string_view line) {
  LogEvent("call start, " + std::string(line));
  ArmEndBySignal(platform_.clock.Now().utcOffsetMinutes);
}

void Door::LogCallEnd() {
  if (endBySignalReady_) platform_.callLog.PrepareEndBySignal("", "", 0, 0);
  endBySignalReady_ = false;
  LogEvent("call end: " + EndReason + ", after " + CallLength());
}

std::string Door::LineGoneReason() {
  const std::string sig = platform_.callLog.EndingSignal();
  return sig.empty() ? "hang-up" : "signal " + sig;
}

void Door::LogUnwritable(const std::string& problem) {
  if (unwritable_.insert(problem).second) LogEvent(problem);
}

void Door::NoteEnd(std::string_view reason) {
  if (EndReason.empty()) EndReason = reason;
}

std::string Door::CallLength() {
  const int64_t seconds = (platform_.clock.SteadyMs() - callStartMs_) / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%lldm%02llds", static_cast<long long>(seconds / 60),
                static_cast<long long>(seconds % 60));
  return text;
}
