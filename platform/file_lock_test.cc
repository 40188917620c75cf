#include "platform/file_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/temp_folder.h"

namespace platform {
namespace {

class FileLockTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = folder_.Path();
    path_ = dir_ + "/TAVDOR.LCK";
  }

  // Runs a second process that takes the lock and holds it until told to let go; returns its
  // id once it holds the lock.
  pid_t HoldInOtherProcess(int& release) {
    int ready[2], go[2];
    EXPECT_EQ(::pipe(ready), 0);
    EXPECT_EQ(::pipe(go), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(go[1]);  // so that the parent's close reaches this read as an end of file
      ExclusiveFileLock lock(path_, 0);
      const char held = lock.Held() ? 'y' : 'n';
      if (::write(ready[1], &held, 1) != 1) ::_exit(2);
      char c;
      if (::read(go[0], &c, 1) < 0) ::_exit(2);
      ::_exit(0);
    }
    ::close(go[0]);
    char held = 0;
    EXPECT_EQ(::read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 'y');
    ::close(ready[0]);
    ::close(ready[1]);
    release = go[1];
    return pid;
  }
  static void Release(pid_t pid, int release) {
    ::close(release);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  TempFolder folder_;
  std::string dir_;
  std::string path_;
};

TEST_F(FileLockTest, CreatesTheLockFileAndHoldsTheLock) {
  ExclusiveFileLock lock(path_, 0);
  EXPECT_TRUE(lock.Held());
  EXPECT_EQ(::access(path_.c_str(), F_OK), 0);
}

// Given another program holding the lock, a second one does not get it until it is let go.
TEST_F(FileLockTest, AnotherProgramsLockKeepsUsOut) {
  int release = -1;
  const pid_t holder = HoldInOtherProcess(release);
  {
    ExclusiveFileLock lock(path_, 0);
    EXPECT_FALSE(lock.Held());
  }
  Release(holder, release);
  ExclusiveFileLock lock(path_, 0);
  EXPECT_TRUE(lock.Held());
}

// The lock dies with the object: another program can take it right after.
TEST_F(FileLockTest, EndingTheLockLetsAnotherProgramIn) {
  { ExclusiveFileLock lock(path_, 0); }
  int release = -1;
  const pid_t holder = HoldInOtherProcess(release);
  Release(holder, release);
}

TEST_F(FileLockTest, AFolderThatIsNotThereGivesNoLock) {
  ExclusiveFileLock lock(dir_ + "/missing/TAVDOR.LCK", 0);
  EXPECT_FALSE(lock.Held());
}

}  // namespace
}  // namespace platform
