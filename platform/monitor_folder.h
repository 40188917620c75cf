#pragma once
// Where the nodes of one door folder offer their sysop's consoles: a folder only the door's
// user may enter (0700, owned by that user, no link), one socket in it per running node,
// named after the node's process. The runtime folder's ($XDG_RUNTIME_DIR/tavdor/<key of the
// door folder>) when there is one, else ".tavdor-nodes" in the door folder. A monitor looks in
// both, since the BBS may start the door without a runtime folder while the sysop's login
// has one.
//
// Socket addresses are limited to 107 bytes; a longer path is reached through the folder's
// open descriptor (/proc/self/fd/N/name).
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

inline constexpr const char* kNodeFolderName = ".tavdor-nodes";

// The key that tells door folders apart inside the runtime folder: 16 hex digits of a hash
// of the folder's real path.
std::string DoorFolderKey(const std::string& realFolder);

// The folders where the nodes of the door folder may offer their consoles, in the order a
// node tries them; runtimeDir is $XDG_RUNTIME_DIR (null or not absolute: none).
std::vector<std::string> NodeFolders(const std::string& realFolder, const char* runtimeDir);

// The real path of a folder; empty when it has none.
std::string RealFolder(const std::string& folder);

// Opens a folder that only this user may enter, making it (0700) when it is missing and
// closing it to others when it is ours; -1 when it cannot be used (not ours, a link, not a
// folder).
int OpenPrivateFolder(const std::string& path);
struct OpenFolder {
  int fd = -1;
  std::string path;
};
// The first of the node folders that can be used, made as needed and opened; fd -1 when none.
OpenFolder OpenNodeFolder(const std::string& realFolder, const char* runtimeDir);

std::string NodeSocketName(uint32_t pid);

// The address of a socket named name in the folder open as folderFd, at path.
std::optional<sockaddr_un> SocketAddress(int folderFd, const std::string& path,
                                         const std::string& name);

// The users whose node folders, socket files and node processes a monitor trusts. A user's
// monitor: folders and sockets of that user, nodes of that user or root. Root's monitor: root
// and the door folder's owner alone, for all three; so that nobody who may only write the door
// folder, or who shares a runtime folder, plants a node that root attaches to and types into.
struct WatchableUsers {
  uid_t monitor = 0;    // who runs the monitor
  uid_t doorOwner = 0;  // who owns the door folder

  bool MayOwn(uid_t owner) const;  // a node folder or socket file
  bool MayRun(uid_t peer) const;   // the node's process
  bool operator==(const WatchableUsers&) const = default;
};
// This process's monitor of the door folder.
WatchableUsers WatchableUsersOf(const std::string& realFolder);
// This process, with the door folder its own.
WatchableUsers OwnUsers();

struct NodeSocket {
  std::string folder;
  std::string name;
  int64_t madeNs = 0;                 // when the socket was made, for the listing's order
  WatchableUsers users = OwnUsers();  // whose node it may be
};

// The node sockets in a private folder, oldest first; nothing when the folder is missing or
// not private. Only folders and sockets owned by users may hold nodes.
std::vector<NodeSocket> FindNodeSockets(const std::string& folder,
                                        const WatchableUsers& users = OwnUsers());
// The same for the sockets of another kind, named prefix and a process number.
std::vector<NodeSocket> FindSockets(const std::string& folder, const std::string& prefix,
                                    const WatchableUsers& users = OwnUsers());

}  // namespace platform
