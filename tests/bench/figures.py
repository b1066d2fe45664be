"""Measures tessel's hot paths and its start, and prints the figures as a
Markdown report with the ratios the targets are stated in.

    /usr/bin/python3 tests/bench/figures.py BENCH_BUILD_DIR GAME_BINARY [RUNS]
"""
import ctypes
import glob
import json
import os
import platform
import re
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")

from desktop import Game, VirtualDisplay, kill

BUILD, GAME = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
RUNS = int(sys.argv[3]) if len(sys.argv) > 3 else 30
BENCH = os.path.join(BUILD, "tests", "bench")
DUMMY = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")


def google_benchmark():
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "benchmark.json")
        subprocess.run([os.path.join(BENCH, "repaint_bench"), "--benchmark_out=" + out, "--benchmark_out_format=json",
                        "--benchmark_repetitions=15", "--benchmark_enable_random_interleaving=true",
                        "--benchmark_report_aggregates_only=true"],
                       cwd=ROOT, env=DUMMY, capture_output=True, check=True)
        with open(out) as written:
            report = json.load(written)
    return {b["run_name"]: b["real_time"] for b in report["benchmarks"] if b["aggregate_name"] == "median"}


def instructions(mode, times=100, env=DUMMY):
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "callgrind.out")
        run = subprocess.run(["valgrind", "--tool=callgrind", "--toggle-collect=tessel_measured",
                              "--callgrind-out-file=" + out, os.path.join(BENCH, "repaint_probe"), mode, str(times)],
                             cwd=ROOT, env=env, capture_output=True, text=True)
        return int(re.search(r"Collected : (\d+)", run.stderr).group(1)) / times


def allocations(mode):
    """Heap allocations per run of mode: the difference between 150 and 50 runs, over 100."""
    counts = []
    for times in (50, 150):
        run = subprocess.run(["valgrind", os.path.join(BENCH, "repaint_probe"), mode, str(times)],
                             cwd=ROOT, env=DUMMY, capture_output=True, text=True)
        counts.append(int(re.search(r"total heap usage: ([\d,]+) allocs", run.stderr).group(1).replace(",", "")))
    return (counts[1] - counts[0]) / 100


def flip_instructions(depth):
    with VirtualDisplay(depth=depth) as display:
        env = dict(os.environ, DISPLAY=display.name, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
        return instructions("flip", 50, env)


def first_frames(env_base):
    """Start to first frame and peak memory for the game and the two comparison programs, interleaved."""
    programs = {"game": GAME, "bare": os.path.join(BENCH, "bare_start"),
                "same work": os.path.join(BENCH, "same_work_start")}
    seen = {name: ([], []) for name in programs}
    with tempfile.TemporaryDirectory() as folder:
        result = os.path.join(folder, "first-flip")
        for _ in range(RUNS):
            for name, binary in programs.items():
                env = dict(env_base, LD_PRELOAD=os.path.join(BENCH, "first_flip.so"), TESSEL_FIRST_FLIP=result,
                           TESSEL_T0=str(time.monotonic_ns()))
                process = subprocess.Popen([binary], cwd=ROOT, env=env, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL)
                try:
                    process.wait(30)
                finally:
                    kill(process)
                with open(result) as written:
                    elapsed, peak = written.read().split()
                os.remove(result)
                seen[name][0].append(int(elapsed) / 1e6)
                seen[name][1].append(int(peak))
    return {name: (statistics.median(t), statistics.median(m)) for name, (t, m) in seen.items()}


def bytes_read_from_res():
    """Bytes the game reads below res/, under strace in Xvfb: up to the title's first
    frame (its picture) and up to the game's first frame (everything a course reads)."""
    with tempfile.TemporaryDirectory() as folder, VirtualDisplay() as display:
        log = os.path.join(folder, "strace")
        with Game(display, GAME, ROOT, wrapper=["strace", "-f", "-e", "trace=openat,read,close", "-o", log]) as game:
            game.find_window()
            title = game.wait_for_change(b"")
            game.keys("x")
            game.wait_for_change(title)
            game.keys("Escape")
            game.wait_for_exit(30)
        opened, read = {}, {}
        for line in open(log):
            pid = line.split()[0]
            found = re.search(r'openat\(AT_FDCWD, "(res/[^"]+)".*\) = (\d+)$', line)
            if found:
                opened[(pid, found.group(2))] = found.group(1)
                continue
            found = re.search(r"(read|close)\((\d+)[,)].*\) = (\d+)$", line)
            if found and (pid, found.group(2)) in opened:
                path = opened[(pid, found.group(2))]
                if found.group(1) == "close":
                    del opened[(pid, found.group(2))]
                else:
                    read[path] = read.get(path, 0) + int(found.group(3))
    return read.get("res/about/back.bmp", 0), sum(read.values())


IDLE_SECONDS = 5
PRESSES = 40


class KeySender:
    """Presses keys through XTest straight from this process, so that the time a
    key is sent is known to the microsecond (xdotool's own start would blur it)."""

    def __init__(self, display_name):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(display_name.encode())

    def press(self, name):
        """Sends a press and its release; returns when the press left, in CLOCK_MONOTONIC ns."""
        code = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(name.encode()))
        self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
        self.x11.XFlush(self.display)
        sent = time.monotonic_ns()
        self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
        self.x11.XFlush(self.display)
        return sent

    def close(self):
        self.x11.XCloseDisplay(self.display)


