#!/usr/bin/env python3
"""Measures how TAVDOR waits: wake-ups and CPU of idle doors, and how soon a key is answered.

Doors are started as a BBS starts them with a DOOR32.SYS: the caller on one end of a socket
pair, the door on the other, no terminal (headless, as on a BBS), each in a folder of its own.
Beside them runs a baseline: a loop that sleeps 1 ms at a time, measured the same way.

Prints, for each state a caller waits in (the menu, the colour choice, the move prompt) and
for setup's menu: wake-ups a second and CPU (% of one core), over a few windows. Then the
answer time of a menu key (from the key written to the socket to the first byte of the
answer) and of an arrow key at the move prompt, alone and beside many idle doors, each menu
key beside a trivial program that echoes a byte on the same kind of socket, woken from the
same sleep, measured in turn with it; the CPU of a door whose caller stopped reading; and how
many bytes of a paste into the chat arrive. A measurement, not a test: it asserts nothing.

    tools/measure_waits.py [BUILD_DIR] [--window S] [--windows N] [--nodes N] [--keys N]

--scale N instead starts N idle doors on two cores (taskset), and prints their CPU and
wake-ups together, the proportional memory (Pss) of each, a menu key's answer beside the echo
program, and keys pressed around a clock minute's change, when every door has its minute's
work. --key-flood N has N callers each press a menu key every 100 ms for a while.
"""
import argparse
import os
import pty
import random
import select
import selectors
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time

MENU = b" Selection? =>"
QUESTION = b"Are You Using ANSI Graphics ?? (Y/n)"
COLOURS = b"Press <ENTER> when Done...."
MOVE = b" Move Pip"

BASELINE_C = r"""
#include <time.h>
int main(void) {
  struct timespec ms = {0, 1000000};
  for (;;) nanosleep(&ms, 0);
}
"""

# The least a program can do for a key: sleep in poll() on its socket, read the byte and send
# one back.
ECHO_C = r"""
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>
int main(int argc, char** argv) {
  int fd = atoi(argv[1]);
  char c;
  for (;;) {
    struct pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, -1) < 0) continue;
    if (read(fd, &c, 1) <= 0) return 0;
    if (write(fd, &c, 1) != 1) return 0;
  }
}
"""


def compile_c(folder, name, source):
    path = os.path.join(folder, name)
    open(path + ".c", "w").write(source)
    subprocess.check_call(["cc", "-O2", "-o", path, path + ".c"])
    return path


class Echo:
    """The echo program with its caller on a socket pair, started as the doors are."""

    def __init__(self, binary, cpus=None):
        near, self.caller = socket.socketpair()
        os.set_inheritable(near.fileno(), True)
        command = [binary, str(near.fileno())]
        if cpus:
            command = ["taskset", "-c", cpus] + command
        self.program = subprocess.Popen(command, pass_fds=[near.fileno()])
        near.close()
        self.caller.setblocking(False)
        self.answer_ms(b"x")  # running and answering

    def answer_ms(self, key, timeout=5.0):
        sent = time.monotonic()
        self.caller.send(key)
        if not readable(self.caller, timeout):
            return None
        self.caller.recv(65536)
        return 1000 * (time.monotonic() - sent)

    def close(self):
        self.caller.close()
        self.program.wait(5)


def readable(sock, timeout):
    """Whether the socket has something to read within the timeout (poll, so that descriptor
    numbers past 1024 work)."""
    p = select.poll()
    p.register(sock, select.POLLIN)
    return bool(p.poll(max(0.0, timeout) * 1000))


def cpu_seconds(pid):
    fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def wakeups(pid):
    for line in open("/proc/%d/status" % pid):
        if line.startswith("voluntary_ctxt_switches:"):
            return int(line.split()[1])
    return 0


def prepare(play, folder, fd, link=False):
    """The door's folder. Linked, the program and the emulation are hard links to the play
    folder's, so that many doors share the program's pages, as the nodes of a BBS do."""
    for name in ("TAVDOR", "ANSI.EMU"):
        if link:
            os.link(os.path.join(play, name), os.path.join(folder, name))
        else:
            shutil.copy(os.path.join(play, name), folder)
    cfg = open(os.path.join(play, "TAVDOR.CFG"), "rb").read().decode("cp437").split("\r\n")
    cfg[5] = folder
    cfg[6] = "DOOR32.SYS"
    cfg[7], cfg[8], cfg[9] = "6", "6", "3"
    cfg[10] = "9 0"
    open(os.path.join(folder, "TAVDOR.CFG"), "wb").write("\r\n".join(cfg).encode("cp437"))
    door32 = "2\r\n%d\r\n38400\r\nMeasure\r\n1\r\nMEASURING CALLER\r\nM\r\n100\r\n60\r\n1\r\n1\r\n" % fd
    open(os.path.join(folder, "DOOR32.SYS"), "wb").write(door32.encode())


