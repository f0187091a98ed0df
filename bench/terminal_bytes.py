#!/usr/bin/python3
"""Terminal bytes, start-up time and memory of nodapex beside dialog and whiptail.

Each program runs in its own 80x25 pseudo-terminal, HOME and working directory
a new empty one, ESCDELAY=100. Its output is read as it comes, stamped with
time.perf_counter(), and fed to pyte (python3-pyte) whenever it pauses. A
cursor position request (CSI 6 n) and a secondary device attributes request
(CSI > c) are answered the moment they arrive, as a terminal does: the
position from the screen as painted up to the request, the attributes as
xterm 379 gives them.

Beside dialog and whiptail (TERM=xterm-256color, LANG=C.UTF-8):
  start ms     fork/exec until the first menu is painted: its title and
               topics (and the peers' buttons) are on the screen, every cell
               has been given a background colour, and then no byte comes for
               QUIET ms (30). The time is that of the last byte before the
               silence, so the quiet window itself is not counted.
  bytes        what the terminal received up to then, and for one Down.
  min          the least those could be: the UTF-8 bytes of the cells
               (character or attributes) that differ from the screen before.
  private      Private_Dirty from /proc/PID/smaps_rollup after the Down;
               VmHWM from /proc/PID/status at the same moment.
  --version    fork, exec and wait of "PROGRAM --version", output to /dev/null.
  idle         system calls in 5 s at the menu (strace -c -f -p PID).
  start ms, silent
               nodapex's start on a terminal that answers nothing: the wait
               for the answers to its questions at start, once.

nodapex alone, on xterm-256color in UTF-8 and on xterm, screen, linux and
vt100 with LANG=C, and on xterm-256color in UTF-8 where the terminal ignores
the repeat of a character (CSI n b) but answers: the bytes of the first menu, one Down in it, the
information form replacing the menu, Tab from the first field to the next,
and the modem list scrolling by one line (the sixteenth Down), each beside its
least (min). With --against OLD, the same for another build of the program,
and the ratio new/old.

A run starts the programs one after another (order rotated each run) and takes
ratios within the run; the tables show medians over RUNS runs after one
warm-up, [p25-p75] for the times.

  /usr/bin/python3 bench/terminal_bytes.py build/nodapex-stripped \
      [--runs 15] [--idle-runs 3] [--quiet-ms 30] [--against OLD-NODAPEX]
"""

import argparse
import codecs
import importlib.metadata
import fcntl
import os
import pty
import re
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

import pyte

COLS, ROWS = 80, 25
TITLE = "Please Make a Selection"
TOPICS = ["Apply for a New Node Number", "Update your Current Nodelist Entry"]
MENU = ["--menu", TITLE, "10", "40", "2", "1", TOPICS[0], "2", TOPICS[1]]
ESC = b"\x1b"
IDLE_SECONDS = 5
# Where the program is compared with itself: the terminal types the end-to-end
# tests run it under, each with the locale it gets there.
TERMINALS = [("xterm-256color", "C.UTF-8", True), ("xterm", "C", True),
             ("screen", "C", True), ("linux", "C", True), ("vt100", "C", True),
             ("xterm-256color", "C.UTF-8", False)]
# The information form as the end-to-end tests fill it in.
FORM_TEXT = b"Some BBS\rJohn Smith\r01/01/1960\r214-555-1234214-555-4321\rDallas\rtx75201"


class Screen(pyte.Screen):
    """pyte 0.8 with what a cell-exact diff of these programs' output needs."""

    last = " "
    repeats = True                  # honours CSI n b; else ignores it

    def draw(self, data):
        super().draw(data)
        if data:
            self.last = data[-1]

    def repeat_last(self, count=1, *args, **kwargs):        # REP, CSI n b
        if self.repeats:
            super().draw(self.last * max(count, 1))

    def erase_in_display(self, how=0, *args, **kwargs):
        # pyte 0.8 erases only cells written before: erase whole rows
        rows = {0: range(self.cursor.y + 1, self.lines),
                1: range(self.cursor.y)}.get(how, range(self.lines))
        for y in rows:
            line = self.buffer[y]
            for x in range(self.columns):
                line[x] = self.cursor.attrs
        self.dirty.update(rows)
        if how in (0, 1):
            self.erase_in_line(how)

    def select_graphic_rendition(self, *attrs, **kwargs):
        # bright colours 90-97/100-107 as colours 8-15, not as bold 30-37
        out, i = [], 0
        while i < len(attrs):
            a = attrs[i]
            if a in (38, 48):                 # 38;5;n or 38;2;r;g;b
                n = 3 if attrs[i + 1:i + 2] == (5,) else 5
                out += attrs[i:i + n]
                i += n
                continue
            if 90 <= a <= 97:
                out += [38, 5, a - 82]
            elif 100 <= a <= 107:
                out += [48, 5, a - 92]
            else:
                out.append(a)
            i += 1
        super().select_graphic_rendition(*out)


