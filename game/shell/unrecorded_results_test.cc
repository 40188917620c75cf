// Results the rankings file cannot take when a game ends: another program holding a read lock
// on the lock file (anyone who may read it can) delays them, and loses none.
#include "game/shell/unrecorded_results.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>

#include "config/scratch_folder.h"
#include "platform/fake_platform.h"
#include "platform/text_file.h"

namespace {

// Another process holding a read lock on the whole lock file until it is let go.
class ReadLockHolder {
 public:
  explicit ReadLockHolder(const std::string& path) {
    int ready[2], go[2];
    EXPECT_EQ(::pipe(ready), 0);
    EXPECT_EQ(::pipe(go), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(go[1]);
      const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT, 0644);
      struct flock lock {};
      lock.l_type = F_RDLCK;
      lock.l_whence = SEEK_SET;
      const char held = fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
      if (::write(ready[1], &held, 1) != 1) ::_exit(2);
      char c;
      if (::read(go[0], &c, 1) < 0) ::_exit(2);
      ::_exit(0);
    }
    ::close(go[0]);
    ::close(ready[1]);
    char held = 0;
    EXPECT_EQ(::read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 'y');
    ::close(ready[0]);
    release_ = go[1];
  }
  void Release() {
    if (pid_ <= 0) return;
    ::close(release_);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  ~ReadLockHolder() { Release(); }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
};

std::map<std::string, RankingEntry> Rankings() {
  std::string bytes;
  platform::ReadWholeFile("TAVDOR.RNX", bytes);
  std::map<std::string, RankingEntry> entries;
  for (const RankingLine& line : ParseRankings(bytes)) {
    if (line.Entry) entries[RankedName(line.Entry->Name)] = *line.Entry;
  }
  return entries;
}

class UnrecordedResultsTest : public ScratchFolderTest {
 protected:
  platform::FakeErrorLog log;
  UnrecordedResults results{log};
};

// Held while a game ends: logged, kept, and recorded with the next game's result.
TEST_F(UnrecordedResultsTest, AHeldLockDelaysTheResultToTheNextGame) {
  ReadLockHolder holder("TAVDOR.LCK");
  EXPECT_FALSE(results.Record("Ann Smith", RankingOutcome::Win(2), 0));
  EXPECT_EQ(results.Waiting(), 1u);
  ASSERT_EQ(log.reports.size(), 1u);
  EXPECT_EQ(log.reports[0].find("TAVDOR: the game of Ann Smith is not recorded: cannot lock "), 0u)
      << log.reports[0];
  EXPECT_TRUE(Rankings().empty());

  holder.Release();
  EXPECT_TRUE(results.Record("Ann Smith", RankingOutcome::Loss(), 0));
  EXPECT_EQ(results.Waiting(), 0u);
  ASSERT_EQ(log.reports.size(), 2u);
  EXPECT_EQ(log.reports[1], "TAVDOR: the game of Ann Smith is recorded after all");
  const RankingEntry ann = Rankings().at("Ann Smith");
  EXPECT_EQ(ann.Won, 2);
  EXPECT_EQ(ann.Lost, 1);
}

// Held through every later game: the results wait, in order, for the call's end.
TEST_F(UnrecordedResultsTest, ResultsWaitForTheCallsEnd) {
  ReadLockHolder holder("TAVDOR.LCK");
  EXPECT_FALSE(results.Record("Bob Jones", RankingOutcome::Win(1), 0));
  EXPECT_FALSE(results.Record("Bob Jones", RankingOutcome::Win(3), 0));
  results.Retry(0);
  EXPECT_EQ(results.Waiting(), 2u);
  holder.Release();
  results.Retry(0);
  EXPECT_EQ(results.Waiting(), 0u);
  EXPECT_EQ(Rankings().at("Bob Jones").Won, 4);
  EXPECT_EQ(log.reports.size(), 4u);  // two failures, two recorded after all
}

}  // namespace
