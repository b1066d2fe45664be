"""Damaged assets end to end, where only the whole program shows it: the real
binary plays title, game, a move, help, back and quit, ends normally, and prints
exactly the lines that name what was wrong, in order. Two courses: pieces, help
and the font damaged with the game's background there (it then loads the rest),
and the game's background missing (it then loads nothing more). Every frame is
compared with one composed from the same damaged assets; a missing piece's cell
must show the background. Each asset and each kind of damage is tried
in-process, in damaged_assets_test."""
import os
import shutil
import subprocess
import tempfile
import unittest


from reference import BINARY, ROOT, START_LINE, Frames, cell_pixels
import puzzle
from desktop import Game, VirtualDisplay, picture_pixels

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


def expected_lines(damaged):
    """What the whole course prints with the assets of damaged spoilt ({asset: whether it still loads})."""
    missing = [asset for asset, loads in damaged.items() if not loads]
    title = help_ = game = []
    draws = [[]] * GAME_DRAWS
    if "res/about/back.bmp" in missing:
        title = help_ = ["tessel: ModuleAbout::setup(): No background file."]
    if "res/back.bmp" in missing:
        # Without its background the game screen loads nothing more.
        game, draws = ["tessel: ModuleGame::setup(): No background file."], [[NO_FONT]] * GAME_DRAWS
    else:
        game = ["tessel: ModuleGame::loadPiece(): No piece file (%s)." % asset
                for asset in sorted(missing) if asset[4:6].isdigit()]
        if "res/crystal.ttf" in missing:
            game, draws = game + ["tessel: Toolkit::loadFont(): couldn't load font."], [[NO_FONT]] * GAME_DRAWS
    lines = [START] + title + game + draws[0] + draws[1] + help_ + draws[2] + draws[3]
    return "".join(line + "\n" for line in lines)


COURSES = {
    "pieces_help_and_font": {"res/01.bmp": "missing", "res/15.bmp": "huge", "res/about/back.bmp": "missing",
                             "res/crystal.ttf": "missing"},
    "game_background_missing": {"res/back.bmp": "missing", "res/about/back.bmp": "huge"},
}


class DamagedAsset(unittest.TestCase):
    def course(self, damage_of):
        folder = tempfile.mkdtemp(prefix="tessel-damaged-")
        self.addCleanup(shutil.rmtree, folder, True)
        shutil.copytree(os.path.join(ROOT, "res"), os.path.join(folder, "res"))
        damaged = {asset: damage(os.path.join(folder, asset), kind) for asset, kind in damage_of.items()}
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
            for asset, loads in damaged.items():
                if asset[4:6].isdigit() and not loads:
                    cell = moved.index(int(asset[4:6]))
                    background = picture_pixels(os.path.join(ROOT, "res/back.bmp"))
                    self.assertEqual(cell_pixels(game.screenshot(), cell), cell_pixels(background, cell),
                                     "the missing piece's cell shows the background")
            game.keys("Escape")
            self.assertEqual(game.wait_for_exit(timeout=20), 0)
            self.assertEqual(game.output(), expected_lines(damaged))


for name, damage_of in COURSES.items():
    setattr(DamagedAsset, "test_" + name, lambda self, damage_of=damage_of: self.course(damage_of))


if __name__ == "__main__":
    unittest.main(verbosity=2)