class Stream(pyte.Stream):
    """Decodes UTF-8 itself, so that pyte honours the line-drawing set."""

    csi = dict(pyte.Stream.csi, b="repeat_last")

    def __init__(self, screen):
        super().__init__(screen)
        self.use_utf8 = False
        self.decoder = codecs.getincrementaldecoder("utf-8")("replace")

    def feed_bytes(self, data):
        self.feed(self.decoder.decode(data))


def snapshot(screen):
    return [[screen.buffer[y][x] for x in range(COLS)] for y in range(ROWS)]


def min_bytes(before, after):
    """UTF-8 bytes of the cells that differ."""
    return sum(len(b.data.encode()) for ra, rb in zip(before, after)
               for a, b in zip(ra, rb) if a != b)


def has(screen, text):
    return any(text in line for line in screen.display)


class Tty:
    """One program in an 80x25 pty; times from just before the fork."""

    def __init__(self, argv, cwd, term="xterm-256color", lang="C.UTF-8",
                 answers=True, repeats=True):
        env = {"TERM": term, "LANG": lang, "HOME": cwd,
               "PATH": "/usr/bin:/bin", "ESCDELAY": "100"}
        self.name = os.path.basename(argv[0])
        self.t0 = time.perf_counter()
        pid, fd = pty.fork()
        if pid == 0:
            try:
                fcntl.ioctl(0, termios.TIOCSWINSZ,
                            struct.pack("HHHH", ROWS, COLS, 0, 0))
                os.chdir(cwd)
                os.execve(argv[0], argv, env)
            finally:
                os._exit(127)
        self.pid, self.fd = pid, fd
        self.screen = Screen(COLS, ROWS)
        self.screen.repeats = repeats
        self.stream = Stream(self.screen)
        self.pending = b""
        self.alive = True
        self.answers = answers

    def answer_requests(self):
        """Answers a cursor position request (CSI 6n) from the screen as
        painted up to it, and a secondary device attributes request (CSI > c),
        at once, in the order they came."""
        requests = (b"\x1b[6n", b"\x1b[>c")
        while self.answers:
            found = [(self.pending.find(r), r) for r in requests]
            found = [(i, r) for i, r in found if i >= 0]
            if not found:
                return
            i, r = min(found)
            self.stream.feed_bytes(self.pending[:i + len(r)])
            self.pending = self.pending[i + len(r):]
            if r == requests[0]:
                c = self.screen.cursor
                os.write(self.fd, b"\x1b[%d;%dR" % (c.y + 1, c.x + 1))
            else:
                os.write(self.fd, b"\x1b[>41;379;0c")

    def settle(self, quiet, ready, timeout=10.0):
        """Read until QUIET s pass without output while ready(screen) holds;
        return (time of the last byte, bytes read)."""
        got, last = 0, None
        since = time.perf_counter()
        deadline = since + timeout
        while True:
            now = time.perf_counter()
            if now > deadline:
                raise SystemExit(f"{self.name}: no settled screen in {timeout} s:\n"
                                 + "\n".join(self.screen.display))
            left = since + quiet - now
            if left <= 0:
                self.stream.feed_bytes(self.pending)
                self.pending = b""
                if last is not None and ready(self.screen):
                    return last, got
                since, left = now, quiet
            if select.select([self.fd], [], [], left)[0]:
                try:
                    data = os.read(self.fd, 65536)
                except OSError:
                    data = b""
                if not data:
                    raise SystemExit(f"{self.name} ended early:\n"
                                     + "\n".join(self.screen.display))
                last = since = time.perf_counter()
                got += len(data)
                self.pending += data
                self.answer_requests()

    def step(self, keys, quiet, ready):
        """Types KEYS; the bytes until the screen settles, and their least."""
        before = snapshot(self.screen)
        cursor = (self.screen.cursor.x, self.screen.cursor.y)
        os.write(self.fd, keys)
        _, got = self.settle(quiet, lambda s: ready(s) and (
            snapshot(s) != before or (s.cursor.x, s.cursor.y) != cursor))
        return got, min_bytes(before, snapshot(self.screen))

    def memory(self):
        with open(f"/proc/{self.pid}/status") as f:
            hwm = next(int(l.split()[1]) for l in f if l.startswith("VmHWM:"))
        with open(f"/proc/{self.pid}/smaps_rollup") as f:
            dirty = next(int(l.split()[1]) for l in f
                         if l.startswith("Private_Dirty:"))
        return hwm, dirty

    def wait(self, seconds):
        end = time.perf_counter() + seconds
        while time.perf_counter() < end:
            if os.waitpid(self.pid, os.WNOHANG)[0]:
                self.alive = False
                return True
            if select.select([self.fd], [], [], 0.01)[0]:
                try:
                    os.read(self.fd, 65536)
                except OSError:
                    pass
        return False

    def close(self, keys=(), quiet=0.03):
        """Type KEYS (each but the last awaited by its repaint), then make
        sure the program has ended: SIGTERM, then SIGKILL, by its PID."""
        try:
            for key in keys[:-1]:
                shown = snapshot(self.screen)
                os.write(self.fd, key)
                self.settle(quiet, lambda s: snapshot(s) != shown, timeout=5)
            if keys:
                os.write(self.fd, keys[-1])
        except (OSError, SystemExit) as e:
            print(f"warning: {self.name}: quitting: {e}", file=sys.stderr)
        ok = self.wait(3) if keys else False
        if not ok and self.alive:
            if keys:
                print(f"warning: {self.name} did not quit, terminating",
                      file=sys.stderr)
            os.kill(self.pid, signal.SIGTERM)
            if not self.wait(2):
                os.kill(self.pid, signal.SIGKILL)
                os.waitpid(self.pid, 0)
        os.close(self.fd)


