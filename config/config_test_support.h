#pragma once
// Tests of the configuration file run in a fresh folder of their own, made the current one,
// because both programs look for "TAVDOR.CFG" in the current folder.
#include <gtest/gtest.h>

#include <string>

#include "platform/temp_folder.h"

class ScratchFolderTest : public testing::Test {
 protected:
  static void WriteFile(const std::string& name, const std::string& bytes) {
    TempFolder::Write(name, bytes);
  }
  static std::string FileBytes(const std::string& name) { return TempFolder::Read(name); }

  TempFolder folder_;
};
