#!/usr/bin/env python3
"""Measures TAVDOR waiting at its main menu, in local mode in a pseudo-terminal.

Prints the CPU the program uses while it idles at the menu (user plus system time from the
process's own accounting in /proc), its wake-ups a second, and how soon the echo of a menu
key reaches the sysop's terminal. A measurement, not a test: it asserts nothing.

    tools/measure_menu_idle.py [BUILD_DIR] [--seconds N] [--keys N]

BUILD_DIR defaults to ./build; the program and its files are copied from BUILD_DIR/play into a
temporary folder, so the play folder is left as it is.
"""
import argparse
import os
import pty
import select
import shutil
import statistics
import sys
import tempfile
import time


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # Fields 14 and 15 of the whole line (utime, stime) are 12 and 13 after the name.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def wakeups(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("voluntary_ctxt_switches:"):
                return int(line.split()[1])
    return 0


class Terminal:
    """The master side of the program's pseudo-terminal, with everything read so far."""

    def __init__(self, fd):
        self.fd = fd
        self.received = b""

    def pump(self, seconds):
        end = time.monotonic() + seconds
        while True:
            left = end - time.monotonic()
            if left <= 0:
                return
            ready, _, _ = select.select([self.fd], [], [], left)
            if ready:
                try:
                    data = os.read(self.fd, 65536)
                except OSError:
                    return
                if not data:
                    return
                self.received += data

    def wait_for(self, text, since=0, timeout=10.0):
        end = time.monotonic() + timeout
        while text not in self.received[since:]:
            if time.monotonic() > end:
                raise SystemExit(f"no {text!r} within {timeout} s")
            self.pump(0.005)
        return time.monotonic()

    def send(self, data):
        os.write(self.fd, data)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir", nargs="?", default="build")
    parser.add_argument("--seconds", type=float, default=30.0)
    parser.add_argument("--keys", type=int, default=30)
    args = parser.parse_args()

    play = os.path.join(args.build_dir, "play")
    if not os.path.exists(os.path.join(play, "TAVDOR")):
        sys.exit(f"no {play}/TAVDOR: build the play folder first")
    folder = tempfile.mkdtemp(prefix="tavdor_idle_")
    try:
        for name in os.listdir(play):
            shutil.copy2(os.path.join(play, name), folder)
        pid, fd = pty.fork()
        if pid == 0:
            os.chdir(folder)
            os.environ["TERM"] = "xterm"
            os.execv("./TAVDOR", ["TAVDOR", "Idle", "Measure"])
        term = Terminal(fd)
        term.wait_for(b"Selection?")
        term.pump(1.0)  # settled in the menu's wait

        cpu0, wake0, t0 = cpu_seconds(pid), wakeups(pid), time.monotonic()
        term.pump(args.seconds)
        elapsed = time.monotonic() - t0
        cpu = cpu_seconds(pid) - cpu0
        wake = wakeups(pid) - wake0
        print(f"idle at the menu for {elapsed:.1f} s: CPU {cpu:.3f} s "
              f"({100 * cpu / elapsed:.2f} % of one core), {wake / elapsed:.0f} wake-ups a second")

        echoes = []
        for _ in range(args.keys):
            mark = len(term.received)
            sent = time.monotonic()
            term.send(b"i")
            echoes.append(1000 * (term.wait_for(b"I", since=mark) - sent))
            term.wait_for(b"Press <ENTER>..", since=mark)
            mark = len(term.received)
            term.send(b"\r")
            term.wait_for(b"Rolling", since=mark)
            mark = len(term.received)
            term.send(b"\r")
            term.wait_for(b"Selection?", since=mark)
            term.pump(0.05)
        echoes.sort()
        print(f"echo of a menu key, {len(echoes)} keys: median {statistics.median(echoes):.2f} ms, "
              f"90th percentile {echoes[len(echoes) * 9 // 10]:.2f} ms, slowest {echoes[-1]:.2f} ms")

        term.send(b"q")
        term.pump(3.0)
        _, status = os.waitpid(pid, 0)
        print(f"exit code {os.waitstatus_to_exitcode(status)}")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