class Program:
    def __init__(self, name, argv, marks, quit_keys):
        self.name, self.argv, self.quit_keys = name, argv, quit_keys
        # dialog's 40 columns cut the second topic short
        self.marks = [TITLE, TOPICS[0], TOPICS[1][:28]] + marks

    def painted(self, screen):
        text = "\n".join(screen.display)
        return (all(m in text for m in self.marks) and
                all(screen.buffer[y][x].bg != "default"
                    for y in range(ROWS) for x in range(COLS)))


def key_of(term, cap, fallback):
    """The bytes TERM's description gives a key (the program reads those)."""
    p = subprocess.run(["tput", "-T", term, cap], capture_output=True)
    return p.stdout if p.returncode == 0 and p.stdout else fallback


def nodapex_painted(screen):
    # The bar on row 25, the last part of the menu screen to arrive: light
    # grey, or reverse on a terminal without colours.
    bar = screen.buffer[ROWS - 1][COLS - 1]
    return has(screen, TOPICS[1]) and (bar.bg != "default" or bar.reverse)


def modem_list(screen):
    return has(screen, "Please choose your modem type/model")


def nodapex_steps(argv, term, lang, quiet, repeats=True):
    """Bytes and least bytes of each screen change of nodapex on one terminal."""
    down = key_of(term, "kcud1", b"\x1b[B")
    up = key_of(term, "kcuu1", b"\x1b[A")
    out = {}
    with tempfile.TemporaryDirectory(prefix="terminal_bytes.") as cwd:
        tty = Tty(argv, cwd, term, lang, repeats=repeats)
        try:
            blank = snapshot(tty.screen)
            _, got = tty.settle(quiet, nodapex_painted)
            out["first menu"] = (got, min_bytes(blank, snapshot(tty.screen)))
            out["menu Down"] = tty.step(down, quiet, lambda s: True)
            out["form for menu"] = tty.step(
                b"a", quiet, lambda s: has(s, " BBS Name") and s.cursor.y == 7)
            # A field left empty is refused: the name first, then Tab.
            name, rest = FORM_TEXT.split(b"\r", 1)
            os.write(tty.fd, name)
            tty.settle(quiet, lambda s: has(s, name.decode()))
            out["Tab to next field"] = tty.step(
                b"\t", quiet, lambda s: s.cursor.y != 7)
            # The rest filled in; F10 opens the modem list.
            os.write(tty.fd, rest)
            tty.settle(quiet, lambda s: has(s, "75201"))
            os.write(tty.fd, up)
            tty.settle(quiet, lambda s: s.cursor.y == 14)
            os.write(tty.fd, ESC + b"0")
            tty.settle(quiet, modem_list)
            # Sixteen of the modems are shown: the sixteenth Down scrolls.
            for _ in range(15):
                tty.step(down, quiet, lambda s: True)
            out["modem list scroll"] = tty.step(
                down, quiet, lambda s: not has(s, "2400 Baud"))
        finally:
            tty.close([ESC, b"Y"], quiet)
    return out


