"""The installed game's window on a desktop, under a window manager that keeps
size hints, maximizes and does full screen (openbox), on whichever SDL 1.2
library the run has: its first size by the screen's, any size the player gives
it, full screen and back by F11 and Alt+Enter, clicks at every size, and Esc.
Every screenshot is held against the reference frames, placed and scaled by the
rule: exactly at whole multiples, at the picture's pixel middles elsewhere."""
import os
import shutil
import subprocess
import tempfile
import time
import unittest


from reference import ARTIFACTS, START_LINE, Frames, cell_middle, cell_start, screen_fault
import puzzle
from desktop import Game, VirtualDisplay, read_ppm, reduce565

FRAMES = Frames()

# Each screen: the window's first size, and the picture's place (left, top,
# width, height, whole multiple or 0) in full screen; worked out by hand.
SCREENS = {
    "1366x768": ((640, 480), (203, 24, 960, 720, 3)),
    "1920x1080": ((960, 720), (240, 0, 1440, 1080, 0)),
    "3840x2160": ((1920, 1440), (480, 0, 2880, 2160, 9)),
}
# A size the player gives the window on each screen, no whole multiple and not
# 4:3, with the picture's place there.
RESIZED = {
    "1920x1080": ((1000, 650), (66, 0, 867, 650, 0)),
    "3840x2160": ((2300, 1350), (250, 0, 1800, 1350, 0)),
}


def setUpModule():
    global PREFIX
    PREFIX = tempfile.mkdtemp(prefix="tessel-installed-")
    subprocess.run(["cmake", "--install", os.environ["TESSEL_BUILD_DIR"], "--prefix", PREFIX], check=True,
                   capture_output=True)


def tearDownModule():
    shutil.rmtree(PREFIX, True)


