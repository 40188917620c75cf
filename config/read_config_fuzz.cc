// Any bytes as "TAVDOR.CFG": both readers must survive them, setup's rewrite of what it loaded
// must load back to the same values (also with the file's unedited lines kept), and the game
// must read from that rewrite what setup holds.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "config/config.h"
#include "platform/text_file.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  platform::TextReader gameFile(bytes);
  Config gameConfig;
  DoorSettings door;
  ReadConfig(gameFile, gameConfig, door);
  Check(!gameConfig.ExemptName.empty());

  platform::TextReader setupFile(bytes);
  Config loaded;
  LoadConfig(setupFile, loaded);

  const std::string written = ConfigFileText(loaded);
  platform::TextReader again(written);
  Config reloaded;
  LoadConfig(again, reloaded);
  Check(reloaded == loaded);

  // Saved with the file's own lines kept, it still reads back as what setup holds.
  const ConfigSource source = SourceOf(bytes, loaded);
  platform::TextReader kept(ConfigFileText(loaded, &source));
  Config keptLoaded;
  LoadConfig(kept, keptLoaded);
  Check(keptLoaded == loaded);

  platform::TextReader gameAgain(written);
  Config seen;
  DoorSettings seenDoor;
  ReadConfig(gameAgain, seen, seenDoor);
  Check(!gameAgain.Failed());
  Check(seen.SysopName == loaded.SysopName && seen.BbsName == loaded.BbsName &&
        seen.BbsDirectory == loaded.BbsDirectory && seen.DropFileName == loaded.DropFileName &&
        seen.ComPort == loaded.ComPort && seen.DefaultBaud == loaded.DefaultBaud &&
        seen.TimeLimitLine == loaded.TimeLimitLine && seen.TimeUsedLine == loaded.TimeUsedLine &&
        seen.PagingStart == loaded.PagingStart && seen.UseRts == loaded.UseRts &&
        seen.UseCts == loaded.UseCts);
  return 0;
}
