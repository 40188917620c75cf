#pragma once
// End-to-end tests of the built TAVDOR in local mode run in a folder made from the distribution's
// files (build/dist), never from build/play, where a sysop may have played and configured.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/temp_folder.h"
#include "tests/e2e_harness.h"

class PlayFolderTest : public ::testing::Test {
 protected:
  TempFolder folder;

  void SetUp() override {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(DIST_DIR)) {
      if (entry.is_regular_file()) {
        fs::copy_file(entry.path(), folder / entry.path().filename().string());
      }
    }
    ASSERT_TRUE(fs::exists(folder / "TAVDOR"));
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
