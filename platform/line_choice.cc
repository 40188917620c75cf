/*
 * Decides from the given facts alone, opening and probing nothing itself; the first rule that
 * matches settles the choice.
 */
#include "platform/line_choice.h"

namespace platform {

LineChoice ChooseLine(int comPort, const LineFacts& facts) {
  LineChoice choice;
  if (facts.handle.has_value()) {
    if (facts.handleUsable && *facts.handle > 0) {
      choice.kind = LineChoice::Kind::kHandle;
      choice.fd = *facts.handle;
    } else {
      // Handle 0 ends up here even when usable, because the test above asks for more than 0; fd
      // stays -1.
      choice.kind = LineChoice::Kind::kStandardIo;
    }
    return choice;
  }
  const bool ownPort = comPort >= 1 && comPort <= 4;
  if (ownPort && facts.link == LineFacts::Link::kStandardInput) {
    choice.kind = LineChoice::Kind::kStandardIo;
  } else if (ownPort && facts.link == LineFacts::Link::kDevice) {
    choice.kind = LineChoice::Kind::kDevice;
    choice.path = facts.linkPath;
  } else if (facts.standardInput != StandardInputKind::kOther || facts.standardOutputTerminal) {
    choice.kind = LineChoice::Kind::kStandardIo;
  } else if (ownPort && !facts.anyStandardTerminalOrSocket) {
    choice.kind = LineChoice::Kind::kDevice;
    // COM ports count from 1 and these devices from 0: COM3 gives /dev/ttyS2.
    choice.path = "/dev/ttyS" + std::to_string(comPort - 1);
  }
  return choice;
}

}  // namespace platform
