// Throughput of AnsiScreen::PutChar on door output: plain text, and screens mixing text with
// the colour, cursor and erase sequences the door sends.
#include <benchmark/benchmark.h>

#include <string>

#include "comm/ansi_screen.h"
#include "platform/fake_platform.h"

namespace {

// About one megabyte of output built from a board-like screen: colour changes every few
// characters, cursor positions, clears to the end of the line, box-drawing bytes and CR LF.
std::string MixedOutput() {
  std::string screen = "\x1b[2J";
  for (int row = 1; row <= 24; ++row) {
    screen += "\x1b[" + std::to_string(row) + ";1H\x1b[37;1;40m\xb3";
    for (int point = 0; point < 12; ++point) {
      screen += point % 2 ? "\x1b[31;1;44m" : "\x1b[33;40m";
      screen += " \xdb\xdb ";
    }
    screen += "\x1b[0m\xb3 Pip count: 167\x1b[K\r\n";
  }
  screen += "\x1b[s\x1b[5A\x1b[10C\x1b[1;36mYour move \x1b[u\t\x08";
  std::string out;
  while (out.size() < (1u << 20)) out += screen;
  return out;
}

std::string PlainOutput() {
  const std::string line =
      " You May Page the SysOp between the Hours of 7:00am and 10:00pm. Press <ENTER>.\r\n";
  std::string out;
  while (out.size() < (1u << 20)) out += line;
  return out;
}

void Run(benchmark::State& state, const std::string& bytes) {
  platform::FakePlatform fake;
  fake.console.Window(1, 1, 80, 24);
  AnsiScreen screen(fake.console, fake.speaker, fake.clock);
  for (auto _ : state) {
    for (char c : bytes) screen.PutChar(static_cast<uint8_t>(c));
    benchmark::DoNotOptimize(fake.video.bytes.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(bytes.size()));
}

void BM_MixedTextAndSequences(benchmark::State& state) { Run(state, MixedOutput()); }
void BM_PlainText(benchmark::State& state) { Run(state, PlainOutput()); }

BENCHMARK(BM_MixedTextAndSequences)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainText)->Unit(benchmark::kMillisecond);

}  // namespace
