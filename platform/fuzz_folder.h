#pragma once
// For the fuzz targets that work with files: one temporary folder for the fuzzer's whole run,
// removed when the fuzzer ends. A run that needs it as the current folder (the programs look
// for their files there) makes it so for that run only, so that the fuzzer's own corpus and
// findings stay relative to the folder it was started in.
#include <filesystem>
#include <string>

#include "platform/temp_folder.h"

namespace platform {

inline const TempFolder& FuzzFolder() {
  static const std::filesystem::path started = std::filesystem::current_path();
  static const TempFolder folder;
  static const bool back = (std::filesystem::current_path(started), true);
  (void)back;
  return folder;
}

// The fuzz folder as the current one while this lives.
class InFuzzFolder {
 public:
  InFuzzFolder() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(FuzzFolder().Path());
  }
  ~InFuzzFolder() { std::filesystem::current_path(previous_); }
  InFuzzFolder(const InFuzzFolder&) = delete;
  InFuzzFolder& operator=(const InFuzzFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace platform
