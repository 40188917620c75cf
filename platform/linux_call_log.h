#pragma once
// The log of calls on Linux: the file is opened for each line with O_APPEND and closed again,
// and the line goes out in one write(). Lines of many nodes never mix (an append of one
// write is placed whole at the end of the file), and logrotate loses nothing: after a rename
// the next line creates the new file, after copytruncate it lands at the new end.
#include "platform/call_log.h"

namespace platform {

class LinuxCallLog : public CallLog {
 public:
  bool Append(std::string_view path, std::string_view line) override;
  std::string EndingSignal() override;
  void PrepareEndBySignal(std::string_view path, std::string_view head, int64_t msIntoCall,
                          int utcOffsetMinutes) override;
};

}  // namespace platform
