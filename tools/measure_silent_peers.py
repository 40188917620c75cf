#!/usr/bin/env python3
"""Measures what peers that connect to a node's monitor socket and say nothing cost its caller.

A door runs headless at the menu (DOOR32.SYS naming a socket, no terminal). A process of the
door's own user keeps the node's backlog full of connections that never send a byte. Prints
the caller's key round trip (I at the menu until the instructions' first page is back) without
and with those peers, and the door's CPU while they keep it busy.

Usage: tools/measure_silent_peers.py BUILD_DIR [--peers N] [--rounds N]
"""
import argparse
import glob
import os
import socket
import statistics
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from measure_monitor import Door, proc_fields  # noqa: E402
from measure_remote import MENU  # noqa: E402

PAGE = b"Press <ENTER>"


def round_trips(door, rounds):
    times = []
    for _ in range(rounds):
        mark = len(door.caller.received)
        t0 = time.time()
        door.far.send(b"I")
        if not door.caller.read_until(PAGE, 20, mark):
            sys.exit("the instructions never came")
        times.append(time.time() - t0)
        for _ in range(2):
            mark = len(door.caller.received)
            door.far.send(b"\r")
            door.caller.read_until(PAGE if _ == 0 else MENU, 20, mark)
        door.caller.quiet(0.3)
    return times


class SilentPeers:
    """Keeps up to n connections open on the node's socket, sending nothing, reopening each
    one the node closes."""

    def __init__(self, path, n):
        self.path, self.n, self.stop = path, n, False
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def run(self):
        peers = []
        while not self.stop:
            peers = [p for p in peers if not self.closed(p)]
            while len(peers) < self.n:
                s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                s.setblocking(False)
                try:
                    s.connect(self.path)
                except (BlockingIOError, OSError):
                    s.close()
                    break
                peers.append(s)
            time.sleep(0.005)
        for p in peers:
            p.close()

    @staticmethod
    def closed(s):
        try:
            if s.recv(1, socket.MSG_DONTWAIT | socket.MSG_PEEK) == b"":
                s.close()
                return True
        except BlockingIOError:
            return False
        except OSError:
            s.close()
            return True
        return False


def show(name, times):
    print("  %-22s median %.1f ms, slowest %.1f ms (%d rounds)"
          % (name, 1000 * statistics.median(times), 1000 * max(times), len(times)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--peers", type=int, default=16)
    parser.add_argument("--rounds", type=int, default=10)
    args = parser.parse_args()
    os.environ.pop("XDG_RUNTIME_DIR", None)  # the node folder is the door folder's own
    door = Door(os.path.join(args.build, "play"))
    sockets = glob.glob(os.path.join(door.folder.name, ".tavdor-nodes", "node-*"))
    if not sockets:
        sys.exit("the node offers no monitor socket")
    print("A caller's key round trip at the menu (I until the instructions are back):")
    show("alone", round_trips(door, args.rounds))
    peers = SilentPeers(sockets[0], args.peers)
    time.sleep(0.5)
    _, c0, _, _ = proc_fields(door.program.pid)
    t0 = time.time()
    show("%d silent peers" % args.peers, round_trips(door, args.rounds))
    _, c1, _, _ = proc_fields(door.program.pid)
    print("  the door's CPU meanwhile: %.0f %%" % (100 * (c1 - c0) / (time.time() - t0)))
    peers.stop = True
    peers.thread.join()
    door.close()


if __name__ == "__main__":
    main()