class Node:
    """One door with its caller on a socket pair."""

    def __init__(self, play, sndbuf=None, cpus=None, base=None):
        self.folder = tempfile.mkdtemp(prefix="tw", dir=base)
        door, self.caller = socket.socketpair()
        if sndbuf:
            door.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, sndbuf)
            self.caller.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, sndbuf)
        os.set_inheritable(door.fileno(), True)
        prepare(play, self.folder, door.fileno(), link=base is not None)
        command = ["./TAVDOR"]
        if cpus:
            command = ["taskset", "-c", cpus] + command
        self.program = subprocess.Popen(command, cwd=self.folder, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        pass_fds=[door.fileno()], start_new_session=True)
        door.close()
        self.caller.setblocking(False)
        self.received = b""

    @property
    def pid(self):
        return self.program.pid

    def pump(self, seconds):
        end = time.monotonic() + seconds
        while True:
            left = end - time.monotonic()
            if left <= 0:
                return
            if readable(self.caller, left):
                try:
                    data = self.caller.recv(65536)
                except BlockingIOError:
                    continue
                if not data:
                    return
                self.received += data

    def wait_for(self, marker, since=0, timeout=15.0):
        end = time.monotonic() + timeout
        while self.received.find(marker, since) < 0:
            if time.monotonic() > end:
                raise SystemExit("no %r within %.0f s; last: %r" % (marker, timeout, self.received[-200:]))
            self.pump(0.002)

    def send(self, data):
        self.caller.send(data)

    def answer_ms(self, key, timeout=5.0):
        """Milliseconds from the key's send to the first byte back; None without an answer."""
        mark = len(self.received)
        sent = time.monotonic()
        self.send(key)
        while len(self.received) == mark:
            if not readable(self.caller, timeout):
                return None
            self.received += self.caller.recv(65536)
        return 1000 * (time.monotonic() - sent)

    def settle(self, quiet=0.3):
        size = -1
        while size != len(self.received):
            size = len(self.received)
            self.pump(quiet)

    def reach_menu(self):
        self.wait_for(QUESTION)
        self.send(b"Y")
        self.wait_for(MENU)
        self.settle()

    def answered(self, key, seconds):
        mark = len(self.received)
        self.send(key)
        self.pump(seconds)
        return len(self.received) > mark

    def reach_move_prompt(self):
        """From the menu: backgammon, the first colour, rolls until the caller's move, found
        when an arrow key there is answered."""
        mark = len(self.received)
        self.send(b"B")
        self.wait_for(COLOURS, mark)
        self.settle()
        self.send(b"\r")
        end = time.monotonic() + 90
        while time.monotonic() < end:
            self.settle(0.4)
            tail = self.received[-400:]
            if (tail.rfind(MOVE) >= 0 and self.answered(b"\x1b[C", 1.0)
                    and self.answered(b"\x1b[C", 1.0)):
                self.settle()
                return
            self.send(b"R" if tail.rfind(MENU) > tail.rfind(b"\r\n") else b"\r")
        raise SystemExit("never reached the caller's move prompt")

    def close(self):
        self.caller.close()
        try:
            self.program.wait(10)
        except subprocess.TimeoutExpired:
            self.program.kill()
        shutil.rmtree(self.folder, ignore_errors=True)


def watch(pids, seconds):
    """Wake-ups a second and % of a core, per process, over one window."""
    before = {p: (wakeups(p), cpu_seconds(p)) for p in pids}
    t0 = time.monotonic()
    time.sleep(seconds)
    elapsed = time.monotonic() - t0
    return {p: ((wakeups(p) - before[p][0]) / elapsed, 100 * (cpu_seconds(p) - before[p][1]) / elapsed)
            for p in pids}


def report_idle(label, pid, baseline, window, windows):
    rows = [watch([pid, baseline], window) for _ in range(windows)]
    wake = [r[pid][0] for r in rows]
    cpu = [r[pid][1] for r in rows]
    base_wake = [r[baseline][0] for r in rows]
    base_cpu = [r[baseline][1] for r in rows]
    print("%-22s %8.2f wake-ups/s  %6.3f %% CPU   (1-ms loop beside it: %6.0f wake-ups/s, %5.2f %%)"
          % (label, statistics.mean(wake), statistics.mean(cpu), statistics.mean(base_wake),
             statistics.mean(base_cpu)))


