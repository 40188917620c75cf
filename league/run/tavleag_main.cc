// TAVLEAG, the league program, installed beside the door and run in the door's folder:
//   TAVLEAG      one league run for this BBS's role (TAVLEAG.CFG says which)
//   TAVLEAG -K   prints a new key pair (keep the secret line in a file only you may read)
// Every problem and every refused file is one line on standard error, for cron's mail or the
// BBS's log.
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "league/league_config.h"
#include "league/run/league_cycle.h"
#include "league/signature.h"
#include "platform/text_file.h"

namespace {

void Log(std::string_view line) {
  std::fprintf(stderr, "TAVLEAG: %.*s\n", static_cast<int>(line.size()), line.data());
}

int PrintKeyPair() {
  const league::KeyPair pair = league::NewKeyPair();
  std::printf("PUBLIC_KEY=%s\nSECRET_KEY=%s\n", pair.publicKey.c_str(), pair.secretKey.c_str());
  return std::fflush(stdout) == 0 ? 0 : 1;
}

int RunCycle() {
  std::string text;
  if (!platform::ReadWholeFile(league::kLeagueConfigName, text)) {
    Log(std::string("no ") + league::kLeagueConfigName + " in this folder: no league to run");
    return 1;
  }
  const league::LeagueConfigReading reading = league::ParseLeagueConfig(text);
  if (!reading.config) {
    Log(std::string(league::kLeagueConfigName) + " " + reading.problem);
    return 1;
  }
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  return league::RunLeagueCycle(*reading.config, now, Log) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view option = argc > 1 ? argv[1] : "";
  if (argc == 1) return RunCycle();
  if (argc == 2 && (option == "-K" || option == "-k")) return PrintKeyPair();
  std::fprintf(stderr,
               "usage: TAVLEAG       one league run in the door's folder (TAVLEAG.CFG)\n"
               "       TAVLEAG -K    print a new key pair\n");
  return 2;
}
