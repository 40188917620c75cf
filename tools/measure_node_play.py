#!/usr/bin/env python3
"""Measures two TAVDOR nodes playing each other (NODEPLAY=ON), each in local mode in a
pseudo-terminal of its own, in one door folder.

Prints the CPU and wake-ups of a node idling at the main menu and of one waiting for an
opponent (they should be alike), and, once the second node has joined, how long a change of
the host's screen takes to reach the joining node's terminal after it reached the host's own
(the host draws both), and how soon a key of the joining caller comes back on their own
screen (to the host and back). A measurement, not a test: it asserts nothing.

    tools/measure_node_play.py [BUILD_DIR] [--seconds N] [--keys N]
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

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from measure_menu_idle import Terminal, cpu_seconds, wakeups  # noqa: E402


def start(folder, first, last):
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(folder)
        os.environ["TERM"] = "xterm"
        os.environ.pop("XDG_RUNTIME_DIR", None)
        os.execv("./TAVDOR", ["TAVDOR", first, last])
    return pid, Terminal(fd)


def idle(pid, term, seconds, what):
    term.pump(1.0)
    cpu0, wake0, t0 = cpu_seconds(pid), wakeups(pid), time.monotonic()
    term.pump(seconds)
    elapsed = time.monotonic() - t0
    cpu = cpu_seconds(pid) - cpu0
    wake = wakeups(pid) - wake0
    print(f"{what} for {elapsed:.1f} s: CPU {cpu:.3f} s ({100 * cpu / elapsed:.2f} % of one "
          f"core), {wake / elapsed:.1f} wake-ups a second")


def first_bytes(terms, timeout=5.0):
    """When each terminal next receives something, in seconds of the monotonic clock."""
    seen = [None] * len(terms)
    end = time.monotonic() + timeout
    while None in seen and time.monotonic() < end:
        fds = [t.fd for t, s in zip(terms, seen) if s is None]
        ready, _, _ = select.select(fds, [], [], 0.1)
        now = time.monotonic()
        for t in terms:
            if t.fd in ready:
                t.received += os.read(t.fd, 65536)
                seen[terms.index(t)] = now
    return seen


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir", nargs="?", default="build")
    parser.add_argument("--seconds", type=float, default=20.0)
    parser.add_argument("--keys", type=int, default=40)
    args = parser.parse_args()
    play = os.path.join(args.build_dir, "play")
    if not os.path.exists(os.path.join(play, "TAVDOR")):
        sys.exit(f"no {play}/TAVDOR: build the play folder first")
    folder = tempfile.mkdtemp(prefix="tavdor_nodeplay_")
    pids = []
    try:
        for name in os.listdir(play):
            shutil.copy2(os.path.join(play, name), folder)
        config = os.path.join(folder, "TAVDOR.CFG")
        with open(config, "rb") as f:
            lines = f.read().split(b"\r\n")
        while lines and lines[-1] == b"":
            lines.pop()
        lines = (lines + [b""] * 19)[:19] + [b"NODEPLAY=ON", b""]
        with open(config, "wb") as f:
            f.write(b"\r\n".join(lines))

        host_pid, host = start(folder, "Ann", "Host")
        pids.append(host_pid)
        host.wait_for(b"Selection?")
        idle(host_pid, host, args.seconds, "a node at the main menu")
        mark = len(host.received)
        host.send(b"n")
        host.wait_for(b"Opponent", since=mark)
        host.pump(0.5)
        host.send(b"b")
        host.wait_for(b"Waiting", since=mark)
        idle(host_pid, host, args.seconds, "a node waiting for an opponent")

        join_pid, joiner = start(folder, "Bob", "Join")
        pids.append(join_pid)
        joiner.wait_for(b"Selection?")
        joiner.pump(0.5)
        mark = len(joiner.received)
        joiner.send(b"n")
        joiner.wait_for(b"Host", since=mark)
        joiner.pump(0.5)
        joiner.send(b"1")
        joiner.wait_for(b"(Y/n)", since=mark)
        joiner.send(b"y")
        host.wait_for(b"Desired", timeout=10)
        joiner.wait_for(b"Desired", since=mark, timeout=10)
        host.pump(1.0)
        joiner.pump(1.0)

        gaps = []
        for i in range(args.keys):
            host.send(b"\x1b[C" if i % 2 else b"\x1b[D")
            seen = first_bytes([host, joiner])
            if None not in seen:
                gaps.append(1000 * (seen[1] - seen[0]))
            host.pump(0.05)
            joiner.pump(0.05)
        gaps.sort()
        print(f"the host's change on the joining node's terminal after the host's own, "
              f"{len(gaps)} changes: median {statistics.median(gaps):.2f} ms, 90th percentile "
              f"{gaps[len(gaps) * 9 // 10]:.2f} ms, slowest {gaps[-1]:.2f} ms")

        host.send(b"\r")
        joiner.wait_for(b"Standby", since=mark, timeout=10)
        joiner.pump(1.0)
        trips = []
        for i in range(args.keys):
            sent = time.monotonic()
            joiner.send(b"\x1b[C" if i % 2 else b"\x1b[D")
            seen = first_bytes([joiner])
            if seen[0] is not None:
                trips.append(1000 * (seen[0] - sent))
            joiner.pump(0.05)
        trips.sort()
        print(f"a key of the joining caller back on their own screen (through the host), "
              f"{len(trips)} keys: median {statistics.median(trips):.2f} ms, 90th percentile "
              f"{trips[len(trips) * 9 // 10]:.2f} ms, slowest {trips[-1]:.2f} ms")
    finally:
        for pid in pids:
            try:
                os.kill(pid, 9)
                os.waitpid(pid, 0)
            except OSError:
                pass
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
