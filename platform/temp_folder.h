/*
 * Ties a scratch folder to an object's lifetime, so that relative paths used by a test land inside
 * it. The current folder belongs to the whole process, so objects that overlap must be destroyed
 * in reverse order.
 */
#pragma once
// Test support: a fresh folder under the system's temporary folder, made the current one for
// the test's life, and removed with everything in it afterwards.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class TempFolder {
 public:
  TempFolder() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavdor_test_XXXXXX").string();
    // mkdtemp replaces the X's in the string itself. On failure the current folder has not been
    // changed yet, so nothing needs undoing.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    std::filesystem::current_path(path_);
  }
  ~TempFolder() {
    // The overloads taking an error code don't throw on file system errors, which a destructor
    // must not let out.
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as empty; Exists tells the two apart.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

 private:
  std::filesystem::path previous_;
  std::string path_;
};
