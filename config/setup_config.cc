// Setup's loading and rewriting of "TAVDOR.CFG".
#include <vector>

#include "config/config.h"
#include "config/config_reading.h"
#include "platform/files.h"
#include "platform/text_file.h"

using namespace config_reading;

namespace {

constexpr const char* kLineEnd = "\r\n";

// Setup's record holds its texts at these limits, so they are written at most this long.
std::string Cut(const std::string& text, size_t capacity) { return text.substr(0, capacity); }

// Lines 11 and 12: the line number and a blank, the minutes only when the number is 0.
std::string LineAndMinutes(int16_t line, int16_t minutes) {
  std::string text = std::to_string(line) + " ";
  if (line == 0) text += std::to_string(minutes);
  return text;
}

// What setup writes for each line, line ends aside.
std::vector<std::string> ConfigLines(const Config& config) {
  std::vector<std::string> lines = {
      Cut(config.Reserved, kNameLength),
      std::to_string(config.ComPort),
      std::to_string(config.DefaultBaud),
      Cut(config.SysopName, kNameLength),
      Cut(config.BbsName, kNameLength),
      Cut(config.BbsDirectory, kDirectoryLength),
      Cut(config.DropFileName, kDropFileNameLength),
      std::to_string(config.FirstNameLine),
      std::to_string(config.LastNameLine),
      std::to_string(config.BaudLine),
      LineAndMinutes(config.TimeLimitLine, config.DefaultTimeLimit),
      LineAndMinutes(config.TimeUsedLine, config.DefaultTimeUsed),
      Cut(config.PagingStart, kSetupPagingStartLength),
      std::to_string(config.PagingHours),
      config.UseRts ? "1" : "0",
      config.UseCts ? "1" : "0",
      "",  // line 17
  };
  // Line 19 stands only after a line 18: the built-in name is written there when the file had
  // none, which reads back as the same name.
  const bool charsetLine =
      config.HasCharsetLine || !config.Charset.empty() || !config.SettingLines.empty();
  if (config.HasExemptLine || config.ExemptName != kDefaultExemptName || charsetLine) {
    lines.push_back(config.ExemptName);
  }
  if (charsetLine) lines.push_back(config.Charset);
  lines.insert(lines.end(), config.SettingLines.begin(), config.SettingLines.end());
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + kLineEnd;
  return text;
}

}  // namespace

void LoadConfig(platform::TextReader& file, Config& config) {
  ReadFirstTenLines(file, config, kNameLength);
  ReadLineAndMinutes(file, config.TimeLimitLine, config.DefaultTimeLimit);
  ReadLineAndMinutes(file, config.TimeUsedLine, config.DefaultTimeUsed);
  config.PagingStart = file.ReadLine(kSetupPagingStartLength);
  config.PagingHours = static_cast<uint8_t>(file.ReadLongint());
  file.SkipLine();
  config.UseRts = IsOn(file.ReadLongint());
  file.SkipLine();
  config.UseCts = IsOn(file.ReadLongint());
  file.SkipLine();
  ReadExemptLine(file, config);
  ReadCharsetLine(file, config);
  ReadSettingLines(file, config);
}

ConfigSource SourceOf(std::string_view bytes, const Config& config) {
  ConfigSource source;
  const size_t end = bytes.find('\x1a');
  if (end != std::string_view::npos) bytes = bytes.substr(0, end);
  // Line ends as the reader knows them: CR LF, LF or a lone CR.
  for (size_t pos = 0; pos < bytes.size();) {
    size_t stop = bytes.find_first_of("\r\n", pos);
    if (stop == std::string_view::npos) stop = bytes.size();
    source.lines.emplace_back(bytes.substr(pos, stop - pos));
    pos = stop;
    if (pos < bytes.size() && bytes[pos] == '\r') ++pos;
    if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
  }
  source.values = ConfigLines(config);
  return source;
}

bool LoadConfig(Config& config, ConfigSource* source) {
  config = Config{};
  if (source != nullptr) *source = ConfigSource{};
  if (!platform::FileExists(kConfigFileName)) return true;
  std::string bytes;
  if (!platform::ReadWholeFile(platform::NativePath(kConfigFileName), bytes)) return false;
  platform::TextReader file(bytes);
  LoadConfig(file, config);
  if (source != nullptr) *source = SourceOf(bytes, config);
  return true;
}

std::string ConfigFileText(const Config& config, const ConfigSource* source) {
  std::vector<std::string> lines = ConfigLines(config);
  const std::string plain = Joined(lines);
  if (source == nullptr) return plain;
  for (size_t i = 0; i < lines.size() && i < source->lines.size(); ++i) {
    if (i < source->values.size() && source->values[i] == lines[i]) lines[i] = source->lines[i];
  }
  for (size_t i = lines.size(); i < source->lines.size(); ++i) lines.push_back(source->lines[i]);
  // A line kept as it stood must read back as what setup holds: in a file whose reading went
  // astray (a bad number, an empty number line) the lines no longer match the values read.
  const std::string kept = Joined(lines);
  platform::TextReader again(kept);
  Config reread;
  LoadConfig(again, reread);
  return reread == config ? kept : plain;
}

bool SaveConfig(const Config& config, const ConfigSource* source) {
  // An existing file keeps its spelling; a new one is created as "TAVDOR.CFG".
  return platform::WriteWholeFile(platform::NativePath(kConfigFileName),
                                  ConfigFileText(config, source));
}
