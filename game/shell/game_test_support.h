#pragma once
// A game of the shell on the fake platform, in a fresh current folder of its own (where the
// rankings file and "Board.Dat" are looked for): the door, the settings, the game state and
// the context the shell hands down.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "config/config.h"
#include "game/engine/play_test_support.h"
#include "game/shell/game_context.h"

class InFreshFolder {
 public:
  InFreshFolder() {
    char pattern[] = "/tmp/tavdor_game_test.XXXXXX";
    if (::mkdtemp(pattern) == nullptr) std::abort();
    dir_ = pattern;
    char* old = ::getcwd(nullptr, 0);
    old_ = old;
    std::free(old);
    if (::chdir(dir_.c_str()) != 0) std::abort();
  }
  ~InFreshFolder() {
    if (::chdir(old_.c_str()) != 0) std::abort();
    std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  InFreshFolder(const InFreshFolder&) = delete;
  InFreshFolder& operator=(const InFreshFolder&) = delete;

  static void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string FileBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::string& Dir() const { return dir_; }

 private:
  std::string dir_, old_;
};

struct GameFixture : InFreshFolder, PlayFixture {
  Config config;
  GameContext context{fake.platform, door, config, game};

  explicit GameFixture(Mode mode = Mode::kLocal) : PlayFixture(mode) {
    door.UserName = "John Doe";
    config.SysopName = "Jack Sysop";
  }
  // Player 2 is the sysop at the local keyboard.
  void SysopPlays() {
    game.Player2.Name = config.SysopName;
    game.Player2.IsComputer = false;
  }
};
