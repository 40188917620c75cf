#include "platform/linux_call_monitor.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/exit_chain.h"
#include "platform/fake_platform.h"
#include "platform/linux_waits.h"
#include "platform/monitor_listing.h"
#include "platform/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

int Mode(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// A door in a fresh folder (the current one), headless, with the real waits; the runtime
// folder is the test's to set and is put back afterwards.
class LinuxCallMonitorTest : public ::testing::Test {
 protected:
  LinuxCallMonitorTest() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr) savedRuntime_ = runtime;
    ::unsetenv("XDG_RUNTIME_DIR");
  }
  ~LinuxCallMonitorTest() override {
    if (savedRuntime_) {
      ::setenv("XDG_RUNTIME_DIR", savedRuntime_->c_str(), 1);
    } else {
      ::unsetenv("XDG_RUNTIME_DIR");
    }
  }

  std::string Door() const { return RealFolder("."); }
  std::string OwnSocket() const { return NodeSocketName(static_cast<uint32_t>(::getpid())); }
  // Asks the node for its status as a monitor does, the door's waits serving the question.
  std::optional<monitor::Status> Ask(const NodeSocket& node) {
    const int fd = ConnectNode(node);
    if (fd < 0) return std::nullopt;
    std::string query;
    monitor::AppendMessage(query, monitor::Type::kQuery,
                           std::string(1, static_cast<char>(monitor::kVersion)));
    EXPECT_TRUE(SendAll(fd, query, 1000));
    waits.Step();
    monitor::Parser parser;
    const std::optional<monitor::Message> answer = ReadMessage(fd, parser, 1000);
    ::close(fd);
    if (!answer || answer->type != monitor::Type::kStatus) return std::nullopt;
    return monitor::ParseStatus(answer->payload);
  }

  TempFolder folder;
  FakePlatform fake;
  LinuxTerminal terminal{fake.video, fake.console, false, -1};
  ExitChain exitChain;
  LinuxWaits waits{terminal, exitChain};
  LinuxCallMonitor monitor{fake.video, fake.console, terminal, waits};

 private:
  std::optional<std::string> savedRuntime_;
};

TEST_F(LinuxCallMonitorTest, NothingIsOfferedBeforeTheCallSaysSo) {
  EXPECT_FALSE(monitor.Offered());
  EXPECT_FALSE(fs::exists(folder / kNodeFolderName));
}

// Without a runtime folder the socket is in the door folder's private node folder, 0600 in
// 0700; the monitor finds it, and it is gone at the end while the folder stays.
TEST_F(LinuxCallMonitorTest, TheSocketLivesInAPrivateFolderWhileTheCallLasts) {
  monitor.Report(CallStatus{"Jane Caller", 12, CallActivity::kChat});
  monitor.Offer();
  ASSERT_TRUE(monitor.Offered());
  const std::string nodes = folder / kNodeFolderName;
  EXPECT_EQ(Mode(nodes), 0700);
  EXPECT_EQ(Mode(nodes + "/" + OwnSocket()), 0600);
  const std::vector<NodeSocket> found = FindNodeSockets(nodes);
  ASSERT_EQ(found.size(), 1u);
  const std::optional<monitor::Status> status = Ask(found[0]);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->name, "Jane Caller");
  EXPECT_EQ(status->activity, CallActivity::kChat);
  EXPECT_EQ(status->pid, static_cast<uint32_t>(::getpid()));

  monitor.End();
  EXPECT_FALSE(fs::exists(nodes + "/" + OwnSocket()));
  EXPECT_TRUE(fs::is_directory(nodes));
  EXPECT_TRUE(FindNodeSockets(nodes).empty());
}

TEST_F(LinuxCallMonitorTest, WithARuntimeFolderTheSocketIsThereUnderTheDoorFoldersKey) {
  const std::string runtime = folder / "run";
  fs::create_directory(runtime);
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  monitor.Offer();
  const std::string nodes = runtime + "/tavdor/" + DoorFolderKey(Door());
  EXPECT_EQ(Mode(runtime + "/tavdor"), 0700);
  EXPECT_EQ(Mode(nodes), 0700);
  EXPECT_EQ(Mode(nodes + "/" + OwnSocket()), 0600);
  EXPECT_FALSE(fs::exists(folder / kNodeFolderName));
  EXPECT_EQ(NodeFolders(Door(), runtime.c_str()).front(), nodes);
}

// A node folder that others could enter is closed to them; one that is a link (it could lead
// anywhere) is not used: the door folder's own is.
TEST_F(LinuxCallMonitorTest, AFolderOpenToOthersIsClosedAndALinkIsNotFollowed) {
  const std::string runtime = folder / "run";
  const std::string elsewhere = folder / "elsewhere";
  fs::create_directories(runtime);
  fs::create_directories(elsewhere);
  fs::create_directory_symlink(elsewhere, runtime + "/tavdor");
  fs::create_directory(folder / kNodeFolderName);
  ::chmod((folder / kNodeFolderName).c_str(), 0777);
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  monitor.Offer();
  ASSERT_TRUE(monitor.Offered());
  EXPECT_TRUE(fs::is_empty(elsewhere));
  EXPECT_EQ(Mode(folder / kNodeFolderName), 0700);
  EXPECT_TRUE(fs::exists(folder / kNodeFolderName + "/" + OwnSocket()));
}

