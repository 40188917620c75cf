// What a byte drawn for a caller costs on the way out: a full board and the two instructions
// pages drawn by the door on a remote call (the emulation's sequences, the serial driver on
// the simulated UART and its interrupt controller, the host line on a socket pair, read by a
// caller's thread), beside a baseline that writes the same bytes to a socket pair of its own
// in one call per screen. Each reports the door thread's CPU per byte (ns_per_byte); the
// drawing also reports how many times the baseline's cost it is (x_baseline), from the
// baseline measured first in the same run.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "comm/ansi_screen.h"
#include "comm/serial_port.h"
#include "door/ansi_emulation.h"
#include "door/door.h"
#include "game/play/board_screen.h"
#include "game/rules/game_state.h"
#include "game/shell/instructions.h"
#include "platform/fake_platform.h"
#include "platform/hangup.h"
#include "platform/linux_serial.h"

namespace {

// A socket pair whose far end a thread of its own reads as fast as bytes come, keeping what
// it read while `keep` is set.
class DrainedSocket {
 public:
  DrainedSocket() {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) std::abort();
    near_ = fds[0];
    far_ = fds[1];
    reader_ = std::thread([this] {
      char buffer[65536];
      for (;;) {
        const ssize_t n = ::recv(far_, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        if (keep) kept.append(buffer, static_cast<size_t>(n));
        received.fetch_add(n, std::memory_order_relaxed);
      }
    });
  }
  ~DrainedSocket() {
    ::shutdown(near_, SHUT_RDWR);
    ::shutdown(far_, SHUT_RDWR);
    if (reader_.joinable()) reader_.join();
    ::close(near_);
    ::close(far_);
  }
  DrainedSocket(const DrainedSocket&) = delete;
  DrainedSocket& operator=(const DrainedSocket&) = delete;

  int Near() const { return near_; }
  int Far() const { return far_; }
  // Everything written to the near end, once the writing has ended.
  std::string Collect() {
    ::shutdown(near_, SHUT_WR);
    reader_.join();
    return kept;
  }
  // Waits until the reader has had `bytes` in all.
  void AwaitReceived(long bytes) const {
    while (received.load() < bytes) std::this_thread::yield();
  }

  std::atomic<bool> keep{false};
  std::string kept;
  std::atomic<long> received{0};

 private:
  int near_ = -1, far_ = -1;
  std::thread reader_;
};

// The real platform's waits as the line sees them: before a wait blocks, every source sends
// what is pending and takes in what is held; the wait itself is left out (nothing blocks).
class LineWaits : public platform::WaitRegistry {
 public:
  void Add(platform::WaitSource* source) override { sources_.push_back(source); }
  void Remove(platform::WaitSource* source) override { std::erase(sources_, source); }
  void UseLine(int) override {}
  void WaitForLine() override { BeforeWait(); }
  void BeforeWait() {
    for (platform::WaitSource* source : sources_) source->Flush();
  }
  void InputArrived() {
    for (platform::WaitSource* source : sources_) source->Ready(POLLIN, 0);
  }

 private:
  std::vector<platform::WaitSource*> sources_;
};

// A wait of the door: the screen drawn so far goes to the caller, who has read it and presses
// Enter.
class CallerAtTheWait : public platform::Idle {
 public:
  CallerAtTheWait(LineWaits& waits, int callerFd) : waits_(waits), callerFd_(callerFd) {}
  void Step() override {
    waits_.BeforeWait();
    if (::send(callerFd_, "\r", 1, MSG_NOSIGNAL) != 1) std::abort();
    waits_.InputArrived();
  }

 private:
  LineWaits& waits_;
  int callerFd_;
};

// A remote call on COM2, its line the near end of a drained socket pair.
struct RemoteCall {
  DrainedSocket socket;
  LineWaits waits;
  CallerAtTheWait idle{waits, socket.Far()};
  platform::FakePlatform fake;
  std::unique_ptr<platform::LinuxSerialHardware> hardware =
      platform::MakeLinuxSerialHardware(waits);
  platform::Platform platform{fake.video,     fake.console, fake.keyboard, fake.clock, fake.speaker,
                              fake.random,    idle,         fake.child,    fake.mouse, *hardware,
                              fake.exitChain, fake.system,  *hardware};
  SerialPort port{*hardware, fake.exitChain};
  AnsiScreen screen{fake.console, fake.speaker, fake.clock};
  Door door{platform, screen, port};

