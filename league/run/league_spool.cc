/*
 * Takes league files out of an inbound folder, sets refused ones aside and queues new ones for a
 * node. Arrivals are listed with their bytes for the caller to judge, and what it refuses comes
 * back by name to be moved to "bad". Queueing holds the node's busy flag while it writes the file,
 * then the flow file that lists it, and then deletes what the new file replaces. Failures are told
 * through the caller's log.
 */
#include "league/run/league_spool.h"

#include <cerrno>
#include <cstring>

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/spool_folder.h"
#include "platform/text_file.h"

namespace league {
namespace {

// Only the text is folded to lower case, so the suffix must be given in lower case: "A.TVS" ends
// in ".tvs", but not in ".TVS".
bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  const std::string_view tail = text.substr(text.size() - suffix.size());
  for (size_t i = 0; i < suffix.size(); ++i) {
    char c = tail[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

std::string Slashed(std::string folder) {
  // An empty folder stays empty; a slash added to it would turn a relative path into one from the
  // root.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// A control character in a name would be a command to the terminal showing the log.
std::string Shown(std::string_view name) {
  std::string out;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    out += (u < 32 || u == 127) ? '?' : c;
  }
  return out;
}

}  // namespace

std::vector<ArrivedFile> ArrivedLeagueFiles(const std::string& inbound,
                                            std::string_view extension) {
  std::vector<ArrivedFile> files;
  for (const platform::SpoolEntry& e : platform::ListSpoolFolder(inbound)) {
    if (!e.regular || !EndsWithNoCase(e.name, extension)) continue;
    ArrivedFile a{e.name, e.size, {}};
    // A file over the limit is not read but still listed, with its size and no bytes, so the
    // caller can refuse it instead of never seeing it.
    if (a.size <= kMaxLeagueFileSize &&
        !platform::ReadWholeFile(Slashed(inbound) + e.name, a.bytes)) {
      continue;  // gone since the listing (or unreadable): nothing to take this time
    }
    files.push_back(std::move(a));
  }
  return files;
}

void RefuseArrival(const std::string& inbound, const std::string& name, Refusal refusal,
                   const LogLine& log) {
  const std::string bad = Slashed(inbound) + "bad/";
  platform::EnsureFolder(bad);
  // Control characters stay out of the new name as well.
  std::string safe = Shown(name);
  std::string target = bad + safe;
  for (int n = 1; platform::FileExists(target) && n < 1000; ++n) {
    target = bad + safe + "." + std::to_string(n);
  }
  std::string where = "moved to " + target;
  // The source needs the name as it is on disk, control characters included; only the target and
  // the log use the cleaned one.
  if (!platform::MoveSpoolFile(Slashed(inbound) + name, target)) {
    where = std::string("left in place: cannot move it to ") + bad + ": " + std::strerror(errno);
  }
  log("refused " + Slashed(inbound) + Shown(name) + ": " + std::string(RefusalText(refusal)) +
      "; " + where);
}

bool QueueForNode(const BsoNodeFiles& node, const std::string& fileName,
                  std::string_view stalePrefix, std::string_view content, const LogLine& log) {
  if (!platform::EnsureFolder(node.folder)) {
    log("cannot create the outbound folder " + node.folder + ": " + std::strerror(errno));
    return false;
  }
  // Once the flag is taken there must be no early return: every path below has to reach
  // DropBusyFlag, or the node stays locked.
  if (!platform::TakeBusyFlag(node.busy)) {
    log(node.busy + " is held (the mailer is busy with that node): queued on the next run");
    return false;
  }
  const std::string path = node.folder + fileName;
  // The file is written before the flow file names it, so the mailer is not pointed at a file that
  // is missing or half written.
  bool ok = platform::ReplaceFile(path, path + ".tmp", content);
  if (!ok) log("cannot write " + path + ": " + std::strerror(errno));
  if (ok) {
    std::string flow;
    // No flow file simply means an empty one. One that exists but cannot be read stops the work,
    // since rewriting it would lose other programs' entries.
    if (platform::FileExists(node.flow) && !platform::ReadWholeFile(node.flow, flow)) {
      log("cannot read " + node.flow + ": " + std::strerror(errno));
      ok = false;
    }
    std::vector<std::string> stale;
    const std::string prefix = node.folder + std::string(stalePrefix);
    if (ok && !platform::ReplaceFile(node.flow, node.flow + ".tmp",
                                     FlowWithFile(flow, prefix, path, &stale))) {
      log("cannot write " + node.flow + ": " + std::strerror(errno));
      ok = false;
    }
    if (ok) {
      for (const std::string& old : stale) {
        // Older files go only after the flow file has stopped listing them. When the same name is
        // queued again it can be among the stale ones, and deleting it would remove the content
        // just written.
        if (old != path) platform::RemoveSpoolFile(old);
      }
    } else {
      platform::RemoveSpoolFile(path);
    }
    platform::RemoveSpoolFile(path + ".tmp");
    platform::RemoveSpoolFile(node.flow + ".tmp");
  }
  platform::DropBusyFlag(node.busy);
  return ok;
}

}  // namespace league
