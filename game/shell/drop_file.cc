#include "game/shell/drop_file.h"

#include <cmath>
#include <string>

#include "door/door_text.h"
#include "game/shell/capitalize_name.h"
#include "platform/files.h"
#include "platform/text_file.h"

namespace {

// Every item is read from a fresh start of the file. A number that does not convert fails the
// file the way an unchecked I/O error does: every item after it reads as 0 or empty.
class DropFileReader {
 public:
  explicit DropFileReader(std::string content) : content_(std::move(content)) {}

  // From the first line, skip line - 1 lines; line 1, 0 or less stays on line 1.
  platform::TextReader& GoToLine(int line) {
    failed_ = failed_ || reader_.Failed();
    reader_.SetContent(failed_ ? std::string() : content_);
    for (int i = 1; i < line; ++i) reader_.SkipLine();
    return reader_;
  }
  void Fail() { failed_ = true; }

 private:
  std::string content_;
  platform::TextReader reader_;
  bool failed_ = false;
};

bool HasText(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

std::string BaseName(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Seconds to whole minutes, halves away from zero, kept to 16 bits as the minutes are. Seconds
// beyond what the count can hold are no valid number.
bool SecondsToMinutes(double seconds, int16_t& minutes) {
  const double rounded = std::round(seconds / 60.0);
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return false;
  minutes = static_cast<int16_t>(static_cast<uint16_t>(static_cast<int64_t>(rounded) & 0xFFFF));
  return true;
}

// DOOR32.SYS: line 1 the comm type (0 local, 1 serial, 2 telnet), line 2 the descriptor. A
// telnet connection always names the line: a handle that is no open descriptor (a BBS that
// leaves the caller on standard input and output writes -1) means standard input and output,
// and so does one that cannot be read.
void ReadConnection(const std::string& content, Config& config, Door& door) {
  platform::TextReader reader(content);
  const int32_t commType = reader.ReadLongint();
  if (reader.Failed()) return;
  reader.SkipLine();
  int32_t descriptor = reader.ReadLongint();
  if (reader.Failed()) descriptor = -1;
  if (commType == 0) {
    door.Local = true;
  } else if (commType == 2) {
    // The connection is the caller's line whatever port is configured; a port outside 1-4
    // would open none, so COM1 stands in for it.
    if (config.ComPort < 1 || config.ComPort > 4) config.ComPort = 1;
    door.Platform().lines.UseDescriptor(config.ComPort, static_cast<int>(descriptor));
  }
}

}  // namespace

std::string ConfiguredDropFile(Config& config) {
  std::string& directory = config.BbsDirectory;
  while (!directory.empty() && directory.back() == ' ') directory.pop_back();
  return directory + "\\" + config.DropFileName;
}

std::string DropFileOfOption(Config& config, const std::string& path) {
  const bool separatorAtEnd = !path.empty() && (path.back() == '/' || path.back() == '\\');
  if (platform::FileExists(path + (separatorAtEnd ? "" : "/") + "*.*")) {
    config.BbsDirectory = path;
    return path + (separatorAtEnd ? "" : "/") + config.DropFileName;
  }
  std::string folder = platform::DirectoryOf(path);
  if (folder.size() > 1) folder.pop_back();
  config.BbsDirectory = folder.empty() ? "." : folder;
  config.DropFileName = BaseName(path);
  return path;
}

bool ReadDropFile(Config& config, Door& door) {
  return ReadDropFile(config, door, ConfiguredDropFile(config));
}

bool ReadDropFile(Config& config, Door& door, const std::string& path) {
  std::string content;
  if (!platform::ReadWholeFile(platform::NativePath(path), content, kDropFileLimit)) {
    platform::TextConsole& console = door.Console();
    console.WriteLn("");
    console.WriteLn(" No USER file " + path + " ... Execution Halted ");
    console.WriteLn(" To Run Local type \"TAVDOR Your Name\" ");
    return false;
  }

  platform::TextReader scan(content);
  while (!scan.Eof()) {
    if (HasText(scan.ReadLine(255), "COM0")) door.Local = true;
  }

  DropFileReader file(content);
  std::string firstName = file.GoToLine(config.FirstNameLine).ReadText(20);
  const size_t blank = firstName.find(' ');
  if (blank != std::string::npos) firstName.resize(blank + 1);

  std::string name = file.GoToLine(config.LastNameLine).ReadText(255);
  if (!firstName.empty()) {
    const size_t at = name.find(firstName);
    if (at != std::string::npos) name.erase(at, firstName.size());
  }
  name = firstName + " " + name;
  if (name.size() > 255) name.resize(255);
  CapitalizeName(name);
  door.UserName = name;

  config.DefaultBaud = file.GoToLine(config.BaudLine).ReadLongint();

  if (config.TimeLimitLine >= 2) {
    platform::TextReader& line = file.GoToLine(config.TimeLimitLine);
    if (HasText(UpperText(config.DropFileName), "CHAIN.TXT")) {
      int16_t minutes = 0;
      if (!SecondsToMinutes(line.ReadReal(), minutes)) file.Fail();
      door.TimeLimit = minutes;
    } else {
      door.TimeLimit = line.ReadInteger();
    }
  }
  if (config.TimeUsedLine >= 2) door.MinutesUsed = file.GoToLine(config.TimeUsedLine).ReadInteger();

  if (UpperText(BaseName(config.DropFileName)) == "DOOR32.SYS")
    ReadConnection(content, config, door);
  return true;
}
