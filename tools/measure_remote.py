#!/usr/bin/env python3
"""Measures TAVDOR serving a caller over a socket, as a BBS starts it with a DOOR32.SYS.

Prints: how long the door takes from its start to the first byte of the ANSI question,
without the start-up's own pause and without the character-set probe's wait for the terminal's
answer (the probe answered at once, as a UTF-8 terminal does), and how long that probe takes;
the write calls and bytes that bring the title screen, the colour choice and the full board
to the caller; the CPU an idle door uses while it waits at the menu; the door's resident
memory, also after a flood of random bytes from the caller.

Usage: tools/measure_remote.py BUILD_DIR [--idle-seconds N] [--starts N]
BUILD_DIR holds the play folder (play/TAVDOR, play/ANSI.EMU, play/TAVDOR.CFG). The write
counts need strace; without it they are skipped.
"""
import argparse
import os
import random
import re
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time

MENU = b" Selection? =>"
QUESTION = b"Are You Using ANSI Graphics ?? (Y/n)"


def prepare(play, folder, fd):
    for name in ("TAVDOR", "ANSI.EMU"):
        shutil.copy(os.path.join(play, name), folder)
    cfg = open(os.path.join(play, "TAVDOR.CFG"), "rb").read().decode("cp437").split("\r\n")
    cfg[5] = folder            # where the drop file is
    cfg[6] = "DOOR32.SYS"
    cfg[7], cfg[8], cfg[9] = "6", "6", "3"
    cfg[10] = "9 0"
    open(os.path.join(folder, "TAVDOR.CFG"), "wb").write("\r\n".join(cfg).encode("cp437"))
    door32 = "2\r\n%d\r\n38400\r\nMeasure\r\n1\r\nMEASURING CALLER\r\nM\r\n100\r\n60\r\n1\r\n1\r\n" % fd
    open(os.path.join(folder, "DOOR32.SYS"), "wb").write(door32.encode())


class Caller:
    def __init__(self, sock):
        self.sock = sock
        self.sock.settimeout(0.05)
        self.received = b""

    def read_until(self, marker, timeout=10.0, start=0):
        end = time.time() + timeout
        while time.time() < end:
            if self.received.find(marker, start) >= 0:
                return True
            self.pump()
        return False

    def pump(self):
        try:
            data = self.sock.recv(65536)
            if data:
                self.received += data
        except socket.timeout:
            pass

    def quiet(self, seconds):
        """Reads until nothing came for the given time."""
        last = time.time()
        size = len(self.received)
        while time.time() - last < seconds:
            self.pump()
            if len(self.received) != size:
                size = len(self.received)
                last = time.time()


def start(folder, fd, trace=None):
    command = ["./TAVDOR"]
    if trace:
        command = ["strace", "-f", "-e", "trace=write,sendto,sendmsg,writev", "-o", trace] + command
    return subprocess.Popen(command, cwd=folder, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, pass_fds=[fd], start_new_session=True)


def writes_to(trace, fd):
    """The write calls on the line's descriptor in the trace, each with its byte count."""
    calls = []
    pattern = re.compile(r"^\d+\s+(write|sendto|sendmsg|writev)\((\d+),.*\)\s+=\s+(\d+)")
    for line in open(trace, errors="replace"):
        m = pattern.match(line)
        if m and int(m.group(2)) == fd:
            calls.append(int(m.group(3)))
    return calls


def cpu_seconds(pid):
    fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])
    return ticks / os.sysconf("SC_CLK_TCK")


def memory_kb(pid, key):
    for line in open("/proc/%d/status" % pid):
        if line.startswith(key + ":"):
            return int(line.split()[1])
    return -1


def measure_writes(play):
    if shutil.which("strace") is None:
        print("write calls: strace not found, skipped")
        return
    with tempfile.TemporaryDirectory() as folder:
        door, far = socket.socketpair()
        os.set_inheritable(door.fileno(), True)
        door_fd = door.fileno()
        prepare(play, folder, door_fd)
        trace = os.path.join(folder, "trace")
        program = start(folder, door.fileno(), trace)
        door.close()
        caller = Caller(far)
        if not caller.read_until(QUESTION):
            print("the ANSI question never came")
            program.kill()
            return
        caller.quiet(0.5)
        fd = door_fd
        before = len(writes_to(trace, fd))
        mark = len(caller.received)
        far.send(b"Y")
        caller.read_until(MENU, start=mark)
        caller.quiet(0.5)
        calls = writes_to(trace, fd)[before:]
        print("title screen and menu: %d write calls, %d bytes (%d bytes received)"
              % (len(calls), sum(calls), len(caller.received) - mark))

        # The colour choice (B), then the full board (Enter), each until the door waits.
        for key, name, marker in ((b"B", "colour choice", b"Press <ENTER> when Done...."),
                                  (b"\r", "full board", b"ROLL For Start <ENTER>")):
            before = len(writes_to(trace, fd))
            mark = len(caller.received)
            far.send(key)
            found = caller.read_until(marker, start=mark)
            caller.quiet(0.5)
            calls = writes_to(trace, fd)[before:]
            if not found:
                print("%s: not reached in this build" % name)
                break
            print("%s: %d write calls, %d bytes" % (name, len(calls), sum(calls)))
        far.close()
        program.wait(10)


