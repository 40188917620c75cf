/*
 * Picks the telnet role from three facts, the sysop's mark outranking the other two.
 */
#include "platform/telnet_role.h"

namespace platform {

TelnetRole ChooseTelnetRole(const TelnetFacts& facts) {
  if (facts.marked) return TelnetRole::kServer;
  if (!facts.tcpSocket) return TelnetRole::kNone;
  return facts.handedOver ? TelnetRole::kReceiver : TelnetRole::kServer;
}

}  // namespace platform