def measure_start(prog, quiet, answers=True):
    """One start, one Down, memory, quit."""
    with tempfile.TemporaryDirectory(prefix="terminal_bytes.") as cwd:
        tty = Tty(prog.argv, cwd, answers=answers)
        try:
            blank = snapshot(tty.screen)
            t, start_bytes = tty.settle(quiet, prog.painted)
            start_s = t - tty.t0
            menu = snapshot(tty.screen)
            key = b"\x1bOB" if (1 << 5) in tty.screen.mode else b"\x1b[B"
            t_key = time.perf_counter()
            os.write(tty.fd, key)
            t, key_bytes = tty.settle(quiet, lambda s: snapshot(s) != menu)
            key_s = t - t_key
            moved = snapshot(tty.screen)
            hwm, dirty = tty.memory()
        finally:
            tty.close(prog.quit_keys, quiet)
    return {"start_ms": start_s * 1e3, "start_bytes": start_bytes,
            "start_min": min_bytes(blank, menu),
            "key_ms": key_s * 1e3, "key_bytes": key_bytes,
            "key_min": min_bytes(menu, moved),
            "hwm_kb": hwm, "dirty_kb": dirty}


def version_ms(argv, n):
    """Median of N fork, exec and wait of ARGV, output to /dev/null."""
    null = os.open(os.devnull, os.O_WRONLY)
    times = []
    for _ in range(n):
        t0 = time.perf_counter()
        pid = os.fork()
        if pid == 0:
            os.dup2(null, 1)
            os.dup2(null, 2)
            try:
                os.execv(argv[0], argv)
            finally:
                os._exit(127)
        os.waitpid(pid, 0)
        times.append((time.perf_counter() - t0) * 1e3)
    os.close(null)
    return statistics.median(times)


def idle(progs, runs, quiet):
    """RUNS copies of each program at their menus, all straced at once."""
    tmp = tempfile.mkdtemp(prefix="terminal_bytes.")
    ttys, counts = [], {p.name: [] for p in progs}
    try:
        for r in range(runs):
            for p in progs:
                d = os.path.join(tmp, f"{p.name}{r}")
                os.mkdir(d)
                tty = Tty(p.argv, d)
                ttys.append((p, tty))
                tty.settle(quiet, p.painted)
        time.sleep(0.2)
        tracers = []
        for i, (p, tty) in enumerate(ttys):
            out = os.path.join(tmp, f"strace{i}.txt")
            tr = subprocess.Popen(["strace", "-f", "-c", "-o", out,
                                   "-p", str(tty.pid)],
                                  stderr=subprocess.PIPE, text=True)
            line = tr.stderr.readline()       # "strace: Process N attached"
            if "attached" not in line:
                raise SystemExit(f"strace -p {tty.pid}: {line.strip()}")
            tracers.append((p, tr, out))
        time.sleep(IDLE_SECONDS)
        for p, tr, out in tracers:
            tr.send_signal(signal.SIGINT)
        for p, tr, out in tracers:
            tr.communicate(timeout=10)
            with open(out) as f:
                total = [l.split() for l in f.read().splitlines()
                         if l.split()[-1:] == ["total"]]
            counts[p.name].append(int(total[0][3]) if total else 0)
    finally:
        for p, tty in ttys:
            tty.close()
        shutil.rmtree(tmp, ignore_errors=True)
    return counts


def need(*tools):
    missing = [t for t in tools if not shutil.which(t, path="/usr/bin:/bin")]
    if missing:
        raise SystemExit(f"missing {' '.join(missing)} (tools/deps.sh bench installs them)")
    return [shutil.which(t, path="/usr/bin:/bin") for t in tools]


def version(argv):
    p = subprocess.run(argv, capture_output=True, text=True)
    return (p.stdout + p.stderr).strip().splitlines()[0]


def ratio(a, b):
    return a / b if b else (float("nan") if a == 0 else float("inf"))


def med(xs):
    xs = [x for x in xs if x == x]            # drop nan (0/0)
    return statistics.median(xs) if xs else float("nan")


def quartiles(xs):
    if len(xs) < 2:
        return xs[0], xs[0]
    q = statistics.quantiles(xs, n=4)
    return q[0], q[2]


