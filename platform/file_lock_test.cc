#include "platform/file_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace platform {
namespace {

class FileLockTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/file_lock_test.XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/TAVDOR.LCK";
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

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

// The lock file takes the guarded file's mode without any bits for others: the group shares
// the lock only when it may write the guarded file. An older lock file of ours is corrected.
TEST_F(FileLockTest, TheLockFileHasNoBitsForOthers) {
  struct Case {
    mode_t guarded;
    bool lockExists;  // made before, with everyone's bits
    mode_t lock;
  };
  const std::string guarded = dir_ + "/TAVDOR.RNX";
  const mode_t mask = ::umask(0);
  for (const Case& c : {Case{0644, false, 0600}, Case{0664, false, 0660}, Case{0666, false, 0660},
                        Case{0600, false, 0600}, Case{0660, true, 0660}, Case{0644, true, 0600},
                        Case{0604, false, 0600}}) {
    ::unlink(path_.c_str());
    ::unlink(guarded.c_str());
    ::close(::open(guarded.c_str(), O_WRONLY | O_CREAT, c.guarded));
    ::chmod(guarded.c_str(), c.guarded);
    if (c.lockExists) {
      ::close(::open(path_.c_str(), O_WRONLY | O_CREAT, 0666));
      ::chmod(path_.c_str(), 0666);
    }
    {
      ExclusiveFileLock lock(path_, 0, guarded);
      EXPECT_TRUE(lock.Held());
    }
    struct stat st;
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.lock) << std::oct << c.guarded << " " << c.lockExists;
  }
  ::umask(mask);
}

// A lock file that is a symbolic link is not followed (nor the file it names changed).
TEST_F(FileLockTest, ALinkInThePlaceOfTheLockFileGivesNoLock) {
  const std::string target = dir_ + "/precious";
  ::close(::open(target.c_str(), O_WRONLY | O_CREAT, 0644));
  ::chmod(target.c_str(), 0644);
  ASSERT_EQ(::symlink(target.c_str(), path_.c_str()), 0);
  ExclusiveFileLock lock(path_, 0, dir_ + "/none");
  EXPECT_FALSE(lock.Held());
  struct stat st;
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(FileLockTest, AFolderThatIsNotThereGivesNoLock) {
  ExclusiveFileLock lock(dir_ + "/missing/TAVDOR.LCK", 0);
  EXPECT_FALSE(lock.Held());
}

}  // namespace
}  // namespace platform
