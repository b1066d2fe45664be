"""What the end-to-end tests share: the binaries under test, and reference
frames composed from a folder of assets with plain SDL calls, never by the game."""
import os
import shlex
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))

import puzzle  # noqa: E402
from desktop import picture_pixels  # noqa: E402

BINARY = os.environ["TESSEL_BINARY"]
# A game built for another machine runs under an emulator: its command before the
# game's, and where the libraries that come with it are.
WRAPPER = shlex.split(os.environ.get("TESSEL_WRAPPER", ""))
GAME_ENV = {"LD_LIBRARY_PATH": os.environ["TESSEL_GAME_LIBS"]} if os.environ.get("TESSEL_GAME_LIBS") else {}
# A game that asks for the whole screen gets it only from a window manager.
FULL_SCREEN = os.environ.get("TESSEL_FULL_SCREEN") == "1"
# Today's handhelds' game: a quit request ends it, and it hands over to no menu program.
PORT = os.environ.get("TESSEL_PORT") == "1"
RENDER = os.environ["TESSEL_RENDER"]
ROOT = os.environ["TESSEL_ROOT"]
ARTIFACTS = os.environ.get("TESSEL_ARTIFACTS", tempfile.gettempdir())
START_LINE = "tessel: Toolkit::start()\n"


class Frames:
    """Frames as the assets below one folder say the game must paint them, cached."""

    def __init__(self, assets=ROOT):
        self.assets = assets
        self.scratch = tempfile.TemporaryDirectory(prefix="tessel-frames-")
        self.cache = {}

    def render(self, *scene):
        if scene not in self.cache:
            path = os.path.join(self.scratch.name, "%d.bmp" % len(self.cache))
            subprocess.run([RENDER, path] + [str(s) for s in scene], cwd=self.assets, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.cache[scene] = picture_pixels(path)
        return self.cache[scene]

    def title(self):
        return self.render("about")

    def game(self, board=puzzle.SOLVED, moves=0):
        return self.render("game", moves, *board)


def cell_pixels(pixels, index, size=56):
    """The pixels of one board cell of a 320x240 frame."""
    x0, y0 = 6 + 58 * (index % 4), 6 + 58 * (index // 4)
    return b"".join(pixels[((y0 + y) * 320 + x0) * 3:((y0 + y) * 320 + x0 + size) * 3] for y in range(size))
