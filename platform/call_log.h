#pragma once
// The log of calls: whole lines appended to a file the sysop names (TAVDOR.LOG by default).
// Many nodes append to one file at once, and logrotate may rename or truncate it at any
// moment, so each line is one append of its own to the file as it is named now.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class CallLog {
 public:
  virtual ~CallLog() = default;
  // Appends the line (without its line end) to the file at path, creating it when missing.
  // False when it could not be written; the caller's call goes on either way.
  virtual bool Append(std::string_view path, std::string_view line) = 0;

  // The name of the signal that ended the call ("SIGTERM") when one other than the BBS's
  // SIGHUP did, first; empty after a hang-up, a lost carrier, or while the call goes on.
  virtual std::string EndingSignal() { return {}; }
  // Makes ready the last line a signal that ends the program at once (SIGINT, SIGQUIT, ...)
  // leaves in the log at path: the time, then head (up to the reason), then "signal SIGINT,
  // after 1m05s". msIntoCall: how long the call has lasted now; the local time's offset from
  // UTC. An empty path takes the line back.
  virtual void PrepareEndBySignal(std::string_view path, std::string_view head, int64_t msIntoCall,
                                  int utcOffsetMinutes) {
    (void)path, (void)head, (void)msIntoCall, (void)utcOffsetMinutes;
  }
};

// The log of a platform that keeps none.
inline CallLog& NoCallLog() {
  static class : public CallLog {
    bool Append(std::string_view, std::string_view) override { return true; }
  } none;
  return none;
}

}  // namespace platform