def start_baseline(folder):
    source = os.path.join(folder, "baseline.c")
    binary = os.path.join(folder, "baseline")
    open(source, "w").write(BASELINE_C)
    subprocess.check_call(["cc", "-O2", "-o", binary, source])
    return subprocess.Popen([binary])


def setup_idle_pid(play, folder):
    for name in os.listdir(play):
        shutil.copy2(os.path.join(play, name), folder)
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(folder)
        os.environ["TERM"] = "xterm"
        os.execv("./setup", ["setup"])
    end = time.monotonic() + 10
    seen = b""
    while b"Configure" not in seen and time.monotonic() < end:
        ready, _, _ = select.select([fd], [], [], 0.1)
        if ready:
            seen += os.read(fd, 65536)
    time.sleep(3.0)  # past the opening screen's pauses

    def drain():
        try:
            while select.select([fd], [], [], 0)[0]:
                os.read(fd, 65536)
        except OSError:
            pass
    return pid, fd, drain


def latency_line(label, values):
    values = sorted(values)
    if not values:  # e.g. a move prompt with a single pip that can move: no key redraws
        print("%-34s no key was answered with a change of the screen" % label)
        return
    print("%-34s median %6.2f ms, 90th %6.2f ms, worst %6.2f ms (%d keys)"
          % (label, statistics.median(values), values[len(values) * 9 // 10], values[-1], len(values)))


def side_by_side(label, times, echo_times):
    latency_line(label, times)
    if echo_times:
        latency_line("  the echo program in turn with it", echo_times)
        print("%-34s %.1f x the echo program's median" % (
            "", statistics.median(times) / statistics.median(echo_times)))


def menu_key_times(node, keys, echo=None, echo_times=None):
    times = []
    for _ in range(keys):
        if echo is not None:
            time.sleep(0.05)  # both asleep a while before their key
            ms = echo.answer_ms(b"i")
            if ms is not None:
                echo_times.append(ms)
        mark = len(node.received)
        ms = node.answer_ms(b"i")
        if ms is None:
            raise SystemExit("no answer to a menu key")
        times.append(ms)
        node.wait_for(b"Press <ENTER>..", mark)
        node.settle(0.05)
        node.send(b"\r")
        node.wait_for(b"Rolling", mark)
        node.settle(0.05)
        mark = len(node.received)
        node.send(b"\r")
        node.wait_for(MENU, mark)
        node.settle(0.05)
    return times


def arrow_key_times(node, keys):
    # A step to the next pip that can move; with a single such pip nothing is redrawn, and
    # that key is left out.
    times = []
    for _ in range(keys):
        ms = node.answer_ms(b"\x1b[C", 1.0)
        if ms is not None:
            times.append(ms)
        node.settle(0.1)
    return times


def memory_kb(pid, key):
    for line in open("/proc/%d/status" % pid):
        if line.startswith(key + ":"):
            return int(line.split()[1])
    return -1


def flood_bytes(total):
    """Random bytes, then endless escape sequences, then a telnet subnegotiation that never
    ends, generated a block at a time. The random bytes leave out the menu's Q (which would end
    the call), B and A (whose games pause for the computer's moves and so take a flood slowly)
    and P (the sysop's paging)."""
    import random
    rng = random.Random(1994)
    third = total // 3
    made = 0
    while made < third:
        block = bytes(b for b in rng.randbytes(65536) if chr(b) not in "QqBbAaPp")
        made += len(block)
        yield block
    made = 0
    while made < third:
        made += 65536
        yield b"\x1b[" * 32768
    yield b"\xff\xfa"
    made = 0
    while made < total - 2 * third:
        made += 65536
        yield b"x" * 65536


def measure_flood(play, total):
    """A telnet caller floods the door; its memory must stay flat and it must still answer."""
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    caller = socket.create_connection(listener.getsockname())
    door, _ = listener.accept()
    listener.close()
    folder = tempfile.mkdtemp(prefix="tf")
    os.set_inheritable(door.fileno(), True)
    prepare(play, folder, door.fileno())
    program = subprocess.Popen(["./TAVDOR"], cwd=folder, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               pass_fds=[door.fileno()], start_new_session=True)
    door.close()
    node = Node.__new__(Node)
    node.caller, node.received, node.program, node.folder = caller, b"", program, folder
    caller.setblocking(False)
    node.reach_menu()
    rss0 = memory_kb(program.pid, "VmRSS")
    sent = 0
    t0 = time.monotonic()
    deadline = t0 + 600
    for block in flood_bytes(total):
        view = memoryview(block)
        while view and program.poll() is None and time.monotonic() < deadline:
            _, writable, _ = select.select([caller], [caller], [], 1.0)
            try:
                while True:
                    node.received = node.received[-4096:] + caller.recv(1 << 20)
            except (BlockingIOError, ConnectionError):
                pass
            if writable:
                try:
                    n = caller.send(view[:65536])
                    sent += n
                    view = view[n:]
                except BlockingIOError:
                    pass
        if program.poll() is not None or time.monotonic() >= deadline:
            break
    elapsed = time.monotonic() - t0
    alive = program.poll() is None
    peak = memory_kb(program.pid, "VmHWM") if alive else -1
    print("flood of %d bytes in %.0f s (%.1f MB/s): %s; resident %d kB before, peak %d kB"
          % (sent, elapsed, sent / elapsed / 1e6, "still running" if alive else "ended",
             rss0, peak))
    if alive:
        caller.send(b"\xff\xf0")  # the subnegotiation ends
        node.settle(1.0)
        answered = None
        for key in (b"\r", b"N", b"\x1b", b" "):
            ms = node.answer_ms(key, 5.0)
            if ms is not None:
                answered = (key, ms)
                break
            node.settle(0.5)
        print("after the flood: %s" % ("a key answered in %.1f ms (%r)" % (answered[1], answered[0])
                                        if answered else "no key answered"))
        t = time.monotonic()
        caller.close()
        program.wait(15)
        print("hang-up to exit: %.2f s, exit code %d" % (time.monotonic() - t, program.returncode))
    shutil.rmtree(folder, ignore_errors=True)


def reach_menus(doors, timeout=120.0):
    """Every door to its menu at once: Y to the ANSI question (the character-set probe goes
    unanswered, as from a terminal that does not answer), until each shows the menu."""
    selector = selectors.DefaultSelector()
    stage = {}
    for d in doors:
        selector.register(d.caller, selectors.EVENT_READ, d)
        stage[d] = 0
        d.received = b""
    waiting = len(doors)
    end = time.monotonic() + timeout
    while waiting and time.monotonic() < end:
        for key, _ in selector.select(0.5):
            d = key.data
            try:
                data = d.caller.recv(65536)
            except BlockingIOError:
                continue
            d.received = d.received[-200:] + data
            if stage[d] == 0 and QUESTION in d.received:
                d.send(b"Y")
                stage[d], d.received = 1, b""
            elif stage[d] == 1 and MENU in d.received:
                stage[d] = 2
                waiting -= 1
    selector.close()
    if waiting:
        raise SystemExit("%d of %d doors never reached the menu" % (waiting, len(doors)))


def pss_kb(pid):
    for line in open("/proc/%d/smaps_rollup" % pid):
        if line.startswith("Pss:"):
            return int(line.split()[1])
    return -1


def back_to_menu(node, mark):
    """From the first instructions page (after "i") back to the menu."""
    node.wait_for(b"Press <ENTER>..", mark)
    node.settle(0.05)
    node.send(b"\r")
    node.wait_for(b"Rolling", mark)
    node.settle(0.05)
    mark = len(node.received)
    node.send(b"\r")
    node.wait_for(MENU, mark)
    node.settle(0.05)


def minute_change_keys(probes, minutes):
    """Keys pressed around the clock's minute change, each to a door of its own at the menu, at
    moments from 0.1 s before the change to 1.1 s after it, most in its first milliseconds."""
    offsets = [-0.1, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.3, 0.6, 1.1][:len(probes)]
    times = []
    marks = {}
    for _ in range(minutes):
        now = time.time()
        change = (int(now) // 60 + 1) * 60
        if change - now < 1.0:
            change += 60
        for node, offset in zip(probes, offsets):
            while time.time() < change + offset:
                time.sleep(0.0005)
            marks[node] = len(node.received)
            ms = node.answer_ms(b"i")
            if ms is None:
                raise SystemExit("no answer at the minute's change")
            times.append((offset, ms))
        for node in probes:
            back_to_menu(node, marks[node])
    return times


def measure_scale(play, count, window, keys, minutes, cpus):
    # The measuring script keeps off the doors' cores.
    others = set(os.sched_getaffinity(0)) - {int(c) for c in cpus.split(",")}
    if others:
        os.sched_setaffinity(0, others)
    base = tempfile.mkdtemp(prefix="tavdor_scale_", dir=os.path.dirname(os.path.abspath(play)))
    doors, probes = [], []
    echo = None
    try:
        t0 = time.monotonic()
        for _ in range(count):
            doors.append(Node(play, cpus=cpus, base=base))
        reach_menus(doors)
        print("%d doors started and at the menu in %.1f s (on cores %s)"
              % (count, time.monotonic() - t0, cpus))
        time.sleep(2.0)
        pids = [d.pid for d in doors]
        before = {p: (wakeups(p), cpu_seconds(p)) for p in pids}
        t1 = time.monotonic()
        time.sleep(window)
        elapsed = time.monotonic() - t1
        wake = sum(wakeups(p) - before[p][0] for p in pids) / elapsed
        cpu = sum(cpu_seconds(p) - before[p][1] for p in pids) / elapsed
        ncpu = len(cpus.split(","))
        pss = sorted(pss_kb(p) for p in pids)
        print("%d idle doors: %.3f %% of the %d cores together, %.1f wake-ups/s in all"
              % (count, 100 * cpu / ncpu, ncpu, wake))
        print("Pss per door: median %d kB, most %d kB" % (statistics.median(pss), pss[-1]))

        scratch = tempfile.mkdtemp(dir=base)
        echo = Echo(compile_c(scratch, "echo", ECHO_C), cpus)
        node = Node(play, cpus=cpus, base=base)
        probes.append(node)
        node.reach_menu()
        echo_times = []
        side_by_side("menu key beside %d idle doors" % count,
                     menu_key_times(node, keys, echo, echo_times), echo_times)
        for _ in range(9):
            probes.append(Node(play, cpus=cpus, base=base))
        reach_menus(probes[1:])
        for p in probes:
            p.received = b""
        times = minute_change_keys(probes, minutes)
        latency_line("menu key at the minute's change", [ms for _, ms in times])
        print("  by moment: " + ", ".join("%+.2f s: %.1f ms" % (o, ms) for o, ms in times))
    finally:
        if echo:
            echo.close()
        for d in doors + probes:
            d.close()
        shutil.rmtree(base, ignore_errors=True)


def measure_key_flood(play, callers, seconds, cpus):
    """Every caller presses a menu key every 100 ms (the instructions, Enter, Enter, and again):
    the time from each key to the first byte of its answer."""
    base = tempfile.mkdtemp(prefix="tavdor_flood_", dir=os.path.dirname(os.path.abspath(play)))
    doors = []
    try:
        for _ in range(callers):
            doors.append(Node(play, cpus=cpus, base=base))
        reach_menus(doors)
        selector = selectors.DefaultSelector()
        rng = random.Random(26)
        state = {}
        start = time.monotonic()
        for d in doors:
            selector.register(d.caller, selectors.EVENT_READ, d)
            state[d] = {"next": start + rng.random() * 0.1, "sent": None, "key": b"i"}
        times, unanswered = [], 0
        end = start + seconds
        while time.monotonic() < end:
            now = time.monotonic()
            for d in doors:
                st = state[d]
                if now >= st["next"]:
                    if st["sent"] is not None:
                        unanswered += 1
                    tail = d.received[-60:]
                    st["key"] = b"i" if tail.rfind(MENU) >= 0 else b"\r"
                    d.received = b""
                    d.send(st["key"])
                    st["sent"] = time.monotonic()
                    st["next"] += 0.1
            wait = max(0.0, min(state[d]["next"] for d in doors) - time.monotonic())
            for key, _ in selector.select(wait):
                d = key.data
                try:
                    data = d.caller.recv(65536)
                except BlockingIOError:
                    continue
                st = state[d]
                if st["sent"] is not None and data:
                    times.append(1000 * (time.monotonic() - st["sent"]))
                    st["sent"] = None
                d.received = d.received[-200:] + data
        selector.close()
        latency_line("%d callers, a key every 100 ms each" % callers, times)
        print("  keys without an answer within 100 ms: %d" % unanswered)
    finally:
        for d in doors:
            d.close()
        shutil.rmtree(base, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir", nargs="?", default="build")
    parser.add_argument("--window", type=float, default=10.0, help="seconds of one window")
    parser.add_argument("--windows", type=int, default=3)
    parser.add_argument("--nodes", type=int, default=100, help="idle doors beside the measured one")
    parser.add_argument("--keys", type=int, default=30)
    parser.add_argument("--flood", type=int, default=0,
                        help="bytes of random input, escape sequences and telnet to send (0: none)")
    parser.add_argument("--scale", type=int, default=0, help="idle doors on two cores (0: none)")
    parser.add_argument("--minutes", type=int, default=2,
                        help="minute changes at which keys are pressed in the scale run")
    parser.add_argument("--key-flood", type=int, default=0,
                        help="callers that each press a menu key every 100 ms (0: none)")
    parser.add_argument("--flood-seconds", type=float, default=10.0)
    parser.add_argument("--cpus", default="0,1", help="the doors' cores in the scale runs")
    args = parser.parse_args()
    play = os.path.join(args.build_dir, "play")
    if not os.path.exists(os.path.join(play, "TAVDOR")):
        sys.exit("no %s/TAVDOR: build the play folder first" % play)

    if args.flood:
        measure_flood(play, args.flood)
        return
    if args.scale:
        measure_scale(play, args.scale, args.window, args.keys, args.minutes, args.cpus)
    if args.key_flood:
        measure_key_flood(play, args.key_flood, args.flood_seconds, args.cpus)
    if args.scale or args.key_flood:
        return
    scratch = tempfile.mkdtemp(prefix="tavdor_measure_")
    baseline = start_baseline(scratch)
    nodes = []
    try:
        node = Node(play)
        nodes.append(node)
        node.reach_menu()
        report_idle("menu", node.pid, baseline.pid, args.window, args.windows)
        echo = Echo(compile_c(scratch, "echo", ECHO_C))
        echo_times = []
        side_by_side("menu key, answer", menu_key_times(node, args.keys, echo, echo_times),
                     echo_times)

        node.reach_move_prompt()
        report_idle("move prompt", node.pid, baseline.pid, args.window, args.windows)
        latency_line("arrow key at the move prompt", arrow_key_times(node, args.keys))
        node.close()
        nodes.remove(node)

        node = Node(play)
        nodes.append(node)
        node.reach_menu()
        mark = len(node.received)
        node.send(b"B")
        node.wait_for(COLOURS, mark)
        node.settle()
        report_idle("colour choice", node.pid, baseline.pid, args.window, args.windows)
        node.close()
        nodes.remove(node)

        setup_folder = os.path.join(scratch, "setup")
        os.mkdir(setup_folder)
        spid, sfd, drain = setup_idle_pid(play, setup_folder)
        drain()
        report_idle("setup's menu", spid, baseline.pid, args.window, args.windows)
        os.kill(spid, 15)
        os.close(sfd)
        os.waitpid(spid, 0)

        # A caller who stops reading: the door fills its output and must wait for room.
        node = Node(play, sndbuf=4096)
        nodes.append(node)
        node.reach_menu()
        for _ in range(30):
            node.send(b"i")
            time.sleep(0.15)
            node.send(b"\r")
            time.sleep(0.15)
            node.send(b"\r")
            time.sleep(0.15)
        row = watch([node.pid], args.window)[node.pid]
        mark = len(node.received)
        node.settle(1.0)
        print("%-22s %8.2f wake-ups/s  %6.3f %% CPU   (%d bytes were waiting for the caller)"
              % ("caller not reading", row[0], row[1], len(node.received) - mark))
        node.close()
        nodes.remove(node)

        # Many idle doors at the menu, and one answering keys beside them.
        crowd = []
        for _ in range(args.nodes):
            n = Node(play)
            crowd.append(n)
            nodes.append(n)
        for n in crowd:
            n.reach_menu()
        rows = watch([n.pid for n in crowd], args.window)
        wake = [r[0] for r in rows.values()]
        cpu = [r[1] for r in rows.values()]
        print("%d idle doors at the menu: %.2f wake-ups/s each (most %.2f), %.3f %% CPU each (most %.3f)"
              % (len(crowd), statistics.mean(wake), max(wake), statistics.mean(cpu), max(cpu)))
        node = Node(play)
        nodes.append(node)
        node.reach_menu()
        echo_times = []
        side_by_side("menu key beside %d idle doors" % len(crowd),
                     menu_key_times(node, args.keys, echo, echo_times), echo_times)
        echo.close()
    finally:
        for n in nodes:
            n.close()
        baseline.kill()
        baseline.wait()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
