// Whose nodes a monitor trusts, and a node that does not take connections.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/monitor_folder.h"
#include "platform/monitor_listing.h"
#include "platform/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kRoot = 0;
constexpr uid_t kBbs = 1001;    // owns the door folder
constexpr uid_t kOther = 1002;  // may write the door folder, or shares a runtime folder

TEST(WatchableUsersTest, RootTrustsOnlyItselfAndTheDoorFoldersOwner) {
  struct Case {
    uid_t monitor, doorOwner, owner;
    bool mayOwn, mayRun;
  };
  for (const Case& c : {
           Case{kRoot, kBbs, kRoot, true, true},
           Case{kRoot, kBbs, kBbs, true, true},
           Case{kRoot, kBbs, kOther, false, false},  // a planted node
           Case{kRoot, kRoot, kOther, false, false},
           Case{kBbs, kBbs, kBbs, true, true},
           Case{kBbs, kBbs, kRoot, false, true},  // root's folder is not the user's, its node is
           Case{kBbs, kRoot, kOther, false, false},
           Case{kOther, kBbs, kBbs, false, false},
       }) {
    const WatchableUsers users{c.monitor, c.doorOwner};
    EXPECT_EQ(users.MayOwn(c.owner), c.mayOwn) << c.monitor << " " << c.doorOwner << " " << c.owner;
    EXPECT_EQ(users.MayRun(c.owner), c.mayRun) << c.monitor << " " << c.doorOwner << " " << c.owner;
  }
}

// A socket in a private node folder, named after this process, that listens.
class NodeFolderTest : public ::testing::Test {
 protected:
  std::string Door() const { return RealFolder(folder.Path()); }
  std::string Nodes() const { return Door() + "/" + kNodeFolderName; }
  std::string OwnName() const { return NodeSocketName(static_cast<uint32_t>(::getpid())); }
  int Listen(int backlog) {
    ::close(OpenPrivateFolder(Nodes()));
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const std::optional<sockaddr_un> address = SocketAddress(-1, Nodes(), OwnName());
    EXPECT_TRUE(address);
    EXPECT_EQ(::bind(listener_, reinterpret_cast<const sockaddr*>(&*address), sizeof *address), 0);
    EXPECT_EQ(::listen(listener_, backlog), 0);
    return listener_;
  }
  ~NodeFolderTest() override {
    if (listener_ >= 0) ::close(listener_);
    for (int fd : clients_) ::close(fd);
  }

  TempFolder folder;
  int listener_ = -1;
  std::vector<int> clients_;
};

// Root's monitor, with a node folder and socket of a user who neither is root nor owns the
// door folder: not listed. Once that user owns the door folder, they are.
TEST_F(NodeFolderTest, RootPassesOverNodesOfAnyOtherUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root";
  Listen(4);
  ASSERT_EQ(FindNodeSockets(Nodes(), WatchableUsersOf(Door())).size(), 1u);
  ASSERT_EQ(::chown(Nodes().c_str(), kOther, kOther), 0);
  EXPECT_TRUE(FindNodeSockets(Nodes(), WatchableUsersOf(Door())).empty()) << "the folder";
  ASSERT_EQ(::chown(Nodes().c_str(), 0, 0), 0);
  ASSERT_EQ(::chown((Nodes() + "/" + OwnName()).c_str(), kOther, kOther), 0);
  EXPECT_TRUE(FindNodeSockets(Nodes(), WatchableUsersOf(Door())).empty()) << "the socket";
  EXPECT_TRUE(ListNodes(Door(), nullptr, 200).empty());

  ASSERT_EQ(::chown(Door().c_str(), kOther, kOther), 0);
  ASSERT_EQ(::chown(Nodes().c_str(), kOther, kOther), 0);
  EXPECT_EQ(FindNodeSockets(Nodes(), WatchableUsersOf(Door())).size(), 1u);
  // The node's process is root's (this test's): root's own nodes are always watchable.
  const std::vector<NodeListing> listed = ListNodes(Door(), nullptr, 200);
  ASSERT_EQ(listed.size(), 1u);
  ASSERT_EQ(::chown(Door().c_str(), 0, 0), 0);
}

// A node whose backlog is full (it does not accept: stopped, or flooded) keeps no monitor
// waiting: it is listed as not answering, and nothing is removed.
TEST_F(NodeFolderTest, ANodeThatDoesNotAcceptIsListedAsNotAnswering) {
  Listen(0);
  // Fill the backlog with connections nobody accepts.
  const std::optional<sockaddr_un> address = SocketAddress(-1, Nodes(), OwnName());
  for (int i = 0; i < 8; ++i) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    clients_.push_back(fd);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) break;
  }
  const std::vector<NodeListing> listed = ListNodes(Door(), nullptr, 200);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_FALSE(listed[0].answered);
  EXPECT_TRUE(fs::exists(Nodes() + "/" + OwnName()));
}

}  // namespace
}  // namespace platform
