// The settings from line 20 of the configuration file on.
#include "config/optional_settings.h"

#include <gtest/gtest.h>

#include <vector>

#include "config/config.h"
#include "platform/text_file.h"

namespace {

TEST(OptionalSettingsTest, OneLineAtATime) {
  struct Case {
    const char* line;
    bool shellBefore;
    bool shellAfter;
    const char* complaint;  // a part of it, or nullptr for none
  };
  const Case cases[] = {
      {"SHELL=ON", false, true, nullptr},
      {"SHELL=on", false, true, nullptr},
      {"  SHELL = On\t", false, true, nullptr},
      {"SHELL=OFF", true, false, nullptr},
      {"SHELL=", true, true, "SHELL takes ON or OFF"},
      {"SHELL=YES", false, false, "SHELL takes ON or OFF"},
      {"SHELL=ON ON", false, false, "SHELL takes ON or OFF"},
      {"shell=ON", false, false, "unknown setting shell"},  // names are written in capitals
      {"SHELLS=ON", false, false, "unknown setting SHELLS"},
      {"NODEPLAYS=ON", true, true, "unknown setting NODEPLAYS"},
      {"SHELL ON", false, false, "not NAME=VALUE"},
      {"=ON", false, false, "unknown setting"},
      {"", true, true, nullptr},
      {"   ", false, false, nullptr},
      {"; SHELL=ON", false, false, nullptr},
      {"# SHELL=ON", false, false, nullptr},
  };
  for (const Case& c : cases) {
    OptionalSettings settings;
    settings.Shell = c.shellBefore;
    const std::string complaint = ApplySettingLine(c.line, 23, settings);
    EXPECT_EQ(settings.Shell, c.shellAfter) << '"' << c.line << '"';
    if (c.complaint == nullptr) {
      EXPECT_EQ(complaint, "") << '"' << c.line << '"';
    } else {
      EXPECT_NE(complaint.find(c.complaint), std::string::npos) << complaint;
      EXPECT_EQ(complaint.find("TAVDOR.CFG line 23: "), 0u) << complaint;
      EXPECT_EQ(complaint.find('\n'), std::string::npos) << complaint;
    }
  }
}

TEST(OptionalSettingsTest, TheLogOfCalls) {
  struct Case {
    const char* line;
    const char* log;  // the file after the line
    bool complaint;
  };
  const Case cases[] = {
      {"", "TAVDOR.LOG", false},  // the default
      {"LOG=/var/log/tavdor/calls.log", "/var/log/tavdor/calls.log", false},
      {"LOG = logs/node calls.log ", "logs/node calls.log", false},
      {"LOG=OFF", "", false},
      {"LOG=off", "", false},
      {"LOG=./OFF", "./OFF", false},
      {"LOG=", "TAVDOR.LOG", true},
      {"LOG=a\x01b", "TAVDOR.LOG", true},
  };
  for (const Case& c : cases) {
    OptionalSettings settings;
    const std::string complaint = ApplySettingLine(c.line, 20, settings);
    EXPECT_EQ(settings.Log, c.log) << c.line;
    EXPECT_EQ(!complaint.empty(), c.complaint) << c.line << ": " << complaint;
  }
}

// Each switch sets its own field only, and the last line that names it holds.
TEST(OptionalSettingsTest, SwitchesAreIndependent) {
  struct Case {
    std::vector<const char*> lines;
    bool shell, nodePlay;
  };
  const Case cases[] = {
      {{}, false, false},
      {{"NODEPLAY=ON"}, false, true},
      {{"nodeplay=ON"}, false, false},
      {{"NODEPLAY=off"}, false, false},
      {{"NODEPLAY=YES"}, false, false},
      {{"SHELL=ON", "NODEPLAY=ON"}, true, true},
      {{"NODEPLAY=ON", "NODEPLAY=OFF"}, false, false},
      {{"NODEPLAY=OFF", " NODEPLAY = on "}, false, true},
  };
  for (const Case& c : cases) {
    OptionalSettings settings;
    for (const char* line : c.lines) ApplySettingLine(line, 20, settings);
    EXPECT_EQ(settings.Shell, c.shell) << (c.lines.empty() ? "" : c.lines.back());
    EXPECT_EQ(settings.NodePlay, c.nodePlay) << (c.lines.empty() ? "" : c.lines.back());
  }
}

// A complaint is one line of a readable length, whatever the file holds.
TEST(OptionalSettingsTest, ComplaintsStayShort) {
  OptionalSettings settings;
  const std::string longName = std::string(5000, 'N') + "=ON";
  EXPECT_LT(ApplySettingLine(longName, 20, settings).size(), 100u);
  EXPECT_LT(ApplySettingLine("SHELL=" + std::string(5000, 'v'), 20, settings).size(), 100u);
}

// Every row of the table is reachable by its name and takes what it says it takes.
TEST(OptionalSettingsTest, EveryRowIsNamedInCapitals) {
  ASSERT_FALSE(OptionalSettingRows().empty());
  for (const OptionalSettingRow& row : OptionalSettingRows()) {
    EXPECT_FALSE(row.name.empty());
    for (char c : row.name) EXPECT_TRUE((c >= 'A' && c <= 'Z') || c == '_') << row.name;
    EXPECT_FALSE(row.takes.empty()) << row.name;
    OptionalSettings settings;
    EXPECT_NE(ApplySettingLine(std::string(row.name) + "=\x01", 20, settings), "") << row.name;
  }
}

// TAVCFG.DOC lists every setting of the table, with the values it takes, in its section on
// the lines from 20 on.
TEST(OptionalSettingsTest, TheDocumentationListsEverySetting) {
  std::string doc;
  ASSERT_TRUE(platform::ReadWholeFile(TAVCFG_DOC, doc));
  const size_t section = doc.find("SETTINGS FROM LINE 20 ON");
  ASSERT_NE(section, std::string::npos);
  for (const OptionalSettingRow& row : OptionalSettingRows()) {
    const std::string entry = "\r\n  " + std::string(row.name) + " ";
    const size_t at = doc.find(entry, section);
    ASSERT_NE(at, std::string::npos) << row.name << " is not listed";
    const size_t lineEnd = doc.find("\r\n", at + 2);
    EXPECT_NE(doc.substr(at, lineEnd - at).find(row.takes), std::string::npos)
        << row.name << ": " << row.takes;
  }
}

}  // namespace
