/*
 * Fills a Config from one shared reader, each function starting where the previous one stopped, so
 * the calls must follow the file's line order. The optional lines are tested for end of file
 * before they are read.
 */
#include "config/config_reading.h"

namespace config_reading {

// 257 is 0x101, whose low byte is 1, so it counts as on; -1 becomes 255 and does not.
bool IsOn(int32_t number) { return static_cast<uint8_t>(number) == 1; }

void ReadFirstTenLines(platform::TextReader& file, Config& config, size_t sysopNameLength) {
  config.Reserved = file.ReadLine(kNameLength);
  config.ComPort = file.ReadInteger();
  file.SkipLine();
  config.DefaultBaud = file.ReadLongint();
  file.SkipLine();
  config.SysopName = file.ReadLine(sysopNameLength);
  config.BbsName = file.ReadLine(kNameLength);
  config.BbsDirectory = file.ReadLine(kDirectoryLength);
  config.DropFileName = file.ReadLine(kDropFileNameLength);
  for (int16_t* line : {&config.FirstNameLine, &config.LastNameLine, &config.BaudLine}) {
    *line = file.ReadInteger();
    file.SkipLine();
  }
}

bool ReadLineAndMinutes(platform::TextReader& file, int16_t& line, int16_t& minutes) {
  line = file.ReadInteger();
  const bool defaulted = line == 0;
  if (defaulted) minutes = file.ReadInteger();
  file.SkipLine();
  return defaulted;
}

void ReadExemptLine(platform::TextReader& file, Config& config) {
  file.SkipLine();
  config.HasExemptLine = !file.Eof();
  if (config.HasExemptLine) config.ExemptName = file.ReadLine(kExemptNameLength);
}

void ReadCharsetLine(platform::TextReader& file, Config& config) {
  config.HasCharsetLine = !file.Eof();
  if (config.HasCharsetLine) config.Charset = file.ReadLine(kCharsetLength);
}

void ReadSettingLines(platform::TextReader& file, Config& config) {
  for (int number = kFirstSettingLine; !file.Eof(); ++number) {
    // The line is stored before it is applied, so a line that draws a complaint is kept too.
    config.SettingLines.push_back(file.ReadLine(kSettingLineLength));
    std::string complaint = ApplySettingLine(config.SettingLines.back(), number, config.Settings);
    if (!complaint.empty()) config.SettingComplaints.push_back(std::move(complaint));
  }
}

}  // namespace config_reading
