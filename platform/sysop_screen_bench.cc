// What the sysop's screen costs on a terminal: bytes and write() calls of a full repaint, of
// an unchanged screen and of the status line's clock ticking, written to a pseudo-terminal
// whose other end is drained by a thread, as a terminal emulator would.
//   cmake -DTAVDOR_BENCH=ON ... && ninja sysop_screen_bench && ./platform/sysop_screen_bench
#include <benchmark/benchmark.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <random>
#include <thread>

#include "platform/fake_platform.h"
#include "platform/linux_terminal.h"

namespace {

class Pty {
 public:
  Pty() {
    ::openpty(&master_, &slave_, nullptr, nullptr, nullptr);
    drain_ = std::thread([this] {
      char buffer[65536];
      while (running_ && ::read(master_, buffer, sizeof buffer) > 0) {
      }
    });
  }
  ~Pty() {
    running_ = false;
    ::write(slave_, "\n", 1);  // wakes the drain
    drain_.join();
    ::close(master_);
  }
  int TakeSlave() { return slave_; }  // the terminal closes it

 private:
  int master_ = -1, slave_ = -1;
  std::atomic<bool> running_{true};
  std::thread drain_;
};

// A text screen: light grey on black, a bright title and a status line in reverse.
void TextScreen(platform::VideoMemory& v) {
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      v.Char(column, row) = static_cast<uint8_t>('A' + (column + row) % 26);
      v.Attr(column, row) = row == 1 ? 0x0E : row == 25 ? 0x70 : 0x07;
    }
  }
}

// A board-like screen: box-drawing and block glyphs (three bytes each in UTF-8) in runs of
// ten cells of one colour.
void BoardScreen(platform::VideoMemory& v) {
  std::mt19937 rng(2);
  uint8_t attr = 0x07;
  for (int i = 0; i < 2000; ++i) {
    if (i % 10 == 0) attr = static_cast<uint8_t>(rng() & 0x7F);
    v.bytes[i * 2] = static_cast<uint8_t>(0xB0 + rng() % 48);
    v.bytes[i * 2 + 1] = attr;
  }
}

// The worst case: box-drawing and block glyphs (three bytes each in UTF-8), the colour
// changing from every cell to the next.
void GraphicsScreen(platform::VideoMemory& v) {
  std::mt19937 rng(1);
  for (int i = 0; i < 2000; ++i) {
    v.bytes[i * 2] = static_cast<uint8_t>(0xB0 + rng() % 48);
    v.bytes[i * 2 + 1] = static_cast<uint8_t>(rng());
  }
}

void Report(benchmark::State& state, const platform::LinuxTerminal& terminal, long flushes0,
            long writes0, long bytes0) {
  const double n = static_cast<double>(state.iterations());
  state.counters["bytes_per_flush"] = (terminal.stats().bytes - bytes0) / n;
  state.counters["writes_per_flush"] = (terminal.stats().writes - writes0) / n;
  state.counters["flushes_that_wrote"] = (terminal.stats().flushes - flushes0) / n;
}

template <void (*Fill)(platform::VideoMemory&)>
void BM_FullRepaint(benchmark::State& state) {
  Pty pty;
  platform::FakePlatform fake;
  Fill(fake.video);
  platform::LinuxTerminal terminal(fake.video, fake.console, false, pty.TakeSlave());
  terminal.Flush();
  const auto s = terminal.stats();
  for (auto _ : state) {
    terminal.Repaint();
    terminal.Flush();
  }
  Report(state, terminal, s.flushes, s.writes, s.bytes);
}
BENCHMARK(BM_FullRepaint<TextScreen>)->Name("FullRepaint/text");
BENCHMARK(BM_FullRepaint<BoardScreen>)->Name("FullRepaint/graphics_runs_of_10");
BENCHMARK(BM_FullRepaint<GraphicsScreen>)->Name("FullRepaint/graphics_worst_case");

void BM_UnchangedScreen(benchmark::State& state) {
  Pty pty;
  platform::FakePlatform fake;
  GraphicsScreen(fake.video);
  platform::LinuxTerminal terminal(fake.video, fake.console, false, pty.TakeSlave());
  terminal.Flush();
  const auto s = terminal.stats();
  for (auto _ : state) terminal.Flush();
  Report(state, terminal, s.flushes, s.writes, s.bytes);
}
BENCHMARK(BM_UnchangedScreen);

// The status line's clock: five cells of row 25 change, then the flush.
void BM_ClockTick(benchmark::State& state) {
  Pty pty;
  platform::FakePlatform fake;
  TextScreen(fake.video);
  platform::LinuxTerminal terminal(fake.video, fake.console, false, pty.TakeSlave());
  terminal.Flush();
  const auto s = terminal.stats();
  int tick = 0;
  for (auto _ : state) {
    ++tick;
    for (int c = 0; c < 5; ++c) fake.video.Char(40 + c, 25) = static_cast<uint8_t>('0' + (tick + c) % 10);
    terminal.Flush();
  }
  Report(state, terminal, s.flushes, s.writes, s.bytes);
}
BENCHMARK(BM_ClockTick);

}  // namespace
