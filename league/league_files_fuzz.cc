// Any bytes as a score file and as a league table, as they stand and signed by the key the
// reader trusts (so that every line's reader is reached, not only the signature check): a
// reader never fails but by refusing, and whatever it takes writes back to a file that reads
// the same.
#include <cstdint>
#include <string>
#include <string_view>

#include "league/league_table.h"
#include "league/score_file.h"
#include "league/signature.h"
#include "league/signed_text.h"
#include "platform/fuzz_input.h"

namespace {

const league::KeyPair& TrustedKeys() {
  static const league::KeyPair keys = league::NewKeyPair();
  return keys;
}

std::optional<std::string> AnyKey(const league::FtnAddress&) { return TrustedKeys().publicKey; }

template <typename File, typename Read, typename Write>
void Check(const std::string& bytes, Read read, Write write) {
  const league::FileReading<File> reading = read(bytes, "Fuzz League", AnyKey);
  platform::FuzzCheck(reading.file.has_value() == (reading.refusal == league::Refusal::kNone));
  if (!reading.file) return;
  platform::FuzzCheck(bytes.size() <= league::kMaxLeagueFileSize);
  const auto again = write(*reading.file, TrustedKeys().secretKey);
  platform::FuzzCheck(again.has_value());
  const league::FileReading<File> reread = read(*again, "Fuzz League", AnyKey);
  platform::FuzzCheck(reread.file.has_value() && *reread.file == *reading.file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  if (mode & 2) bytes = league::SignedFile(bytes, TrustedKeys().secretKey).value();
  if (mode & 1) {
    Check<league::LeagueTable>(bytes, league::ReadLeagueTable, league::WriteLeagueTable);
    const auto parsed = league::ParseLeagueTable(bytes);
    platform::FuzzCheck(parsed.has_value() ||
                        !league::ReadLeagueTable(bytes, "Fuzz League", AnyKey).file);
  } else {
    Check<league::ScoreFile>(bytes, league::ReadScoreFile, league::WriteScoreFile);
  }
  return 0;
}