class Window(unittest.TestCase):
    def play(self, size):
        """The installed game in its data folder, as its launcher starts it, on the
        run's library; a fresh desktop of that size under openbox."""
        display = VirtualDisplay(size=size, window_manager="openbox").__enter__()
        self.addCleanup(display.__exit__)
        game = Game(display, os.path.join(PREFIX, "libexec", "tessel", "tessel"), os.path.join(PREFIX, "share", "tessel"))
        self.addCleanup(game.__exit__)
        game.find_window(timeout=60)
        return game

    def shot(self, game, full):
        """What the window shows, or in full screen the whole screen: width, height, pixels at 5-6-5."""
        target = "root" if full else game.window
        ppm = subprocess.run(["import", "-window", target, "-depth", "8", "ppm:-"], env=game.env,
                             capture_output=True).stdout
        if not ppm:
            return 0, 0, b""
        width, height, raw = read_ppm(ppm)
        return width, height, reduce565(raw)

    def expect(self, game, frame, place, what, full=False, size=None):
        deadline = time.time() + 60
        found = "nothing showed"
        while found and time.time() < deadline:
            width, height, raw = self.shot(game, full)
            if size and (width, height) != size:
                found = "the window is %dx%d, not %dx%d" % (width, height, size[0], size[1])
            elif len(raw) != width * height * 3 or not raw:
                found = "nothing showed"
            else:
                found = screen_fault(raw, width, height, frame, place)
            if found:
                time.sleep(0.1)
        if found and raw:
            name = "%s-%s.png" % (self.id().split(".")[-1], what.replace(" ", "-"))
            subprocess.run(["convert", "-size", "%dx%d" % (width, height), "-depth", "8", "rgb:-",
                            os.path.join(ARTIFACTS, name)], input=raw)
        self.assertEqual(found, "", what)

    def click(self, game, place, x, y, full=False):
        """A click at a point of the window, or of the screen in full screen, given
        as the picture's (x, y) where place holds the picture: that pixel's middle."""
        left, top, w, h, _ = place
        at = [str(left + (2 * x + 1) * w // 640), str(top + (2 * y + 1) * h // 480)]
        game.settle()
        game.xdotool(*(["mousemove"] + ([] if full else ["--window", game.window]) + at))
        game.xdotool("click", "1")

    def test_the_window_opens_at_its_screens_size(self):
        for size, ((width, height), _) in SCREENS.items():
            with self.subTest(screen=size):
                game = self.play(size)
                self.expect(game, FRAMES.title(), (0, 0, width, height, width // 320), "the title on " + size,
                            size=(width, height))

    def test_a_window_given_any_size_fits_the_picture_and_goes_to_full_screen_and_back(self):
        for size, ((width, height), place) in RESIZED.items():
            with self.subTest(screen=size):
                self.resized_and_full_screen(size, (width, height), place, SCREENS[size][1])

    def resized_and_full_screen(self, size, resized, place, full):
        game = self.play(size)
        title = FRAMES.title()
        game.xdotool("windowsize", game.window, str(resized[0]), str(resized[1]))
        self.expect(game, title, place, "the title resized", size=resized)
        # Neither key is a press of the game's: the title stays.
        for key in ("alt+Return", "F11"):
            game.keys(key)
            self.expect(game, title, full, "the title in full screen by " + key, full=True)
            game.keys(key)
            self.expect(game, title, place, "the title back in its window by " + key, size=resized)
        game.keys("x")
        board = puzzle.SOLVED
        self.expect(game, FRAMES.game(board), place, "the game")
        # Beside the picture, in the hole's row: nothing; on the row's first piece: three slide.
        self.click(game, place, -20, cell_middle(3))
        self.click(game, place, cell_start(0), cell_middle(3))
        board, counted = puzzle.play(board, ["Right"] * 3)
        self.expect(game, FRAMES.game(board, counted), place, "a click beside the picture, then on a piece")
        game.keys("F11")
        self.expect(game, FRAMES.game(board, counted), full, "the game in full screen", full=True)
        # The hole is now in the first column: a click on the black left of it, then on the column's top piece.
        self.click(game, full, -20, cell_middle(3), full=True)
        self.click(game, full, cell_middle(0), cell_middle(0), full=True)
        board, more = puzzle.play(board, ["Down"] * 3)
        counted += more
        game.keys("Left")
        board, counted = puzzle.move(board, "Left"), counted + 1
        self.expect(game, FRAMES.game(board, counted), full, "clicks and a key in full screen", full=True)
        game.keys("Escape")
        self.assertEqual(game.wait_for_exit(), 0)
        self.assertEqual(game.output(), START_LINE)

    def test_the_window_managers_maximize_and_full_screen_are_sizes_like_any_other(self):
        game = self.play("1920x1080")
        window = game.window
        subprocess.run(["wmctrl", "-i", "-r", window, "-b", "add,fullscreen"], env=game.env, check=True)
        self.expect(game, FRAMES.title(), SCREENS["1920x1080"][1], "the title, full screen by openbox", full=True)
        subprocess.run(["wmctrl", "-i", "-r", window, "-b", "remove,fullscreen"], env=game.env, check=True)
        self.expect(game, FRAMES.title(), (0, 0, 960, 720, 3), "the window again", size=(960, 720))
        subprocess.run(["wmctrl", "-i", "-r", window, "-b", "add,maximized_vert,maximized_horz"], env=game.env,
                       check=True)
        # Openbox keeps its title bar: 1920 by less than 1080, which holds four times the picture.
        deadline = time.time() + 30
        while self.shot(game, False)[:2] == (960, 720):
            self.assertLess(time.time(), deadline, "the window was never maximized")
            time.sleep(0.1)
        width, height = self.shot(game, False)[:2]
        self.assertEqual(width, 1920)
        self.assertTrue(1010 <= height < 1080, height)
        self.expect(game, FRAMES.title(), ((1920 - 1280) // 2, (height - 960) // 2, 1280, 960, 4), "maximized")

    def test_the_window_never_becomes_smaller_than_the_picture(self):
        game = self.play("1366x768")
        game.xdotool("windowsize", game.window, "200", "100")
        self.expect(game, FRAMES.title(), (0, 0, 320, 240, 1), "the title at its own size", size=(320, 240))


if __name__ == "__main__":
    unittest.main(verbosity=2)
