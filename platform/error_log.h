#pragma once
// One-line reports for the BBS's log: why the door ended at start-up, or a result it could not
// record. The real platform writes them to standard error unless standard error is the
// caller's line; a door that runs headless would otherwise end without a word anywhere.
// A reason the program ends at start-up also answers a sysop who typed the command at a
// console, so it goes to standard error whatever that is, except a socket that is the
// caller's line.
#include <string_view>

namespace platform {

class ErrorLog {
 public:
  virtual ~ErrorLog() = default;
  // One line, without its line end.
  virtual void Report(std::string_view line) = 0;
  // The one line that says why the program ends at start-up.
  virtual void ReportStartFailure(std::string_view line) { Report(line); }
};

// The log of a platform that keeps none.
inline ErrorLog& NoErrorLog() {
  static class : public ErrorLog {
    void Report(std::string_view) override {}
  } none;
  return none;
}

}  // namespace platform