def cpu_ns(pid):
    """The process's time on a processor so far, every thread's, in nanoseconds."""
    total = 0
    for task in glob.glob("/proc/%d/task/*/schedstat" % pid):
        with open(task) as stat:
            total += int(stat.read().split()[0])
    return total


def flips(log):
    try:
        with open(log) as written:
            return [int(line) for line in written if line.strip()]
    except FileNotFoundError:
        return []


def key_delays(sender, log, keys):
    """PRESSES presses of the keys in turn, each timed from its sending to the end of the next flip, in ms."""
    delays = []
    for n in range(PRESSES):
        painted = len(flips(log))
        sent = sender.press(keys[n % len(keys)])
        deadline = time.time() + 2
        while len(flips(log)) <= painted and time.time() < deadline:
            time.sleep(0.002)
        now = flips(log)
        if len(now) > painted:
            delays.append((now[painted] - sent) / 1e6)
        time.sleep(0.05)
    return delays


def at_rest(library):
    """Idle load on each screen and key-to-frame times, for the game and the bare
    waiting program, on one SDL 1.2 library: {what: (percent of a core, [ms])}."""
    env = {"SDL_AUDIODRIVER": "dummy"}
    if library:
        env["LD_LIBRARY_PATH"] = library
    # How to reach each screen, and the keys whose repaints are timed there.
    bare = os.path.join(BENCH, "bare_wait")
    cases = [("game, title", GAME, (), (), None), ("game, game screen", GAME, (), ("x",), ("Left", "Right")),
             ("game, help", GAME, (), ("x", "y"), None), ("bare program", bare, (), (), ("Left",)),
             ("bare program, the game's subsystems", bare, ("--same-subsystems",), (), ("Left",))]
    figures = {}
    with tempfile.TemporaryDirectory() as folder, VirtualDisplay() as display:
        for what, binary, args, reach, timed in cases:
            log = os.path.join(folder, what.replace(" ", "_") + ".flips")
            extra = dict(env, LD_PRELOAD=os.path.join(BENCH, "flip_log.so"), TESSEL_FLIP_LOG=log,
                         SDL_VIDEO_X11_WMCLASS="tessel")
            with Game(display, binary, ROOT, args=args, extra_env=extra) as game:
                game.find_window()
                sender = KeySender(display.name)
                time.sleep(1)
                for key in reach:
                    sender.press(key)
                    time.sleep(0.5)
                time.sleep(1)
                before = cpu_ns(game.process.pid)
                time.sleep(IDLE_SECONDS)
                load = 100.0 * (cpu_ns(game.process.pid) - before) / 1e9 / IDLE_SECONDS
                delays = key_delays(sender, log, timed) if timed else []
                sender.close()
                figures[what] = (load, delays)
    return figures


def libraries():
    """Each SDL 1.2 library here, by name, with the folder to load it from (None: the classic one)."""
    compat = next(iter(glob.glob("/usr/lib/*/sdl12-compat")), None)
    return [("classic SDL 1.2", None)] + ([("sdl12-compat", compat)] if compat else [])


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(share * (len(ordered) - 1))))]


