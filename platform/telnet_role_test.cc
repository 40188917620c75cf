/*
 * Checks the role choice as a table, one row for each kind of line a caller may arrive on.
 */
#include "platform/telnet_role.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct Case {
  const char* line;
  TelnetFacts facts;
  TelnetRole role;
};

TEST(TelnetRole, TheDoorNegotiatesOnlyWhereItIsTheServer) {
  // The inner braces give tcpSocket, handedOver and marked in that order, so reordering those
  // fields would silently change what the rows mean.
  const Case cases[] = {
      {"tcp socket on standard input (inetd, nofork)", {true, false, false}, TelnetRole::kServer},
      {"tcp socket from DOOR32.SYS", {true, true, false}, TelnetRole::kReceiver},
      {"tcp socket from DOOR32.SYS with -T", {true, true, true}, TelnetRole::kServer},
      {"socket pair (a relay)", {false, false, false}, TelnetRole::kNone},
      {"socket pair with -T", {false, false, true}, TelnetRole::kServer},
      {"socket pair from DOOR32.SYS", {false, true, false}, TelnetRole::kNone},
      {"terminal or serial device", {false, false, false}, TelnetRole::kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseTelnetRole(c.facts), c.role) << c.line;
  }
}

}  // namespace
}  // namespace platform
