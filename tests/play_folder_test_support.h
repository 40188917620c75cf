#pragma once
// End-to-end tests of the built TAVDOR in local mode run in a copy of the play folder as the
// build ships it, so that a test changes nothing there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/temp_folder.h"
#include "tests/e2e_harness.h"

class PlayFolderTest : public ::testing::Test {
 protected:
  TempFolder folder;

  void SetUp() override {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(PLAY_DIR)) {
      if (entry.is_regular_file()) {
        fs::copy_file(entry.path(), folder / entry.path().filename().string());
      }
    }
    ASSERT_TRUE(fs::exists(folder / "TAVDOR"));
  }

  // Adds settings from line 20 of the folder's TAVDOR.CFG on (lines 18 and 19 as they were, or
  // empty), such as "SHELL=ON".
  void AddSettings(const std::vector<std::string>& settings) {
    std::string text = TempFolder::Read(folder / "TAVDOR.CFG");
    int lines = 0;
    for (char c : text) lines += c == '\n';
    for (; lines < 19; ++lines) text += "\r\n";
    for (const std::string& setting : settings) text += setting + "\r\n";
    TempFolder::Write(folder / "TAVDOR.CFG", text);
  }

  // TAVDOR started from the command line with a caller's name, as the sysop starts it.
  e2e::ProgramOptions Local() {
    e2e::ProgramOptions options;
    options.path = folder / "TAVDOR";
    options.args = {"jane", "caller"};
    options.workingDirectory = folder.Path();
    return options;
  }
};
