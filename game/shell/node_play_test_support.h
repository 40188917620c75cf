#pragma once
// Test support: one node of a game between two callers, its door remote on the fake platform,
// its link to the other node in memory (the peer is the other node), in a scratch folder of
// its own for the champions list.
#include <memory>

#include "door/scheduled_keys_test_support.h"
#include "game/shell/node_play.h"
#include "nodeplay/node_link.h"
#include "platform/fake_monitor_socket.h"
#include "platform/temp_folder.h"

struct NodePlayFixture : TempFolder, RemoteDoorFixture {
  Config config;
  GameState game;
  GameContext context{platform, door, config, game};
  std::shared_ptr<platform::FakeMonitorPeer> peer = std::make_shared<platform::FakeMonitorPeer>();
  nodeplay::NodeLink link{std::make_unique<platform::FakeMonitorSocket>(peer)};

  explicit NodePlayFixture(const char* caller) { door.UserName = caller; }
};
