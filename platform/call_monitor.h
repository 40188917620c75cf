#pragma once
// The sysop's console offered to a monitor while a remote call lasts: a sysop at another
// terminal (TAVDOR -W) sees the local screen and types as the local keyboard. The door says
// when the call has its line and, with every status line, who is on, the minutes left and what
// the caller is doing, which a monitor's listing of the nodes shows.
#include <functional>
#include <string>

#include "link/monitor_protocol.h"

namespace platform {

using CallActivity = monitor::Activity;

struct CallStatus {
  std::string name;
  int minutesLeft = 0;
  CallActivity activity = CallActivity::kMenu;
  int node = 0;  // the BBS's node number, 0 when none was given
};

class CallMonitor {
 public:
  virtual ~CallMonitor() = default;
  // The remote call has its line: from now on until the program ends a monitor may watch.
  virtual void Offer() = 0;
  // Why the console could not be offered, as a line for the log of calls ("cannot make the
  // sysop's monitor's folder PATH: reason"); empty when it was, or has not been tried.
  virtual std::string OfferProblem() const { return {}; }
  // Kept for a monitor's question; nothing is sent for it.
  virtual void Report(const CallStatus& status) = 0;
  // Called with true when a monitor attaches, false when it leaves; nullptr for no one.
  virtual void OnWatchChange(std::function<void(bool attached)> listener) { (void)listener; }
};

// The monitor point of a platform that offers none.
inline CallMonitor& NoCallMonitor() {
  static class : public CallMonitor {
    void Offer() override {}
    void Report(const CallStatus&) override {}
  } none;
  return none;
}

}  // namespace platform
