"""The port as a handheld runs it: a virtual handheld with no X server (Debian's
arm64 kernel, SDL2 on KMSDRM, udev, Mesa), its built-in pad an evdev device made
with uinput, PortMaster's zip unpacked into /roms/ports as harbourmaster unpacks
it (no permissions kept), and Tessel.sh run against a stand-in PortMaster. Each
screen it looks at is compared with the reference frames at the screen's own
scale, and kept as a PNG in TESSEL_VM_PICTURES.

    test_handheld.py ROOT WxH
"""
import os
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile


from reference import SCREENS, Frames, picture_fault
import portmaster
import puzzle
from desktop import reduce565
from handheld import MAPPING, VirtualHandheld

ROOT_FS = os.path.abspath(sys.argv[1])
SIZE = sys.argv[2]
KERNEL = os.environ["TESSEL_VM_KERNEL"]
ZIP = os.environ["TESSEL_VM_ZIP"]
PAD = os.environ["TESSEL_VM_PAD"]
PROBE = os.environ["TESSEL_PROBE"]
PICTURES = os.environ["TESSEL_VM_PICTURES"]
FRAMES = Frames()
def sdl_version(root):
    """SDL2's version from its library's file name: libSDL2-2.0.so.0.14.0 is 2.0.14, .2600.5 is 2.26.5."""
    folder = os.path.join(root, "usr", "lib", "aarch64-linux-gnu")
    name = os.path.basename(os.path.realpath(os.path.join(folder, "libSDL2-2.0.so.0")))
    minor, patch = (int(n) for n in name.split(".so.0.")[1].split("."))
    return "2.0.%d" % minor if minor < 100 else "2.%d.%d" % (minor // 100, patch)


class Handheld(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.stage = tempfile.TemporaryDirectory(prefix="tessel-vm-stage-")
        stage = cls.stage.name
        ports = os.path.join(stage, "ports")
        with zipfile.ZipFile(ZIP) as archive:
            archive.extractall(ports)
        portmaster.stand_in(os.path.join(ports, "PortMaster"), "/run/record", "roms", MAPPING)
        cls.extras = [(PAD, "tessel/pad"), (PROBE, "tessel/probe.so"), (ports, "roms/ports")]
        cls.version = sdl_version(ROOT_FS)
        cls.place = SCREENS[SIZE]
        cls.width, cls.height = (int(n) for n in SIZE.split("x"))
        os.makedirs(PICTURES, exist_ok=True)

    @classmethod
    def tearDownClass(cls):
        cls.stage.cleanup()

    def keep(self, pixels, step):
        subprocess.run(["convert", "-size", SIZE, "-depth", "8", "rgb:-",
                        os.path.join(PICTURES, "%s-%s-%s.png" % (SIZE, self.version, step))], input=pixels, check=True)

    def expect(self, vm, frame, step, timeout=90):
        """Waits until the screen shows the frame at the screen's scale; keeps the screen as step's picture."""
        deadline = time.time() + timeout
        found, shot = "nothing showed", b""
        while time.time() < deadline:
            shot = vm.screen()
            found = picture_fault(reduce565(shot), self.width, self.height, frame, self.place)
            if not found:
                break
            time.sleep(0.2)
        self.keep(shot, step)
        self.assertEqual(found, "", "%s on the %s screen with SDL %s" % (step, SIZE, self.version))
        return shot

    def press(self, vm, button):
        vm.settle("/run/probe")
        self.assertEqual(vm.run("echo %s > /run/pad" % button)[0], 0)

    def start_port(self, vm):
        # SDL 2.0.14's atomic KMSDRM driver asks the screen's primary plane for ARGB8888, which a
        # device's display controller takes and the virtual GPU refuses (XRGB8888 alone): here its
        # driver of the same version without atomic commits draws the same way on this one.
        driver = "SDL_VIDEODRIVER=KMSDRM_LEGACY " if self.version == "2.0.14" else ""
        status, said = vm.run("rm -f /run/probe; cd /roms/ports && (%sLD_PRELOAD=/tessel/probe.so TESSEL_PROBE_LOG=/run/probe "
                              "setsid bash ./Tessel.sh > /run/script.out 2>&1 &)" % driver)
        self.assertEqual(status, 0, said)

    def game_pid(self, vm):
        status, said = vm.run("pidof tessel.aarch64")
        return said.strip() if status == 0 else ""

    def test_a_game_on_the_pad_and_back_to_the_console(self):
        with VirtualHandheld(ROOT_FS, KERNEL, SIZE, self.extras) as vm:
            vm.run("echo 'tessel: the console, before the game' > /dev/tty1")
            console = vm.screen()
            self.assertNotEqual(console.count(0), len(console), "the console shows its line")
            self.start_port(vm)
            self.expect(vm, FRAMES.title(), "title", timeout=180)
            self.press(vm, "A")
            self.expect(vm, FRAMES.game(), "game")
            self.press(vm, "DOWN")
            moved = self.expect(vm, FRAMES.game(puzzle.play(puzzle.SOLVED, ["Down"])[0], 1), "moved")
            # The button printed A shuffles: the board read back from the screen is
            # another one, with every piece, at zero moves.
            before = FRAMES.read_board(reduce565(moved), (self.width, self.height, self.place))
            self.assertEqual(before, puzzle.play(puzzle.SOLVED, ["Down"])[0], "the moved board read back")
            self.press(vm, "A")
            shuffled = FRAMES.shuffled_board(lambda: reduce565(vm.screen()), before,
                                             (self.width, self.height, self.place))
            self.assertIsNotNone(shuffled, "A shuffled nothing")
            self.expect(vm, FRAMES.game(shuffled, 0), "shuffled")
            self.press(vm, "Y")
            self.expect(vm, FRAMES.title(), "help")
            # Any button goes back to the game as it was: B there puts nothing back.
            self.press(vm, "B")
            self.expect(vm, FRAMES.game(shuffled, 0), "unchanged")
            self.press(vm, "START")
            deadline = time.time() + 60
            while "pm_finish" not in vm.run("cat /run/record")[1] and time.time() < deadline:
                time.sleep(0.2)
            record = vm.run("cat /run/record")[1].splitlines()
            self.assertEqual(record[-1:], ["pm_finish"], "START ends the game and the script finishes:\n%s\n%s" % (
                "\n".join(record), vm.run("cat /run/script.out /roms/ports/tessel/log.txt")[1]))
            self.assertEqual(self.game_pid(vm), "")
            # The console has its screen back, as it was before the game.
            deadline = time.time() + 30
            after = vm.screen()
            while after != console and time.time() < deadline:
                time.sleep(0.2)
                after = vm.screen()
            self.keep(after, "after")
            self.assertEqual(after, console, "the console has the screen back")
            log = vm.run("cat /roms/ports/tessel/log.txt")[1]
            self.assertIn("tessel: Toolkit::start()", log)

    @unittest.skipUnless(SIZE == "640x480", "the hotkey exit is the same on every screen")
    def test_the_firmwares_hotkey_exit_ends_the_game_within_a_second(self):
        with VirtualHandheld(ROOT_FS, KERNEL, SIZE, self.extras) as vm:
            self.start_port(vm)
            self.expect(vm, FRAMES.title(), "title", timeout=180)
            pid = self.game_pid(vm)
            self.assertTrue(pid)
            vm.settle("/run/probe")
            # Timed on the handheld's own clock: SIGTERM, then the game gone.
            # The firmware kills it three seconds after: no longer is waited for.
            status, said = vm.run(
                "read before rest < /proc/uptime; kill -TERM {pid}; "
                "while [ -e /proc/{pid} ]; do read now rest < /proc/uptime; "
                "[ $((${{now%.*}}${{now#*.}} - ${{before%.*}}${{before#*.}})) -gt 300 ] && break; done; "
                "read after rest < /proc/uptime; echo $before $after".format(pid=pid), timeout=60)
            before, after = (float(n) for n in said.split()[-2:])
            self.assertLess(after - before, 1.0, "the game took %.2f s to end" % (after - before))
            deadline = time.time() + 30
            while "pm_finish" not in vm.run("cat /run/record")[1] and time.time() < deadline:
                time.sleep(0.2)
            self.assertEqual(vm.run("cat /run/record")[1].splitlines()[-1:], ["pm_finish"])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
