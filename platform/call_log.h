#pragma once
// The log of calls: whole lines appended to a file the sysop names (TAVDOR.LOG by default).
// Many nodes append to one file at once, and logrotate may rename or truncate it at any
// moment, so each line is one append of its own to the file as it is named now.
#include <string_view>

namespace platform {

class CallLog {
 public:
  virtual ~CallLog() = default;
  // Appends the line (without its line end) to the file at path, creating it when missing.
  // False when it could not be written; the caller's call goes on either way.
  virtual bool Append(std::string_view path, std::string_view line) = 0;
};

// The log of a platform that keeps none.
inline CallLog& NoCallLog() {
  static class : public CallLog {
    bool Append(std::string_view, std::string_view) override { return true; }
  } none;
  return none;
}

}  // namespace platform
