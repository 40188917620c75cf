// Setup's loading and rewriting of "TAVDOR.CFG".
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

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

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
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
}

bool LoadConfig(Config& config) {
  config = Config{};
  if (!platform::FileExists(kConfigFileName)) return true;
  platform::TextReader file;
  if (!file.Open(platform::NativePath(kConfigFileName))) return false;
  LoadConfig(file, config);
  return true;
}

std::string ConfigFileText(const Config& config) {
  const std::string lines[] = {
      Cut(config.Reserved, kNameLength),
      std::to_string(config.ComPort),
      std::to_string(config.DefaultBaud),
      Cut(config.SysopName, kNameLength),
      Cut(config.BbsName, kNameLength),
      Cut(config.BbsDirectory, kNameLength),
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
  std::string text;
  for (const std::string& line : lines) text += line + kLineEnd;
  // Line 19 stands only after a line 18: the built-in name is written there when the file had
  // none, which reads back as the same name.
  const bool charsetLine = config.HasCharsetLine || !config.Charset.empty();
  if (config.HasExemptLine || config.ExemptName != kDefaultExemptName || charsetLine) {
    text += config.ExemptName + kLineEnd;
  }
  if (charsetLine) text += config.Charset + kLineEnd;
  return text;
}

bool SaveConfig(const Config& config) {
  // An existing file keeps its spelling; a new one is created as "TAVDOR.CFG".
  const std::string path = platform::NativePath(kConfigFileName);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, ConfigFileText(config));
  return ::close(fd) == 0 && written;
}
