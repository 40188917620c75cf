#pragma once
// Games between two callers on two nodes of the door (TAVDOR.CFG's NODEPLAY=ON): the main
// menu's "Play Another Caller" lists the callers who wait for an opponent and joins one, or
// waits for one. The waiting caller's node hosts the game (every rule, the dice) with the
// joining caller as player 2; the joining node shows the host's screen, rows 1 to 24, in its
// own caller's emulation and character set, and sends its caller's keys, which the host lets
// through its key filter as player 2's keys only. Whoever leaves a game early (quits, hangs
// up, runs out of time, is put out, or whose node disappears) loses by forfeit.
#include <memory>
#include <string>

#include "game/shell/game_context.h"
#include "nodeplay/node_link.h"

// The main menu's N: back when the caller leaves the list, gives up waiting, or a game is over.
void PlayAnotherCaller(GameContext& context);

// Where the nodes that share this door's champions list meet: the folder the list is in.
std::string NodePlayFolder();

// The waiting caller's node: the game with the joiner as player 2, over the link.
void HostGame(GameContext& context, nodeplay::NodeLink& link, const std::string& joiner);
// The joining caller's node: the host's screen and this caller's keys, until the game ends.
void JoinedGame(GameContext& context, nodeplay::NodeLink& link, const std::string& host);

// Records this node's caller's result, as the end of any game does (tried again later in the
// call when the champions list cannot be written now), and logs the game with its opponent.
struct RankingOutcome;
void RecordNodeGame(GameContext& context, RankingOutcome outcome, const std::string& opponent);

// The one line both callers get when the other leaves early.
std::string LeftTheGameText(const std::string& name);
