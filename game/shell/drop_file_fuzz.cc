// Any bytes as the BBS's drop file, under any of the layouts' names and any line numbers, named
// by the configuration or by the command line: the reader never fails on a file that is there,
// the caller's name is at most 24 characters without doubled blanks, only a "COM0" or
// DOOR32.SYS's comm type 0 makes the run local, only DOOR32.SYS binds a descriptor (one, on a
// port that exists), the time items change only when their lines are read, and the status
// line then shows the name on row 25.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "comm/ansi_screen.h"
#include "comm/serial_port.h"
#include "door/door.h"
#include "game/shell/drop_file.h"
#include "platform/fake_platform.h"
#include "platform/fuzz_folder.h"
#include "platform/fuzz_input.h"

namespace {

using platform::FuzzCheck;

// The names as configured and as on disk; the layouts' own and a few that are not.
struct Layout {
  const char* configured;
  const char* onDisk;
};
constexpr Layout kLayouts[] = {
    {"DORINFO1.DEF", "DORINFO1.DEF"}, {"Dorinfo1.DEF", "dorinfo1.def"},
    {"CHAIN.TXT", "CHAIN.TXT"},       {"chain.txt", "Chain.Txt"},
    {"DOOR.SYS", "DOOR.SYS"},         {"DOOR32.SYS", "door32.sys"},
    {"door32.sys", "DOOR32.SYS"},     {"NODE1\\DOOR32.SYS", "NODE1/DOOR32.SYS"},
    {"CALLINFO.BBS", "CALLINFO.BBS"}, {"DOOR32.TXT", "DOOR32.TXT"},
};

// Whether a line holds "COM0" in its first 255 characters, before the Ctrl-Z that ends the
// file: the local-logon scan must see it.
bool Com0InALine(std::string_view content) {
  content = content.substr(0, content.find('\x1a'));
  size_t start = 0;
  while (start <= content.size()) {
    const size_t end = std::min(content.find_first_of("\r\n", start), content.size());
    if (content.substr(start, std::min<size_t>(end - start, 255)).find("COM0") !=
        std::string_view::npos) {
      return true;
    }
    start = end + 1;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::FuzzInput in(data, size);
  // The layout, and how the file is named: by lines 6 and 7, or by the command line's -D with
  // the folder or the file itself.
  const uint8_t choice = in.Byte();
  const Layout& layout = kLayouts[choice % std::size(kLayouts)];
  const int named = choice / std::size(kLayouts) % 3;
  Config config;
  config.DropFileName = layout.configured;
  config.FirstNameLine = static_cast<int8_t>(in.Byte());
  config.LastNameLine = static_cast<int8_t>(in.Byte());
  config.BaudLine = static_cast<int8_t>(in.Byte());
  config.TimeLimitLine = static_cast<int8_t>(in.Byte());
  config.TimeUsedLine = static_cast<int8_t>(in.Byte());
  config.ComPort = static_cast<int8_t>(in.Byte());
  std::filesystem::create_directories(platform::FuzzFolder() / "NODE1");
  config.BbsDirectory = platform::FuzzFolder().Path() + std::string(in.Below(3), ' ');
  const std::string content = in.Rest();
  const std::string path = platform::FuzzFolder() / layout.onDisk;
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;

  platform::FakePlatform fake;
  SerialPort port(fake.ports, fake.exitChain);
  AnsiScreen screen(fake.console, fake.speaker, fake.clock);
  screen.Reset();
  Door door(fake.platform, screen, port);
  door.BeginCall();
  door.TimeLimit = 30;
  door.MinutesUsed = 3;
  fake.console.Window(1, 1, 80, 24);

  if (named == 0) {
    FuzzCheck(ReadDropFile(config, door));
    FuzzCheck(config.BbsDirectory == platform::FuzzFolder().Path());
  } else {
    const std::string option = named == 1 ? platform::FuzzFolder().Path() : path;
    FuzzCheck(ReadDropFile(config, door, DropFileOfOption(config, option)));
  }
  ::unlink(path.c_str());

  const std::string& name = door.UserName;
  FuzzCheck(name.size() <= 24 && name.find("  ") == std::string::npos);
  const bool door32 = std::string(layout.onDisk).ends_with("32.SYS") ||
                      std::string(layout.onDisk).ends_with("32.sys");
  if (door.Local) FuzzCheck(door32 || content.find("COM0") != std::string::npos);
  if (Com0InALine(content)) FuzzCheck(door.Local);
  if (!door32) FuzzCheck(fake.lines.descriptors.empty());
  FuzzCheck(fake.lines.descriptors.size() <= 1);
  for (const auto& [com, fd] : fake.lines.descriptors) {
    FuzzCheck(com >= 1 && com <= 4 && com == config.ComPort);
  }
  if (config.TimeLimitLine < 2) FuzzCheck(door.TimeLimit == 30);
  if (config.TimeUsedLine < 2) FuzzCheck(door.MinutesUsed == 3);

  // The sysop sees the name on the status line, which stays on row 25 and gives the window
  // back. A name with control characters in it is written as the console takes them.
  door.UpdateStatusLine();
  FuzzCheck(platform::ConsoleInBounds(fake.console) && fake.console.WindowBottom() == 24);
  if (std::all_of(name.begin(), name.end(), [](char c) { return static_cast<uint8_t>(c) >= 32; })) {
    const std::string status = fake.RowText(25, 1, 79);
    FuzzCheck(status.compare(0, name.size() + 3, " " + name + " \xB3") == 0);
  }
  return 0;
}
