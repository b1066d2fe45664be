"""The handheld's own build as the handheld runs it: qemu-system-aarch64 boots
Debian's arm64 kernel into a 32-bit ARM userland of the handheld's libraries
(SDL 1.2, SDL_image, SDL_ttf, FreeType) with no X server, on a 320x240
framebuffer that SDL 1.2 draws on through its fbcon driver. The controls are a
uinput device that SDL opens as joystick 0 with 19 buttons, with a mouse beside
it; /usr/gp2x/gp2xmenu is a stand-in that records how it was started. Each
screen is read with QEMU's screendump and must be the reference frame exactly:
the 16-bit picture, each channel's low bits clear.

    test_handheld.py [Handheld.test_...]
"""
import os
import sys
import time
import unittest

from reference import Frames, cell_middle
import puzzle
from handheld import VirtualHandheld
from desktop import save_pixels

ROOT = os.environ["TESSEL_ROOT"]
USERLAND = os.environ["TESSEL_HANDHELD_ROOT"]
KERNEL = os.environ["TESSEL_VM_KERNEL"]
PICTURES = os.environ["TESSEL_HANDHELD_PICTURES"]
# The screen, the pads' and mice's drivers, the console to the host, and uinput for the controls.
MODULES = ["virtio_pci", "virtio_console", "virtio_gpu", "evdev", "joydev", "uinput"]
FRAMES = Frames()

# The handheld's button codes, each its joystick button's index.
BUTTON = {"Up": 0, "Left": 2, "Down": 4, "Right": 6}
START, A, B, Y = 8, 12, 13, 15
# The codes the game gives no meaning: each only repaints.
IDLE_CODES = [1, 3, 5, 7, 9, 10, 11, 14, 16, 17, 18]
GAME = "/tessel/game"
START_LINE = "tessel: Toolkit::start()"


