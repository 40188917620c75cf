// The league program's spool handling on real folders: the busy flag, the flow file, the bad
// folder, the secret key file.
#include "league/league_cycle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "league/league_spool.h"
#include "platform/spool_folder.h"
#include "platform/temp_folder.h"

namespace league {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder and an empty log, so nothing carries over from one to
// the next.
struct SpoolTest : testing::Test {
  TempFolder folder;
  std::vector<std::string> log;
  LogLine Log() {
    // The lambda appends to this fixture's log through this, so it must not outlive the test.
    return [this](std::string_view line) { log.emplace_back(line); };
  }
  // The default zone is 1, so the files for 1:1/1 lie directly in "outb" as 00010001.flo and
  // 00010001.bsy.
  BsoNodeFiles Hub() { return NodeFiles(folder / "outb", 1, {1, 1, 1, 0}, Flavour::kNormal); }
};

TEST_F(SpoolTest, AQueuedFileReplacesTheOlderOneAndLeavesTheFlagFree) {
  const BsoNodeFiles hub = Hub();
  ASSERT_TRUE(QueueForNode(hub, "tav-1-1-2-0-5.tvs", "tav-1-1-2-0-", "first", Log()));
  // Puts another program's line behind the league's own. The second queueing must keep it, drop
  // the line for the 5 file and add the 6 file at the end.
  folder.Write(hub.flow, folder.Read(hub.flow) + "^/mail/other.pkt\r\n");
  ASSERT_TRUE(QueueForNode(hub, "tav-1-1-2-0-6.tvs", "tav-1-1-2-0-", "second", Log()));
  EXPECT_EQ(folder.Read(hub.flow), "^/mail/other.pkt\r\n^" + hub.folder + "tav-1-1-2-0-6.tvs\r\n");
  EXPECT_EQ(folder.Read(hub.folder + "tav-1-1-2-0-6.tvs"), "second");
  EXPECT_FALSE(fs::exists(hub.folder + "tav-1-1-2-0-5.tvs"));
  EXPECT_FALSE(fs::exists(hub.busy));
  // The full listing shows that no busy flag, older file or working file is left over. It is
  // sorted because directory_iterator promises no order.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(hub.folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"00010001.flo", "tav-1-1-2-0-6.tvs"}));
  EXPECT_TRUE(log.empty());
}

TEST_F(SpoolTest, ANodeTheMailerHoldsIsLeftAloneUntilTheNextRun) {
  const BsoNodeFiles hub = Hub();
  ASSERT_TRUE(QueueForNode(hub, "tav-1-1-2-0-5.tvs", "tav-1-1-2-0-", "first", Log()));
  const std::string flow = folder.Read(hub.flow);
  // The test plays the mailer here by taking the flag itself and not releasing it.
  ASSERT_TRUE(platform::TakeBusyFlag(hub.busy));
  EXPECT_FALSE(platform::TakeBusyFlag(hub.busy)) << "a flag is taken once";
  // A held node means false and one log line. The flow file, the older queued file and the flag
  // must all be as before, and the new file must not appear, so what was queued earlier can still
  // be sent.
  EXPECT_FALSE(QueueForNode(hub, "tav-1-1-2-0-6.tvs", "tav-1-1-2-0-", "second", Log()));
  EXPECT_EQ(folder.Read(hub.flow), flow);
  EXPECT_FALSE(fs::exists(hub.folder + "tav-1-1-2-0-6.tvs"));
  EXPECT_TRUE(fs::exists(hub.folder + "tav-1-1-2-0-5.tvs"));
  EXPECT_TRUE(fs::exists(hub.busy)) << "another program's flag stays";
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("00010001.bsy is held"), std::string::npos) << log[0];
}

TEST_F(SpoolTest, RefusedFilesGoToBadUnderANameOfTheirOwn) {
  fs::create_directories(folder / "inb");
  // Two arrivals of the same name: the second must not overwrite the first in "bad", so it becomes
  // "x.tvs.1".
  for (int i = 0; i < 2; ++i) {
    folder.Write(folder / "inb/x.tvs", "copy " + std::to_string(i));
    RefuseArrival(folder / "inb", "x.tvs", Refusal::kForged, Log());
  }
  // The name holds an ESC byte. In "bad" it is stored with "?" in its place, while the rest of the
  // name stays.
  folder.Write(folder / "inb/a\x1b[2Jb.tvs", "escape");
  RefuseArrival(folder / "inb", "a\x1b[2Jb.tvs", Refusal::kBadFileName, Log());
  EXPECT_EQ(folder.Read(folder / "inb/bad/x.tvs"), "copy 0");
  EXPECT_EQ(folder.Read(folder / "inb/bad/x.tvs.1"), "copy 1");
  EXPECT_EQ(folder.Read(folder / "inb/bad/a?[2Jb.tvs"), "escape");
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], "refused " + folder / "inb/x.tvs" +
                        ": not signed by the key of its sender's address; moved to " +
                        folder / "inb/bad/x.tvs");
  EXPECT_EQ(log[2].find('\x1b'), std::string::npos) << "no control character reaches the log";
}

TEST_F(SpoolTest, TheSecretKeyIsReadOnlyFromAFileOthersCannotRead) {
  // A secret key is 128 hex digits here; the last row cuts one off to get 127.
  const std::string key(128, 'c');
  struct Case {
    std::string content;
    fs::perms perms;
    std::string key;
    std::string problem;
  };
  const auto ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
  // The first two rows show both accepted forms, a SECRET_KEY line among others and the bare key
  // with blanks before it. The next two hold a good key, so only the permissions can be the reason
  // for refusing.
  const std::vector<Case> cases = {
      {"PUBLIC_KEY=" + std::string(64, 'd') + "\nSECRET_KEY=" + key + "\n", ownerOnly, key, ""},
      {"  " + key + "\n", fs::perms::owner_read, key, ""},
      {"SECRET_KEY=" + key + "\n", ownerOnly | fs::perms::group_read, "", "may be read by others"},
      {"SECRET_KEY=" + key + "\n", ownerOnly | fs::perms::others_read, "", "may be read by others"},
      {"SECRET_KEY=" + key.substr(1) + "\n", ownerOnly, "", "holds no secret key"},
  };
  for (const Case& c : cases) {
    log.clear();
    folder.Write(folder / "K", c.content);
    fs::permissions(folder / "K", c.perms);
    EXPECT_EQ(ReadSecretKey(folder / "K", Log()), c.key) << c.content;
    if (!c.problem.empty()) {
      ASSERT_EQ(log.size(), 1u);
      EXPECT_NE(log[0].find(c.problem), std::string::npos) << log[0];
    }
    // The second row leaves the file read-only even for its owner, so it is removed before the
    // next round writes it anew.
    fs::remove(folder / "K");
  }
  // A missing file gives the same empty result as a refused one.
  EXPECT_EQ(ReadSecretKey(folder / "missing", Log()), "");
}

}  // namespace
}  // namespace league