def side_by_side(progs, args, quiet):
    res = {p.name: [] for p in progs}
    for r in range(args.runs + 1):
        k = r % len(progs)
        for p in progs[k:] + progs[:k]:
            m = measure_start(p, quiet)
            m["version_ms"] = version_ms(p.argv[:1] + ["--version"], 20)
            if r:
                res[p.name].append(m)
    for rs in res.values():
        for m in rs:
            m["start_x"] = m["start_bytes"] / m["start_min"]
            m["key_x"] = m["key_bytes"] / m["key_min"]
    counts = idle(progs, args.idle_runs, quiet) if args.idle_runs else None

    rows = [("start ms", "start_ms"), ("start bytes", "start_bytes"),
            ("start min bytes", "start_min"), ("start bytes/min", "start_x"),
            ("key ms", "key_ms"), ("key bytes", "key_bytes"),
            ("key min bytes", "key_min"), ("key bytes/min", "key_x"),
            ("VmHWM kB", "hwm_kb"), ("private dirty kB", "dirty_kb"),
            ("--version ms", "version_ms")]
    peers = [p.name for p in progs[1:]]
    print(f"{'':17}" + "".join(f"{p.name:>21}" for p in progs)
          + "".join(f"{'ours/' + n:>15}" for n in peers))
    for label, key in rows:
        line = f"{label:17}"
        for p in progs:
            xs = [m[key] for m in res[p.name]]
            cell = f"{med(xs):.2f}" if isinstance(xs[0], float) else f"{med(xs):g}"
            if key.endswith("_ms"):
                lo, hi = quartiles(xs)
                cell += f" [{lo:.2f}-{hi:.2f}]"
            line += f"{cell:>21}"
        for n in peers:
            q = med([ratio(a[key], b[key]) for a, b in zip(res["nodapex"], res[n])])
            line += f"{q:>15.2f}"
        print(line)
    if counts:
        print(f"{'idle calls/5s':17}"
              + "".join(f"{med(counts[p.name]):>21g}" for p in progs))
    silent = [measure_start(progs[0], quiet, answers=False)["start_ms"]
              for _ in range(max(3, args.runs // 3))]
    lo, hi = quartiles(silent)
    print(f"{'start ms, silent':17}" + f"{med(silent):.2f} [{lo:.2f}-{hi:.2f}]".rjust(21))


def screen_changes(ours, against, args, quiet):
    builds = [("nodapex", ours)] + ([("before", against)] if against else [])
    for term, lang, repeats in TERMINALS:
        res = {name: [] for name, _ in builds}
        for r in range(args.change_runs):
            for name, argv in (builds if r % 2 == 0 else builds[::-1]):
                res[name].append(nodapex_steps(argv, term, lang, quiet, repeats))
        print(f"TERM={term} LANG={lang}" + ("" if repeats else " (repeats ignored)"))
        head = f"  {'':20}{'bytes':>8}{'min':>8}{'bytes/min':>11}"
        if against:
            head += f"{'before':>9}{'new/before':>12}"
        print(head)
        for step in res["nodapex"][0]:
            got = med([m[step][0] for m in res["nodapex"]])
            least = med([m[step][1] for m in res["nodapex"]])
            line = f"  {step:20}{got:>8g}{least:>8g}{ratio(got, least):>11.2f}"
            if against:
                old = med([m[step][0] for m in res["before"]])
                line += f"{old:>9g}{ratio(got, old):>12.2f}"
            print(line)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("nodapex")
    ap.add_argument("--runs", type=int, default=15)
    ap.add_argument("--change-runs", type=int, default=3)
    ap.add_argument("--idle-runs", type=int, default=3)
    ap.add_argument("--quiet-ms", type=float, default=30)
    ap.add_argument("--against", help="another build of nodapex to compare bytes with")
    args = ap.parse_args()
    ours = os.path.abspath(args.nodapex)
    dialog, whiptail, _ = need("dialog", "whiptail", "strace")
    quiet = args.quiet_ms / 1e3
    progs = [Program("nodapex", [ours], [], [ESC, b"Y"]),
             Program("dialog", [dialog] + MENU, ["OK", "<Cancel>"], [ESC]),
             Program("whiptail", [whiptail] + MENU, ["<Ok>", "<Cancel>"], [ESC])]
    print(f"# {version([ours, '--version'])} | dialog "
          f"{version([dialog, '--version']).split()[-1]} | "
          f"{version([whiptail, '--version'])} | pyte {importlib.metadata.version('pyte')} "
          f"| {os.cpu_count()} cpus, kernel {os.uname().release}")
    print(f"# {args.runs} runs after 1 warm-up, quiet window {args.quiet_ms:g} ms")
    side_by_side(progs, args, quiet)
    print(f"# screen changes, median of {args.change_runs} runs")
    screen_changes([ours], [os.path.abspath(args.against)] if args.against else None,
                   args, quiet)


if __name__ == "__main__":
    main()
