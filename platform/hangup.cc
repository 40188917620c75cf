#include "platform/hangup.h"

#include <csignal>

namespace platform {
namespace {
volatile std::sig_atomic_t hangup = 0;
}

bool HangupSignalled() { return hangup != 0; }
void SignalHangup() { hangup = 1; }
void ClearHangupForTest() { hangup = 0; }

}  // namespace platform