  RemoteCall() {
    hardware->UseDescriptor(2, socket.Near());
    screen.Reset();
    door.BeginCall();
    door.TimeLimit = 60;
    door.UserName = "MEASURING CALLER";
    door.Emulation = AnsiEmulation();
    fake.console.Window(1, 1, 80, 24);
    if (!door.OpenPort(2)) std::abort();
    door.SetBaud(38400);
    door.SetHandshake(true, true);
  }
  ~RemoteCall() {
    door.ClosePort();
    platform::ClearHangupForTest();
  }
};

using Drawing = void (*)(RemoteCall& call, GameState& game);

void FullBoard(RemoteCall& call, GameState& game) {
  BoardScreen board(call.door, game);
  call.door.ClrScr();
  board.DrawBoardFrame();
  board.DrawAllPips(game.Player1.Color, game.Player2.Color);
  call.waits.BeforeWait();
}

void InstructionsPages(RemoteCall& call, GameState&) {
  ShowInstructions(call.door);
  call.waits.BeforeWait();
}

GameState BackgammonGame() {
  GameState game;
  game.Variant = kBackgammon;
  game.Board.Clear();
  const int pips[][2] = {{1, 2}, {12, 5}, {17, 3}, {19, 5}, {24, -2}, {13, -5}, {8, -3}, {6, -5}};
  for (const auto& p : pips) game.Board[p[0]] = static_cast<int16_t>(p[1]);
  game.Player1.Name = "John Doe";
  game.Player1.Color = 10;
  game.Player2.Name = "COMPUTER";
  game.Player2.Color = 9;
  game.Player2.IsComputer = true;
  return game;
}

// The bytes one drawing sends the caller, as the caller receives them.
std::string BytesOf(Drawing drawing) {
  RemoteCall call;
  GameState game = BackgammonGame();
  call.socket.keep = true;
  drawing(call, game);
  return call.socket.Collect();
}

// Per drawing, the baseline's CPU time per byte, from its run before the drawing's.
std::map<std::string, double>& BaselineNsPerByte() {
  static std::map<std::string, double> measured;
  return measured;
}

void Baseline(benchmark::State& state, Drawing drawing) {
  const std::string bytes = BytesOf(drawing);
  DrainedSocket socket;
  long sent = 0;
  for (auto _ : state) {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n =
          ::send(socket.Near(), bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n <= 0) std::abort();
      done += static_cast<size_t>(n);
    }
    sent += static_cast<long>(bytes.size());
  }
  socket.AwaitReceived(
      sent);  // the loop's timing has ended: the reader's catching up is not counted
  state.counters["bytes"] = static_cast<double>(bytes.size());
}

void ThroughTheLine(benchmark::State& state, Drawing drawing) {
  const double bytes = static_cast<double>(BytesOf(drawing).size());
  RemoteCall call;
  GameState game = BackgammonGame();
  for (auto _ : state) drawing(call, game);
  state.counters["bytes"] = bytes;
}

}  // namespace

// The ratio to the baseline is worked out as the results are reported, where both are seen.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> shown = runs;
    for (Run& run : shown) {
      auto bytes = run.counters.find("bytes");
      if (bytes == run.counters.end() || bytes->second.value <= 0) continue;
      const double ns = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) *
                        1e9 / bytes->second.value;
      run.counters["ns_per_byte"] = ns;
      const std::string name = run.benchmark_name();
      const std::string drawing = name.substr(0, name.find('/'));
      if (name.find("socket_baseline") != std::string::npos) {
        BaselineNsPerByte()[drawing] = ns;
      } else if (auto base = BaselineNsPerByte().find(drawing);
                 base != BaselineNsPerByte().end() && base->second > 0) {
        run.counters["x_baseline"] = ns / base->second;
      }
    }
    ConsoleReporter::ReportRuns(shown);
  }
};

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("BM_FullBoard/socket_baseline", Baseline, &FullBoard)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_FullBoard/through_the_line", ThroughTheLine, &FullBoard)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_InstructionsPages/socket_baseline", Baseline, &InstructionsPages)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_InstructionsPages/through_the_line", ThroughTheLine,
                               &InstructionsPages)
      ->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