class Handheld(unittest.TestCase):
    def boot(self):
        extras = [(os.environ["TESSEL_CONTROLS"], "tessel/pad"), (os.environ["TESSEL_MENU"], "usr/gp2x/gp2xmenu"),
                  (os.environ["TESSEL_BINARY"], GAME + "/tessel"), (os.environ["TESSEL_PROBED"], GAME + "/probed"),
                  (os.path.join(ROOT, "res"), GAME + "/res")]
        self.vm = VirtualHandheld(USERLAND, KERNEL, "320x240", extras, modules=MODULES).__enter__()
        self.addCleanup(self.vm.__exit__)
        os.makedirs(PICTURES, exist_ok=True)

    def shell(self, command, timeout=60):
        status, said = self.vm.run(command, timeout)
        self.assertEqual(status, 0, "%s: %s" % (command, said))
        return said

    def start(self, program="probed", folder=GAME, setup=None):
        """Boots the handheld, runs setup there, and starts the game as the handheld's
        menu does, in its folder, with what it prints kept."""
        self.boot()
        if setup:
            self.shell(setup)
        self.shell("cd %s && (sh -c 'echo $$ > /run/game.pid; export TESSEL_PROBE_LOG=/run/probe; exec %s/%s' "
                   "> /run/game.out 2> /run/game.err < /dev/null; echo $? > /run/game.status) > /dev/null 2>&1 &"
                   % (folder, GAME, program))
        deadline = time.time() + 60
        while not self.vm.run("cat /run/game.pid")[1].strip().isdigit():
            self.assertLess(time.time(), deadline, "the game never started")
            time.sleep(0.1)
        self.pid = int(self.vm.run("cat /run/game.pid")[1])

    def output(self):
        return self.vm.run("cat /run/game.out")[1].splitlines()

    def expect(self, frame, what, keep=None, timeout=90):
        """Waits until the screen shows the frame exactly; keeps the screen as keep.png."""
        deadline = time.time() + timeout
        shot = self.vm.screen()
        while shot != frame and time.time() < deadline:
            time.sleep(0.1)
            shot = self.vm.screen()
        if keep or shot != frame:
            save_pixels(shot, os.path.join(PICTURES, "%s.png" % (keep or self.id().split(".")[-1] + "-failed")))
        self.assertTrue(shot == frame, "the screen never showed %s:\n%s\n%s" % (
            what, "\n".join(self.output()), self.vm.run("cat /run/game.err")[1]))
        return shot

    def probe_log(self):
        return self.vm.run("cat /run/probe 2>/dev/null")[1].strip()

    def press(self, *codes):
        """Presses each control in turn, once the game reads what comes."""
        self.vm.settle("/run/probe")
        self.shell("printf '%s' > /run/pad" % "".join("%d\\n" % code for code in codes))

    def paints(self, code):
        """Presses one control in the game and waits for it to be read: how many times the screen was painted."""
        self.vm.settle("/run/probe")
        before = len(self.probe_log())
        self.shell("echo %d > /run/pad" % code)
        deadline = time.time() + 60
        log = self.probe_log()
        while not (len(log) > before and log.endswith("d")):
            self.assertLess(time.time(), deadline, "button %d was never read" % code)
            time.sleep(0.05)
            log = self.probe_log()
        return log[before:].count("p")

    def enter_game(self):
        self.expect(FRAMES.title(), "the title", keep="title")
        # A control the game itself gives no meaning starts it all the same.
        self.press(1)
        self.expect(FRAMES.game(), "the solved board at 000000", keep="game")

    def shuffled_board(self, before):
        """The board once A has shuffled it, read back from the screen."""
        self.press(A)
        board = FRAMES.shuffled_board(self.vm.screen, before)
        if board is None:
            self.fail("A shuffled nothing")
        return board

    def test_any_button_starts_the_game_and_each_direction_moves_the_piece_its_table_says(self):
        self.start()
        self.enter_game()
        self.assertEqual(self.output(), [START_LINE])
        board, counted = puzzle.SOLVED, 0
        # Up and Left first, against the board's edge: each repaints and counts nothing.
        for name in ["Up", "Left", "Down", "Right", "Up", "Left", "Down", "Down", "Right", "Right"]:
            self.assertEqual(self.paints(BUTTON[name]), 1, name)
            board, counted = puzzle.play(board, [name])[0], counted + (puzzle.move(board, name) is not None)
            self.expect(FRAMES.game(board, counted), "the board after %s" % name)
        self.expect(FRAMES.game(board, counted), "the moves", keep="moved")

    def test_the_codes_without_a_meaning_repaint_and_signals_end_nothing(self):
        self.start()
        # The controls are keys alone, no axes (EV=3: keys and reports), and joydev's joystick 0.
        controls = self.shell("cat /proc/bus/input/devices").split('N: Name="handheld controls"')[1].split("\n\n")[0]
        self.assertIn("Handlers=event0 js0", controls)
        self.assertIn("B: EV=3\n", controls + "\n")
        self.enter_game()
        self.press(BUTTON["Down"])
        board = puzzle.move(puzzle.SOLVED, "Down")
        self.expect(FRAMES.game(board, 1), "a move")
        for code in IDLE_CODES:
            self.assertEqual(self.paints(code), 1, "button %d" % code)
        self.expect(FRAMES.game(board, 1), "the same board after every code without a meaning")
        # SIGTERM and SIGINT become SDL's quit request, which the handheld drops.
        self.shell("kill -TERM %d && kill -INT %d" % (self.pid, self.pid))
        self.press(BUTTON["Right"])
        board = puzzle.move(board, "Right")
        self.expect(FRAMES.game(board, 2), "a move after SIGTERM and SIGINT")
        self.assertEqual(self.vm.run("[ -d /proc/%d ]" % self.pid)[0], 0, "the game ended")
        self.assertEqual(self.output(), [START_LINE])

    def test_a_shuffles_y_shows_help_until_the_next_button_and_b_puts_the_board_back(self):
        self.start()
        self.enter_game()
        shuffled = self.shuffled_board(puzzle.SOLVED)
        self.expect(FRAMES.game(shuffled, 0), "the shuffled board at 000000", keep="shuffled")
        self.press(Y)
        self.expect(FRAMES.title(), "the help picture", keep="help")
        # A direction on the help screen only closes it.
        self.press(BUTTON["Down"])
        self.expect(FRAMES.game(shuffled, 0), "the same shuffled board after help")
        self.press(B)
        self.expect(FRAMES.game(), "the solved board at 000000 after B")

    def test_a_shuffled_board_brought_back_to_order_flashes_once(self):
        self.start()
        self.enter_game()
        shuffled = self.shuffled_board(puzzle.SOLVED)
        keys = puzzle.solve(shuffled)
        before_last = puzzle.play(shuffled, keys[:-1])[0]
        self.press(*[BUTTON[key] for key in keys[:-1]])
        self.expect(FRAMES.game(before_last, len(keys) - 1), "the board one move from solved")
        self.vm.settle("/run/probe")
        painted = len(self.probe_log())
        self.shell("echo %d > /run/pad" % BUTTON[keys[-1]])
        white, solved, zero = FRAMES.game(puzzle.SOLVED, len(keys), flash=True), \
            FRAMES.game(puzzle.SOLVED, len(keys)), FRAMES.game()
        seen = set()
        deadline = time.time() + 90
        while time.time() < deadline:
            shot = self.vm.screen()
            seen.add({white: "white", solved: "green", zero: "zero"}.get(shot, "other"))
            if shot == zero:
                break
        self.expect(zero, "the solved board at 000000 after the flash", keep="won")
        self.assertIn("white", seen, "the counter never showed white")
        self.vm.settle("/run/probe")
        # The move's repaint, four white and four green, and the counter at zero.
        self.assertEqual(self.probe_log()[painted:].count("p"), 10)
        # Solved again without a shuffle: no flash.
        self.assertEqual(self.paints(BUTTON["Down"]), 1)
        self.assertEqual(self.paints(BUTTON["Up"]), 1)
        self.expect(FRAMES.game(puzzle.SOLVED, 2), "the solved board at 000002, with no flash")

    def test_start_hands_the_process_over_to_the_menu_program(self):
        self.start()
        self.expect(FRAMES.title(), "the title")
        self.press(START)  # on the title, START is any button
        self.expect(FRAMES.game(), "the game")
        self.press(START)
        deadline = time.time() + 60
        while self.vm.run("[ -e /run/menu.txt ]")[0] != 0:
            self.assertLess(time.time(), deadline, "the menu program never started")
            time.sleep(0.1)
        record = self.vm.run("cat /run/menu.txt")[1] + "\n"
        with open(os.path.join(PICTURES, "menu.txt"), "w") as kept:
            kept.write(record)
        self.assertEqual(record, "pid=%d\ncwd=/usr/gp2x\nargv0=/usr/gp2x/gp2xmenu\nargs=0\n" % self.pid)
        # Every line the game printed went out before the menu program took its place.
        self.assertEqual(self.output(), [START_LINE, "gp2xmenu: the menu"])
        self.assertEqual(self.vm.run("cat /run/game.status")[0], 1, "the process ended")

    def test_a_mouse_starts_and_ends_help_and_without_the_menu_program_the_game_ends_with_0(self):
        # Started where res/ lacks piece 7, on a handheld with no menu program.
        self.start(folder="/run/nopiece", setup="rm /usr/gp2x/gp2xmenu && mkdir /run/nopiece && "
                   "cp -r %s/res /run/nopiece/ && rm /run/nopiece/res/07.bmp" % GAME)
        self.expect(FRAMES.title(), "the title")
        self.vm.settle("/run/probe")
        self.shell("echo click > /run/pad")
        def without_7(board):
            return tuple(0 if piece == 7 else piece for piece in board)
        self.expect(FRAMES.game(without_7(puzzle.SOLVED)), "the board with the background where piece 7 is missing")
        self.assertEqual(self.output(), [START_LINE, "tessel: ModuleGame::loadPiece(): No piece file (res/07.bmp)."])
        # On the piece left of the hole, in line with it: a click there is a press, which the game ignores.
        self.shell("printf 'move -2000 -2000\\nmove %d %d\\n' > /run/pad" % (cell_middle(2), cell_middle(3)))
        self.vm.settle("/run/probe")
        painted = len(self.probe_log())
        self.shell("printf 'click\\n%d\\n' > /run/pad" % BUTTON["Down"])
        board = without_7(puzzle.move(puzzle.SOLVED, "Down"))
        self.expect(FRAMES.game(board, 1), "one move, the click's nothing")
        self.vm.settle("/run/probe")
        self.assertEqual(self.probe_log()[painted:].count("p"), 1, "the click repainted")
        self.press(Y)
        self.expect(FRAMES.title(), "the help picture")
        self.vm.settle("/run/probe")
        self.shell("echo click > /run/pad")
        self.expect(FRAMES.game(board, 1), "the game again after a click")
        self.press(START)
        deadline = time.time() + 60
        while self.vm.run("[ -s /run/game.status ]")[0] != 0:
            self.assertLess(time.time(), deadline, "the game never ended")
            time.sleep(0.1)
        self.assertEqual(self.vm.run("cat /run/game.status")[1].strip(), "0")
        self.assertEqual(self.output()[-1:], ["tessel: ModuleGame::loadPiece(): No piece file (res/07.bmp)."])

    def test_the_loop_spins_at_rest(self):
        """As on the handheld, whose one program owns the machine, the loop polls on without
        pause: the main thread makes next to no voluntary context switches, which a
        loop that rests at each empty poll would make by the hundred every second."""
        self.start(program="tessel")
        self.expect(FRAMES.title(), "the title")
        seconds = 3
        said = self.shell("t=/proc/{pid}/task/{pid}; read a _ < /proc/uptime; s1=$(cat $t/stat); "
                          "v1=$(grep ^voluntary $t/status); sleep {s}; read b _ < /proc/uptime; s2=$(cat $t/stat); "
                          "v2=$(grep ^voluntary $t/status); echo $a $b; echo $s1; echo $s2; echo $v1; echo $v2"
                          .format(pid=self.pid, s=seconds)).splitlines()
        began, ended = (float(n) for n in said[0].split())
        # utime and stime, the 14th and 15th fields, in the kernel's ticks of 1/100 s.
        ticks = [sum(int(n) for n in line.split(") ")[1].split()[11:13]) for line in said[1:3]]
        switches = [int(line.split()[-1]) for line in said[3:5]]
        share = (ticks[1] - ticks[0]) / 100 / (ended - began)
        print("tessel: at the title the game's loop took %.0f %% of a processor over %.1f s, with %d voluntary "
              "context switches" % (share * 100, ended - began, switches[1] - switches[0]))
        self.assertGreater(share, 0.8, "the loop does not take the processor: it waits")
        self.assertLessEqual(switches[1] - switches[0], 2 * seconds, "the loop rests")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
