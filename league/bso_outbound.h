#pragma once
// Binkley-style outbound (BSO) names: a node's flow and busy files are named by its net and
// node in hex ("00010002.flo" for 1:1/2) in the main outbound for the default zone, in
// "<outbound>.<zone in 3 hex digits>" for another zone, and a point's in
// "<net><node>.pnt/0000<point>.flo". A flow file lists one file to send a line; "^" before a
// path asks the mailer to delete the file once sent; "~" marks a line already sent.
#include <string>
#include <string_view>
#include <vector>

#include "league/ftn_address.h"

namespace league {

// How soon the mailer sends: "f" normal (sent on the next call), "h" hold (until the node
// calls), as in .flo and .hlo.
enum class Flavour { kNormal, kHold };

struct BsoNodeFiles {
  std::string folder;  // with its trailing "/"
  std::string flow;    // full paths
  std::string busy;
};

// The files for node in an outbound whose main folder serves defaultZone. A trailing "/" on
// outbound is optional.
BsoNodeFiles NodeFiles(std::string_view outbound, uint16_t defaultZone, const FtnAddress& node,
                       Flavour flavour);

// A flow file's new text: every line kept as it stands but those whose path (after any
// "^", "#", "~", "!", "-" or "@" mark) starts with stalePrefix, then "^" newPath. Lines end in
// CR LF as BinkleyTerm's did; binkd reads both. stale receives the dropped paths whose lines
// were not yet sent (without "~"), for the caller to remove.
std::string FlowWithFile(std::string_view oldFlow, std::string_view stalePrefix,
                         std::string_view newPath, std::vector<std::string>* stale);

}  // namespace league