def delay_cells(delays):
    """A table's cells for key-to-frame times: median, 95th percentile and slowest; empty without any."""
    if not delays:
        return " | | "
    return "%.1f ms | %.1f ms | %.1f ms" % (statistics.median(delays), percentile(delays, 0.95), max(delays))


def report_at_rest():
    print("### At rest and a key's way to the screen, Xvfb (depth 24)")
    print()
    print("Processor time over %d s on a still screen (percent of one core, every thread's, from /proc's schedstat), and %d keys sent"
          " through XTest, each timed from its sending to the end of the flip that follows it;"
          " beside `bare_wait`, which only waits in `SDL_WaitEvent` and repaints at each key, with the video"
          " subsystem alone and with the game's four (timer, audio, video, joystick)." % (IDLE_SECONDS, PRESSES))
    print()
    print("| library | program and screen | idle load | key to frame, median | 95th percentile | slowest |")
    print("|---|---|---|---|---|---|")
    for label, library in libraries():
        for what, (load, delays) in at_rest(library).items():
            timing = delay_cells(delays)
            print("| %s | %s | %.2f %% | %s |" % (label, what, load, timing))
    print()


# The window's sizes measured: the screen that gives it, and whether F11 puts it in full screen.
WINDOW_CASES = [("640×480 window", "1366x768", False), ("1920×1440 window", "3840x2160", False),
                ("full screen, 3840×2160", "3840x2160", True)]


def medians_in_window(env, full, core=None):
    """The game's whole repaint and the bare program's frame of the same size, in µs,
    on one screen; with core, each program on that core alone."""
    pinned = ["taskset", "-c", str(core)] if core is not None else []
    flag = ["--full-screen"] if full else []
    game = subprocess.run(pinned + [os.path.join(BENCH, "window_repaint")] + flag, cwd=ROOT, env=env,
                          capture_output=True, text=True, check=True).stdout.splitlines()[-1].split()
    bare = subprocess.run(pinned + [os.path.join(BENCH, "bare_frame")] + game[0].split("x") + flag, cwd=ROOT, env=env,
                          capture_output=True, text=True, check=True).stdout.split()
    return game[0], float(game[1]), float(bare[1])


def keys_in_window(display, library, full):
    """Key-to-frame times (ms) of the real game on one screen, in full screen where asked."""
    env = {"SDL_AUDIODRIVER": "dummy"}
    if library:
        env["LD_LIBRARY_PATH"] = library
    with tempfile.TemporaryDirectory() as folder:
        log = os.path.join(folder, "flips")
        extra = dict(env, LD_PRELOAD=os.path.join(BENCH, "flip_log.so"), TESSEL_FLIP_LOG=log)
        with Game(display, GAME, ROOT, extra_env=extra) as game:
            game.find_window()
            sender = KeySender(display.name)
            time.sleep(1)
            for key in ("x",) + (("F11",) if full else ()):
                sender.press(key)
                time.sleep(1)
            delays = key_delays(sender, log, ("Right", "Left"))
            sender.close()
    return delays


