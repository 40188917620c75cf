/*
 * Checks the path naming and the flow file rewriting on plain strings, so no folder is needed. The
 * first test walks a table of addresses through NodeFiles with 1 as the default zone; the second
 * feeds FlowWithFile a mixed flow file and compares both the new text and the stale list.
 */
#include "league/bso_outbound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace league {
namespace {

TEST(BsoOutbound, NodesFilesAreNamedByNetAndNodeInHexPerZoneAndPoint) {
  struct Case {
    std::string outbound;
    FtnAddress node;
    Flavour flavour;
    std::string flow, busy;
  };
  // The rows cover a trailing slash, the largest node (65535 is ffff), zones above and beyond one
  // hex digit (300 is 12c) and a point, whose folder carries the node's name.
  const std::vector<Case> cases = {
      {"/o", {1, 1, 2, 0}, Flavour::kNormal, "/o/00010002.flo", "/o/00010002.bsy"},
      {"/o/", {1, 1, 1, 0}, Flavour::kHold, "/o/00010001.hlo", "/o/00010001.bsy"},
      {"/o", {1, 5020, 65535, 0}, Flavour::kNormal, "/o/139cffff.flo", "/o/139cffff.bsy"},
      {"/o", {2, 5020, 999, 0}, Flavour::kNormal, "/o.002/139c03e7.flo", "/o.002/139c03e7.bsy"},
      {"/o", {300, 1, 1, 0}, Flavour::kHold, "/o.12c/00010001.hlo", "/o.12c/00010001.bsy"},
      {"/o",
       {1, 1, 2, 10},
       Flavour::kNormal,
       "/o/00010002.pnt/0000000a.flo",
       "/o/00010002.pnt/0000000a.bsy"},
  };
  for (const Case& c : cases) {
    const BsoNodeFiles files = NodeFiles(c.outbound, 1, c.node, c.flavour);
    EXPECT_EQ(files.flow, c.flow);
    EXPECT_EQ(files.busy, c.busy);
    EXPECT_EQ(files.folder, c.flow.substr(0, c.flow.rfind('/') + 1));
  }
}

TEST(BsoOutbound, AFlowFileKeepsOtherLinesAndSwapsTheOldLeagueFileForTheNew) {
  // One line ends in a bare LF and one is blank: the first comes out with CR LF, the second
  // vanishes.
  const std::string old =
      "^/o/mail.pkt\r\n#/o/echo.su0\r\n^/o/tav-1-1-2-0-100.tvs\r\n~/o/tav-1-1-2-0-90.tvs\n"
      "/files/x.zip\n\r\n/o/tav-1-1-2-0-95.tvs\r\n^/o/tav-1-1-3-0-7.tvs\r\n";
  std::vector<std::string> stale;
  const std::string flow = FlowWithFile(old, "/o/tav-1-1-2-0-", "/o/tav-1-1-2-0-200.tvs", &stale);
  EXPECT_EQ(flow,
            "^/o/mail.pkt\r\n#/o/echo.su0\r\n/files/x.zip\r\n^/o/tav-1-1-3-0-7.tvs\r\n"
            "^/o/tav-1-1-2-0-200.tvs\r\n");
  // A line marked sent ("~") is no file left to remove.
  EXPECT_EQ(stale, (std::vector<std::string>{"/o/tav-1-1-2-0-100.tvs", "/o/tav-1-1-2-0-95.tvs"}));
  EXPECT_EQ(FlowWithFile("", "/o/tav-", "/o/tav-1.tvs", nullptr), "^/o/tav-1.tvs\r\n");
}

}  // namespace
}  // namespace league
