"""Damaged assets end to end: for each picture, a course where it is missing and
one where it loads as a picture of the wrong size; and a course without the
font. Each plays the real binary through title, game, a move, help, back and
quit, and must end normally with exactly the lines that name what was wrong.
Every frame is compared with one composed from the same damaged assets; a
missing piece's cell must show the background. The other kinds of damage are
tried in-process, in damaged_assets_test."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from reference import BINARY, ROOT, START_LINE, Frames, cell_pixels  # noqa: E402
import puzzle  # noqa: E402
from desktop import Game, VirtualDisplay, picture_pixels  # noqa: E402

START = START_LINE.rstrip("\n")
NO_FONT = "tessel: Toolkit::drawString(): no font."
GAME_DRAWS = 4  # the first frame, after the move, after help, after START


def damage(path, kind):
    """Spoils one asset in place; returns whether the game can still load it."""
    os.remove(path)
    if kind == "missing":
        return False
    subprocess.run(["convert", "-size", "4000x4000", "xc:#336699", "-type", "palette", "BMP3:" + path], check=True)
    return True


def expected_lines(asset, loads):
    """What the whole course prints when asset is damaged and does or does not load."""
    title = help_ = game = []
    draws = [[]] * GAME_DRAWS
    if not loads:
        if asset == "res/about/back.bmp":
            title = help_ = ["tessel: ModuleAbout::setup(): No background file."]
        elif asset == "res/back.bmp":
            game, draws = ["tessel: ModuleGame::setup(): No background file."], [[NO_FONT]] * GAME_DRAWS
        elif asset == "res/crystal.ttf":
            game, draws = ["tessel: Toolkit::loadFont(): couldn't load font."], [[NO_FONT]] * GAME_DRAWS
        else:
            game = ["tessel: ModuleGame::loadPiece(): No piece file (%s)." % asset]
    lines = [START] + title + game + draws[0] + draws[1] + help_ + draws[2] + draws[3]
    return "".join(line + "\n" for line in lines)


PICTURES = ["res/back.bmp", "res/about/back.bmp", "res/01.bmp", "res/15.bmp"]
PICTURE_DAMAGE = ["missing", "huge"]
FONT_DAMAGE = ["missing"]
CASES = [(a, k) for a in PICTURES for k in PICTURE_DAMAGE] + [("res/crystal.ttf", k) for k in FONT_DAMAGE]


class DamagedAsset(unittest.TestCase):
    def course(self, asset, kind):
        folder = tempfile.mkdtemp(prefix="tessel-damaged-")
        self.addCleanup(shutil.rmtree, folder, True)
        shutil.copytree(os.path.join(ROOT, "res"), os.path.join(folder, "res"))
        loads = damage(os.path.join(folder, asset), kind)
        frames = Frames(folder)
        moved, _ = puzzle.play(puzzle.SOLVED, ["Down"])
        with VirtualDisplay() as display, Game(display, BINARY, folder) as game:
            game.find_window()
            steps = [((), frames.title(), "the title"),
                     (("x",), frames.game(), "the first game frame"),
                     (("Down",), frames.game(moved, 1), "the moved board"),
                     (("y",), frames.title(), "help"),
                     (("Escape",), frames.game(moved, 1), "the game again")]
            for keys, expected, what in steps:
                if keys:
                    game.keys(*keys)
                self.assertTrue(game.wait_for(expected, timeout=20), "the window never showed " + what)
            if asset in ("res/01.bmp", "res/15.bmp") and not loads:
                cell = int(asset[4:6]) - 1
                background = picture_pixels(os.path.join(ROOT, "res/back.bmp"))
                self.assertEqual(cell_pixels(game.screenshot(), cell), cell_pixels(background, cell),
                                 "the missing piece's cell shows the background")
            game.keys("Escape")
            self.assertEqual(game.wait_for_exit(timeout=20), 0)
            self.assertEqual(game.output(), expected_lines(asset, loads))


def add_case(asset, kind):
    name = "test_%s_%s" % (asset[4:].replace("/", "_").replace(".", "_"), kind)
    setattr(DamagedAsset, name, lambda self: self.course(asset, kind))


for case in CASES:
    add_case(*case)


if __name__ == "__main__":
    unittest.main(verbosity=2)
