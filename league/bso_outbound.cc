/*
 * Turns node addresses into outbound paths and old flow text into new, working on strings alone:
 * the disk is left to the caller. NodeFiles says where a node's flow and busy files belong, and
 * FlowWithFile builds the text for such a flow file together with the paths it dropped.
 */
#include "league/bso_outbound.h"

#include <cstdio>

namespace league {
namespace {

std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*x", digits, value);
  return text;
}

bool IsMark(char c) { return c == '^' || c == '#' || c == '~' || c == '!' || c == '-' || c == '@'; }

}  // namespace

BsoNodeFiles NodeFiles(std::string_view outbound, uint16_t defaultZone, const FtnAddress& node,
                       Flavour flavour) {
  std::string folder(outbound);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // The suffix joins the folder's own name, so the trailing slashes had to go first: "/o/" with
  // zone 2 must give "/o.002", not "/o/.002".
  if (node.zone != defaultZone) folder += "." + Hex(node.zone, 3);
  folder += "/";
  std::string base = Hex(node.net, 4) + Hex(node.node, 4);
  if (node.point != 0) {
    folder += base + ".pnt/";
    base = Hex(node.point, 8);
  }
  const char* flow = flavour == Flavour::kHold ? ".hlo" : ".flo";
  return {folder, folder + base + flow, folder + base + ".bsy"};
}

std::string FlowWithFile(std::string_view oldFlow, std::string_view stalePrefix,
                         std::string_view newPath, std::vector<std::string>* stale) {
  std::string out;
  while (!oldFlow.empty()) {
    const size_t end = oldFlow.find('\n');
    // With no LF left, end is npos and substr takes all the rest, so an unfinished last line still
    // counts.
    std::string_view line = oldFlow.substr(0, end);
    oldFlow = end == std::string_view::npos ? std::string_view() : oldFlow.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    std::string_view path = line;
    if (IsMark(path.front())) path.remove_prefix(1);
    if (path.starts_with(stalePrefix)) {
      if (line.front() != '~' && stale != nullptr) stale->emplace_back(path);
      continue;
    }
    out += std::string(line) + "\r\n";
  }
  out += "^" + std::string(newPath) + "\r\n";
  return out;
}

}  // namespace league
