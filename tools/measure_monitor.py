#!/usr/bin/env python3
"""Measures the sysop's monitor (TAVDOR -W) and what offering it costs a node.

A door runs headless as a BBS daemon starts it (DOOR32.SYS naming a socket, no terminal) and
waits at the menu. Prints:
  - the cost of an unwatched node over a while: wake-ups a second (the process's context
    switches), CPU, write calls, resident memory and its growth; with --baseline BUILD the
    same figures for a build without the monitor, side by side;
  - the same while a monitor is attached and the call is idle;
  - the attach time: from starting TAVDOR -W 1 on a pseudo-terminal until the node's menu
    and status line stand on it, over several attaches (each detached with Ctrl-]);
  - a key's round trip through the monitor: F2 sent until its beep and new status line are
    back on the monitor.

Usage: tools/measure_monitor.py BUILD_DIR [--baseline BUILD_DIR] [--seconds N] [--attaches N]
BUILD_DIR holds the play folder (play/TAVDOR, play/ANSI.EMU, play/TAVDOR.CFG).
"""
import argparse
import os
import pty
import re
import select
import socket
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from measure_remote import Caller, MENU, QUESTION, prepare, start  # noqa: E402

DETACH = b"\x1d"
F2 = b"\x1bOQ"


def proc_fields(pid):
    """Context switches, CPU seconds, write calls and resident kB of a running process."""
    status = open("/proc/%d/status" % pid).read()
    switches = sum(int(v) for v in re.findall(r"(?:non)?voluntary_ctxt_switches:\s+(\d+)", status))
    rss = int(re.search(r"VmRSS:\s+(\d+)", status).group(1))
    fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    cpu = (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    io = open("/proc/%d/io" % pid).read()
    writes = int(re.search(r"syscw:\s+(\d+)", io).group(1))
    return switches, cpu, writes, rss


def idle_cost(pid, seconds):
    s0, c0, w0, r0 = proc_fields(pid)
    t0 = time.time()
    time.sleep(seconds)
    s1, c1, w1, r1 = proc_fields(pid)
    t = time.time() - t0
    return {"wakeups/s": (s1 - s0) / t, "cpu %": 100 * (c1 - c0) / t, "writes": w1 - w0,
            "rss kB": r1, "rss growth kB": r1 - r0}


class Door:
    """A headless door at the menu, its caller on a socket pair."""

    def __init__(self, play):
        self.folder = tempfile.TemporaryDirectory()
        door, self.far = socket.socketpair()
        os.set_inheritable(door.fileno(), True)
        prepare(play, self.folder.name, door.fileno())
        self.program = start(self.folder.name, door.fileno())
        door.close()
        self.caller = Caller(self.far)
        if not self.caller.read_until(QUESTION):
            sys.exit("the ANSI question never came")
        self.far.send(b"Y")
        if not self.caller.read_until(MENU):
            sys.exit("the menu never came")
        self.caller.quiet(1.0)

    def close(self):
        self.far.close()
        self.program.wait(10)
        self.folder.cleanup()


class Monitor:
    """TAVDOR -W N on a pseudo-terminal of its own."""

    def __init__(self, folder, node=1):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(folder)
            os.execv("./TAVDOR", ["TAVDOR", "-W", str(node)])
        self.seen = b""

    def wait_for(self, pattern, timeout=10.0, start=0):
        end = time.time() + timeout
        while time.time() < end:
            if re.search(pattern, self.seen[start:], re.S):
                return True
            r, _, _ = select.select([self.fd], [], [], 0.01)
            if r:
                try:
                    self.seen += os.read(self.fd, 65536)
                except OSError:
                    return False
        return False

    def send(self, data):
        os.write(self.fd, data)

    def close(self):
        try:
            self.send(DETACH)
        except OSError:
            pass
        self.wait_for(rb"the call goes on", 5)
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def show(name, figures):
    print("  %-26s %s" % (name, "  ".join("%s %s" % (k, ("%.3f" % v) if isinstance(v, float) else v)
                                            for k, v in figures.items())))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--baseline", help="a build without the monitor, for comparison")
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--attaches", type=int, default=10)
    args = parser.parse_args()
    play = os.path.join(args.build, "play")
    if not os.path.exists(os.path.join(play, "TAVDOR")):
        sys.exit("no %s/TAVDOR: build the play folder first" % play)

    print("An idle node at the menu, %.0f s each:" % args.seconds)
    if args.baseline:
        base = Door(os.path.join(args.baseline, "play"))
        show("without the monitor", idle_cost(base.program.pid, args.seconds))
        base.close()
    door = Door(play)
    show("unwatched", idle_cost(door.program.pid, args.seconds))

    times = []
    for _ in range(args.attaches):
        t0 = time.time()
        monitor = Monitor(door.folder.name)
        if not monitor.wait_for(rb"Selection\? =>.*Time:\d+", 10):
            sys.exit("the monitor never showed the menu: %r" % monitor.seen[-300:])
        times.append(time.time() - t0)
        monitor.close()
    print("Attach time (TAVDOR -W 1 started until the menu and status line show), %d attaches:"
          % len(times))
    print("  median %.1f ms, fastest %.1f ms, slowest %.1f ms"
          % (1000 * statistics.median(times), 1000 * min(times), 1000 * max(times)))

    monitor = Monitor(door.folder.name)
    monitor.wait_for(rb"Selection\? =>.*Time:\d+", 10)
    time.sleep(0.5)
    monitor.wait_for(rb"$^", 0.2)  # takes in what is left
    rounds = []
    for _ in range(5):
        mark = len(monitor.seen)
        t0 = time.time()
        monitor.send(F2)
        # F2 beeps the local console and redraws the status line: both come back at once.
        if monitor.wait_for(rb"\x07", 5, mark):
            rounds.append(time.time() - t0)
        time.sleep(0.3)
    print("F2 on the monitor until its beep and new status line are back: median %.1f ms "
          "(%d of 5 seen)" % (1000 * statistics.median(rounds) if rounds else -1, len(rounds)))
    show("watched, idle", idle_cost(door.program.pid, args.seconds))
    monitor.close()
    show("unwatched again", idle_cost(door.program.pid, min(args.seconds, 10)))
    door.close()


if __name__ == "__main__":
    main()
