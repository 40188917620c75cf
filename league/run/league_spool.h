#pragma once
// The league program's file handling on the spool folders: the league files an inbound holds,
// moving a refused one to the inbound's "bad" folder, and queueing a file for a node in the
// Binkley-style outbound under the node's busy flag.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "league/bso_outbound.h"
#include "league/league_intake.h"

namespace league {

using LogLine = std::function<void(std::string_view)>;

inline constexpr std::string_view kScoreFileExtension = ".tvs";
inline constexpr std::string_view kTableFileExtension = ".tvt";

// The plain files in the inbound whose names end in extension (in any case); their bytes are
// read only when they are within the size limit.
std::vector<ArrivedFile> ArrivedLeagueFiles(const std::string& inbound, std::string_view extension);

// Moves the file into "<inbound>/bad/" (created when missing), under a new name when one of
// that name is there already; logs the file, the reason and where it went.
void RefuseArrival(const std::string& inbound, const std::string& name, Refusal refusal,
                   const LogLine& log);

// Writes content whole as "<node's outbound folder>/<fileName>", lists it in the node's flow
// file with "^" (sent, then deleted) and takes off the flow file the older files whose names
// start with stalePrefix (deleting them), all under the node's busy flag. False, with a log
// line, when the flag is held by another program (binkd in a session with that node) or a file
// cannot be written; nothing is then changed and the next run tries again.
bool QueueForNode(const BsoNodeFiles& node, const std::string& fileName,
                  std::string_view stalePrefix, std::string_view content, const LogLine& log);

}  // namespace league
