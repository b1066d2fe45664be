"""How often the port wakes at rest on the virtual handheld, beside a bare SDL2
program that waits for its pad the same way (tests/vm/at_rest.c): each runs on
SDL2 2.26 (Debian 12's root) with the RGB10's pad open, and once it has shown its
picture and read its input, the times the kernel put each of its threads on a
processor are counted over a span (the third field of /proc/PID/task/*/schedstat).
Prints a Markdown report; scripts/bench --handheld puts it in docs/performance.md.

    at_rest.py ROOT KERNEL ZIP PAD PROBE AT_REST [SECONDS]
"""
import os
import sys
import tempfile
import time
import zipfile


from handheld import MAPPING, VirtualHandheld

def wakeups(vm, name, seconds):
    """Times the program's threads were put on a processor in a span, per second."""
    count = ("n=0; for t in /proc/$(pidof %s)/task/*/schedstat; do read a b c < $t; n=$((n + c)); done; echo $n"
             % name)
    before = int(vm.run(count)[1].split()[-1])
    time.sleep(seconds)
    after = int(vm.run(count)[1].split()[-1])
    return (after - before) / seconds


def main():
    root, kernel, zip_path, pad, probe, at_rest = sys.argv[1:7]
    seconds = float(sys.argv[7]) if len(sys.argv) > 7 else 10
    with tempfile.TemporaryDirectory() as stage:
        with zipfile.ZipFile(zip_path) as archive:
            archive.extractall(os.path.join(stage, "ports"))
        extras = [(pad, "tessel/pad"), (probe, "tessel/probe.so"), (at_rest, "tessel/at_rest"),
                  (os.path.join(stage, "ports"), "roms/ports")]
        env = "SDL_GAMECONTROLLERCONFIG='%s'" % MAPPING
        with VirtualHandheld(root, kernel, "640x480", extras) as vm:
            vm.run("cd /roms/ports/tessel && chmod +x tessel.aarch64 && (%s LD_LIBRARY_PATH=libs.aarch64 "
                   "LD_PRELOAD=/tessel/probe.so TESSEL_PROBE_LOG=/run/probe ./tessel.aarch64 > /run/g.out 2>&1 &)"
                   % env)
            vm.settle("/run/probe", timeout=120)
            time.sleep(2)
            game = wakeups(vm, "tessel.aarch64", seconds)
            vm.run("kill -9 $(pidof tessel.aarch64)")
            vm.run("(%s /tessel/at_rest > /run/a.out 2>&1 &)" % env)
            time.sleep(15)
            bare = wakeups(vm, "at_rest", seconds)
    print("### At rest on the virtual handheld (SDL2 on KMSDRM, its pad open, %g s)\n" % seconds)
    print("| program | wake-ups per second |")
    print("|---|---|")
    print("| the port, at the title | %.0f |" % game)
    print("| a bare SDL2 program in `SDL_WaitEvent` | %.0f |" % bare)
    return 0


if __name__ == "__main__":
    sys.exit(main())