def report_window_sizes():
    print("### The desktop's window at each size, Xvfb (depth 24)")
    print()
    print("One whole repaint (`ModuleGame::draw`: the game screen drawn, its picture scaled into the window and"
          " shown, every pixel new), median of 200, beside `bare_frame`, a bare SDL 1.2 program that shows one frame"
          " of the same size (a picture of the window's size blitted whole and the window updated), in the same run:"
          " with the X server and each program wherever the system puts them, and with all of them on one core, where"
          " the server reads what the program wrote from the cache they share. And %d keys sent through XTest to the"
          " real game, each timed to the end of the frame that follows it." % PRESSES)
    print()
    print("| library | window | size | repaint | bare frame | ratio | on one core: repaint, bare frame, ratio |"
          " key to frame, median | 95th percentile | slowest |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    core = sorted(os.sched_getaffinity(0))[-1]
    for label, library in libraries():
        for what, screen, full in WINDOW_CASES:
            with VirtualDisplay(size=screen) as display:
                env = dict(os.environ, DISPLAY=display.name, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
                if library:
                    env["LD_LIBRARY_PATH"] = library
                size, game, bare = medians_in_window(env, full)
                delays = keys_in_window(display, library, full)
            with VirtualDisplay(size=screen) as display:
                os.sched_setaffinity(display.server.pid, {core})
                env["DISPLAY"] = display.name
                _, pinned_game, pinned_bare = medians_in_window(env, full, core)
            timing = delay_cells(delays)
            print("| %s | %s | %s | %.2f ms | %.2f ms | %.2f× | %.2f ms, %.2f ms, %.2f× | %s |" % (
                label, what, size, game / 1000, bare / 1000, game / bare, pinned_game / 1000, pinned_bare / 1000,
                pinned_game / pinned_bare, timing))
    print()


def main():
    commit = subprocess.run(["git", "-C", ROOT, "describe", "--always", "--dirty"], capture_output=True,
                            text=True).stdout.strip() or "?"
    print("Run on %s at commit %s by `scripts/bench`." % (time.strftime("%Y-%m-%d"), commit))
    print()
    cpu = next((line.split(":")[1].strip() for line in open("/proc/cpuinfo") if line.startswith("model name")), "?")
    system = subprocess.run(["sh", "-c", ". /etc/os-release; echo $PRETTY_NAME"], capture_output=True,
                            text=True).stdout.strip()
    print("Machine: %s, %d cores, %s, Linux %s." % (cpu, os.cpu_count(), system, platform.release()))
    print()
    report_at_rest()
    report_window_sizes()
    times = google_benchmark()
    floor = times["BM_Floor"]
    print("### Repaint on the dummy display (Google Benchmark, median of 15, randomly interleaved)")
    print()
    print("| what | time | ratio |")
    print("|---|---|---|")
    for name, label in [("BM_Repaint", "full repaint (`ModuleGame::draw`)"),
                        ("BM_Floor", "floor: the same blits and the counter's render"),
                        ("BM_FloorBlits", "the blits alone"), ("BM_FloorText", "the counter's render alone"),
                        ("BM_ButtonToFrame", "a button from SDL's queue to the flipped frame"),
                        ("BM_EmptyPoll", "an empty poll (the desktop's idle wait aside)"), ("BM_Shuffle", "a shuffle (250 moves)")]:
        ratio = "%.3f× the floor" % (times[name] / floor) if name == "BM_Repaint" else ""
        print("| %s | %.2f µs | %s |" % (label, times[name] / 1000, ratio))
    print()
    repaint, floor_ir, text_ir = instructions("repaint"), instructions("floor"), instructions("text")
    print("### Instructions and allocations (valgrind, repeatable)")
    print()
    print("| what | instructions | heap allocations |")
    print("|---|---|---|")
    print("| full repaint | %d (%.3f× the floor) | %.1f |" % (repaint, repaint / floor_ir, allocations("repaint")))
    print("| floor | %d | |" % floor_ir)
    print("| the counter's render alone | %d | %.1f |" % (text_ir, allocations("text")))
    print("| one flip, Xvfb at depth 24 | %d | |" % flip_instructions(24))
    print("| one flip, Xvfb at depth 16 | %d | |" % flip_instructions(16))
    print()
    title_bytes, game_bytes = bytes_read_from_res()
    print("### Bytes read below res/ (strace, Xvfb)")
    print()
    print("| up to | bytes |")
    print("|---|---|")
    print("| the title's first frame | %d |" % title_bytes)
    print("| the game's first frame | %d |" % game_bytes)
    print()
    for label, env in [("dummy display", DUMMY)]:
        report_start(label, first_frames(env))
    with VirtualDisplay() as display:
        report_start("Xvfb (depth 24, -noreset)",
                     first_frames(dict(os.environ, DISPLAY=display.name, SDL_VIDEODRIVER="x11",
                                       SDL_AUDIODRIVER="dummy")))


def report_start(label, figures):
    game, bare, same = figures["game"], figures["bare"], figures["same work"]
    print("### Start to the first frame, %s (median of %d interleaved runs)" % (label, RUNS))
    print()
    print("| program | time to first frame | peak resident memory |")
    print("|---|---|---|")
    for name in ("game", "same work", "bare"):
        print("| %s | %.1f ms | %d KiB |" % (name, figures[name][0], figures[name][1]))
    print("| game ÷ same work | %.3f× | %.3f× |" % (game[0] / same[0], game[1] / same[1]))
    print("| game ÷ bare | %.3f× | %.3f× |" % (game[0] / bare[0], game[1] / bare[1]))
    print()


if __name__ == "__main__":
    main()
