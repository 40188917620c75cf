#pragma once
// Sorting the league files found in an inbound: each is refused (with its reason) or read;
// of the files read from one sender only the newest is taken and the older ones are
// superseded (an honest sender's queue that piled up while the link was down), and a file not
// newer than the last one taken from that sender is a replay.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "league/file_refusal.h"
#include "league/ftn_address.h"
#include "league/score_file.h"

namespace league {

struct ArrivedFile {
  std::string name;
  uint64_t size = 0;
  std::string bytes;  // read only when size is within the limit
};

template <typename File>
struct Intake {
  std::vector<std::pair<std::string, File>> taken;  // the file's name and what it holds
  std::vector<std::pair<std::string, Refusal>> refused;
  std::vector<std::string> superseded;
};

// Whether a file's name holds a control character (below 32 or 127).
bool NameHasControlCharacters(std::string_view name);

// The last sequence taken from a sender, nullopt for none yet.
using LastSequence = std::function<std::optional<uint64_t>(const FtnAddress&)>;

template <typename File, typename Reader>
Intake<File> SortArrivals(const std::vector<ArrivedFile>& arrived, Reader read,
                          const LastSequence& last) {
  Intake<File> intake;
  std::map<FtnAddress, std::pair<std::string, File>> newest;
  for (const ArrivedFile& a : arrived) {
    Refusal refusal = Refusal::kNone;
    if (NameHasControlCharacters(a.name)) {
      refusal = Refusal::kBadFileName;
    } else if (a.size > kMaxLeagueFileSize || a.bytes.size() > kMaxLeagueFileSize) {
      refusal = Refusal::kTooLarge;
    }
    std::optional<File> file;
    if (refusal == Refusal::kNone) {
      FileReading<File> reading = read(a.bytes);
      refusal = reading.refusal;
      file = std::move(reading.file);
    }
    if (file) {
      const auto lastTaken = last(file->from);
      if (lastTaken && file->sequence <= *lastTaken) refusal = Refusal::kReplay;
    }
    if (refusal != Refusal::kNone) {
      intake.refused.emplace_back(a.name, refusal);
      continue;
    }
    auto it = newest.find(file->from);
    if (it == newest.end()) {
      newest.emplace(file->from, std::make_pair(a.name, std::move(*file)));
    } else if (file->sequence > it->second.second.sequence) {
      intake.superseded.push_back(it->second.first);
      it->second = {a.name, std::move(*file)};
    } else {
      intake.superseded.push_back(a.name);
    }
  }
  for (auto& [from, named] : newest) intake.taken.push_back(std::move(named));
  return intake;
}

}  // namespace league