PROBE = b"\x1b[6n"       # the cursor position request ending the character-set probe
WIPE = b"\r  \r"        # what the door sends once the probe is answered
STARTUP_PAUSE = 0.050    # the start-up's pause before the menu


def first_byte_after(sock, since_len, buffer, marker=None, timeout=10.0):
    """Reads until something (or the marker) has come after since_len; the moment the chunk
    that brought it arrived, and the buffer."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        sock.settimeout(max(0.001, end - time.monotonic()))
        try:
            data = sock.recv(65536)
        except socket.timeout:
            break
        if not data:
            break
        now = time.monotonic()
        buffer += data
        if marker is None and len(buffer) > since_len:
            return now, buffer
        if marker is not None and buffer.find(marker, since_len) >= 0:
            return now, buffer
    return None, buffer


def measure_startup(play, starts):
    exec_to_probe, own, probe = [], [], []
    for _ in range(starts):
        with tempfile.TemporaryDirectory() as folder:
            door, far = socket.socketpair()
            os.set_inheritable(door.fileno(), True)
            prepare(play, folder, door.fileno())
            t0 = time.monotonic()
            program = start(folder, door.fileno())
            door.close()
            t_probe, got = first_byte_after(far, 0, b"")
            t_probe_end, got = first_byte_after(far, 0, got, PROBE) if PROBE not in got else (t_probe, got)
            if t_probe is None or t_probe_end is None:
                print("start-up: no character-set probe came")
                program.kill()
                return
            t_answer = time.monotonic()
            far.send(b"\x1b[1;2R")  # one column on: a UTF-8 terminal
            mark = len(got)
            t_wipe, got = first_byte_after(far, mark, got)
            t_question, got = first_byte_after(far, mark, got, b" Are You")
            if t_wipe is None or t_question is None:
                print("start-up: the ANSI question never came")
                program.kill()
                return
            exec_to_probe.append(1000 * (t_probe - t0))
            own.append(1000 * (t_question - t_wipe - STARTUP_PAUSE))
            probe.append(1000 * (t_wipe - t_answer))
            far.close()
            program.wait(10)
    startup = [a + b for a, b in zip(exec_to_probe, own)]
    print("start-up to the ANSI question: median %.2f ms (start to the probe %.2f ms, then %.2f ms"
          " past the 50 ms pause), worst %.2f ms (%d starts)"
          % (statistics.median(startup), statistics.median(exec_to_probe), statistics.median(own),
             max(startup), len(startup)))
    print("character-set probe with an answering terminal: answer to the door's going on"
          " median %.2f ms, worst %.2f ms" % (statistics.median(probe), max(probe)))


def measure_idle_and_memory(play, idle_seconds):
    with tempfile.TemporaryDirectory() as folder:
        door, far = socket.socketpair()
        os.set_inheritable(door.fileno(), True)
        prepare(play, folder, door.fileno())
        program = start(folder, door.fileno())
        door.close()
        caller = Caller(far)
        caller.read_until(QUESTION)
        far.send(b"Y")
        caller.read_until(MENU)
        caller.quiet(0.5)

        cpu0, t0 = cpu_seconds(program.pid), time.time()
        time.sleep(idle_seconds)
        cpu1, t1 = cpu_seconds(program.pid), time.time()
        print("idle at the menu: %.2f %% of a core over %.0f s" % (100 * (cpu1 - cpu0) / (t1 - t0), t1 - t0))
        print("resident memory at the menu: %d kB (peak %d kB)"
              % (memory_kb(program.pid, "VmRSS"), memory_kb(program.pid, "VmHWM")))

        # A flood of random bytes (no Q, so that the door stays), read back as it comes.
        rng = random.Random(7)
        flood = bytes(b for b in (rng.randrange(256) for _ in range(2_000_000)) if b not in (0x51, 0x71))
        far.setblocking(False)
        sent = 0
        end = time.time() + 30
        while sent < len(flood) and time.time() < end and program.poll() is None:
            try:
                sent += far.send(flood[sent:sent + 65536])
            except BlockingIOError:
                pass
            try:
                far.recv(1 << 20)
            except BlockingIOError:
                pass
        alive = program.poll() is None
        print("after a flood of %d random bytes: %s, resident %d kB (peak %d kB)"
              % (sent, "still running" if alive else "ended with %s" % program.returncode,
                 memory_kb(program.pid, "VmRSS") if alive else -1,
                 memory_kb(program.pid, "VmHWM") if alive else -1))
        t = time.time()
        far.close()
        program.wait(15)
        print("hang-up to exit: %.2f s, exit code %d" % (time.time() - t, program.returncode))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--idle-seconds", type=float, default=10)
    parser.add_argument("--starts", type=int, default=20)
    args = parser.parse_args()
    play = os.path.join(args.build, "play")
    if not os.path.exists(os.path.join(play, "TAVDOR")):
        sys.exit("no %s/TAVDOR: build the play folder first" % play)
    measure_startup(play, args.starts)
    measure_writes(play)
    measure_idle_and_memory(play, args.idle_seconds)


if __name__ == "__main__":
    main()