// A door folder longer than a socket's address still gets its socket, reached through the
// folder's descriptor.
TEST_F(LinuxCallMonitorTest, ALongDoorFolderStillOffersItsConsole) {
  const std::string deep = folder / std::string(120, 'd') + "/" + std::string(100, 'e');
  fs::create_directories(deep);
  fs::current_path(deep);
  monitor.Report(CallStatus{"Deep Caller", 3, CallActivity::kMenu});
  monitor.Offer();
  ASSERT_TRUE(monitor.Offered());
  const std::vector<NodeSocket> found = FindNodeSockets(deep + "/" + kNodeFolderName);
  ASSERT_EQ(found.size(), 1u);
  const std::optional<monitor::Status> status = Ask(found[0]);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->name, "Deep Caller");
  monitor.End();
  EXPECT_TRUE(FindNodeSockets(deep + "/" + kNodeFolderName).empty());
}

// The socket of a door that was killed (nobody listens) is removed by the first monitor that
// looks; files that are no node sockets are left alone and not listed.
TEST_F(LinuxCallMonitorTest, AStaleSocketIsRemovedAndOtherFilesIgnored) {
  const std::string nodes = folder / kNodeFolderName;
  ::close(OpenPrivateFolder(nodes));
  const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
  const std::optional<sockaddr_un> address = SocketAddress(-1, nodes, "node-999999");
  ASSERT_TRUE(address);
  ASSERT_EQ(::bind(stale, reinterpret_cast<const sockaddr*>(&*address), sizeof *address), 0);
  ::close(stale);
  TempFolder::Write(nodes + "/node-12", "not a socket");
  TempFolder::Write(nodes + "/notes", "");
  ASSERT_EQ(FindNodeSockets(nodes).size(), 1u);
  EXPECT_TRUE(ListNodes(Door(), nullptr, 200).empty());
  EXPECT_FALSE(fs::exists(nodes + "/node-999999"));
  EXPECT_TRUE(fs::exists(nodes + "/node-12"));
}

// A monitor trusts no node folder that others may enter or write into.
TEST_F(LinuxCallMonitorTest, AMonitorLooksOnlyIntoPrivateFolders) {
  monitor.Offer();
  const std::string nodes = folder / kNodeFolderName;
  ASSERT_EQ(FindNodeSockets(nodes).size(), 1u);
  ::chmod(nodes.c_str(), 0755);
  EXPECT_TRUE(FindNodeSockets(nodes).empty());
}

// Peers that connect and say nothing share one small budget per wake-up: one wake-up takes
// at most the first of them (it waits out the budget), so the call's own work comes between;
// the others are taken at the next wake-ups, and a monitor behind them is answered.
TEST_F(LinuxCallMonitorTest, SilentPeersHoldUpAWakeUpOnlyBriefly) {
  monitor.Offer();
  const std::vector<NodeSocket> found = FindNodeSockets(folder / kNodeFolderName);
  ASSERT_EQ(found.size(), 1u);
  std::vector<int> silent;
  for (int i = 0; i < 4; ++i) silent.push_back(ConnectNode(found[0]));
  const auto closedByTheNode = [&] {
    int closed = 0;
    for (int fd : silent) {
      char byte;
      closed += ::recv(fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK) == 0;
    }
    return closed;
  };
  monitor.Ready(POLLIN, 0);
  EXPECT_LE(closedByTheNode(), 1) << "one wake-up waited on several silent peers";
  for (int i = 0; i < 8 && closedByTheNode() < 4; ++i) monitor.Ready(POLLIN, 0);
  EXPECT_EQ(closedByTheNode(), 4);
  const std::optional<monitor::Status> status = Ask(found[0]);
  EXPECT_TRUE(status);
  for (int fd : silent) ::close(fd);
}

TEST(DoorFolderKeyTest, AStableKeyPerFolder) {
  EXPECT_EQ(DoorFolderKey("/bbs/doors/tavdor"), DoorFolderKey("/bbs/doors/tavdor"));
  EXPECT_NE(DoorFolderKey("/bbs/doors/tavdor"), DoorFolderKey("/bbs/doors/tavdor2"));
  EXPECT_EQ(DoorFolderKey("/bbs/doors/tavdor").size(), 16u);
  EXPECT_EQ(DoorFolderKey("").find_first_not_of("0123456789abcdef"), std::string::npos);
}

}  // namespace
}  // namespace platform
