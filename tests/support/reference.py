"""What the end-to-end tests share: the binaries under test, and reference
frames composed from a folder of assets with plain SDL calls, never by the game."""
import os
import shlex
import subprocess
import tempfile
import time


import puzzle
from desktop import picture_pixels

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

    def read_board(self, pixels, screen=None):
        """Which piece stands in each cell of a screen's 320x240 frame; 0 where the background shows.
        With screen (width, height, place), pixels are a whole screen's at 5-6-5 precision, the
        picture shown at place (as SCREENS gives it): only the screen pixels that each lie
        within one picture pixel are read, the middle one of each picture pixel."""
        solved = self.game()
        if screen is None:
            pieces = {cell_pixels(solved, n - 1): n for n in range(1, 16)}
            return tuple(pieces.get(cell_pixels(pixels, k), 0) for k in range(16))
        width, _, (left, top, w, h, _) = screen
        columns = [shown_middle(left, w, 320, x) for x in range(320)]
        rows = [shown_middle(top, h, 240, y) for y in range(240)]

        def seen(cell):
            x0, y0 = cell_start(cell % 4), cell_start(cell // 4)
            return [(dx, dy, pixels[(rows[y0 + dy] * width + columns[x0 + dx]) * 3:][:3])
                    for dy in range(56) for dx in range(56)
                    if columns[x0 + dx] is not None and rows[y0 + dy] is not None]

        def piece_of(cell):
            known = seen(cell)
            for n in range(1, 16):
                x0, y0 = cell_start((n - 1) % 4), cell_start((n - 1) // 4)
                if all(solved[((y0 + dy) * 320 + x0 + dx) * 3:][:3] == value for dx, dy, value in known):
                    return n
            return 0
        return tuple(piece_of(k) for k in range(16))

    def shuffled_board(self, screen_pixels, before, screen=None, timeout=60):
        """The board a shuffle left, read back (as read_board reads it) from what
        screen_pixels() gives, once it shows every piece on another board than before;
        None where it never does."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            pixels = screen_pixels()
            board = self.read_board(pixels, screen) if pixels else None
            if board and board != tuple(before) and sorted(board) == list(range(16)):
                return board
            time.sleep(0.1)
        return None

    def game(self, board=puzzle.SOLVED, moves=0, flash=False):
        """The game's frame; with flash, the counter white, as the win shows it."""
        return self.render("game", moves, *board, *(["flash"] if flash else []))


# Each screen: the picture's rectangle (left, top, width, height) and its whole
# multiple, or 0 where it is shown at the size that fits.
SCREENS = {
    "640x480": (0, 0, 640, 480, 2),
    "480x320": (26, 0, 427, 320, 0),
    "720x720": (0, 90, 720, 540, 0),
    "1280x720": (160, 0, 960, 720, 3),
    "480x640": (0, 140, 480, 360, 0),
}


def covered(at, shown, size):
    """The picture's pixels that one screen pixel covers along one side, first to last."""
    first = at * size // shown
    last = min(size - 1, -(-(at + 1) * size // shown) - 1)
    return first, last


def shown_middle(start, shown, size, at):
    """The screen pixel in the middle of the picture's pixel at, along one side, where
    that screen pixel lies within this one picture pixel alone; else None."""
    pixel = (2 * at + 1) * shown // (2 * size)
    return start + pixel if covered(pixel, shown, size) == (at, at) else None


def outside_fault(shot, width, height, place):
    """What is not black of a screen's pixels around a place (left, top, width,
    height, whole multiple or 0), or ''."""
    left, top, w, h, _ = place
    for y in range(height):
        row = shot[y * width * 3:(y + 1) * width * 3]
        if not top <= y < top + h:
            if row.count(0) != len(row):
                return "row %d is not black, outside the picture at %s" % (y, place)
        elif row[:left * 3].count(0) != left * 3 or row[(left + w) * 3:].count(0) != (width - left - w) * 3:
            return "row %d is not black beside the picture at %s" % (y, place)
    return ""


def picture_fault(shot, width, height, frame, place):
    """What is wrong with a screen's pixels (5-6-5 precision) for a 320x240 frame
    shown in a place (left, top, width, height, whole multiple or 0), or ''."""
    left, top, w, h, whole = place
    outside = outside_fault(shot, width, height, place)
    if outside:
        return outside
    columns = [covered(x, w, 320) for x in range(w)]
    for y in range(top, top + h):
        row = shot[y * width * 3:(y + 1) * width * 3]
        first_row, last_row = covered(y - top, h, 240)
        for x in range(w):
            first_column, last_column = columns[x]
            seen = row[(left + x) * 3:(left + x) * 3 + 3]
            if first_row == last_row and first_column == last_column:
                at = (first_row * 320 + first_column) * 3
                if seen != frame[at:at + 3]:
                    return "the pixel (%d, %d) is not its picture pixel's colour, at %s" % (left + x, y, place)
                continue
            if whole:
                return "the pixel (%d, %d) covers more than one picture pixel at %s" % (left + x, y, place)
            for channel in range(3):
                values = [frame[(py * 320 + px) * 3 + channel] for py in range(first_row, last_row + 1)
                          for px in range(first_column, last_column + 1)]
                if not min(values) <= seen[channel] <= max(values):
                    return "the pixel (%d, %d) is not between the colours it covers, at %s" % (left + x, y, place)
    return ""


def screen_fault(shot, width, height, frame, place):
    """What is wrong with a large screen's pixels (5-6-5 precision) for a 320x240
    frame in a place (left, top, width, height, whole multiple or 0), or '':
    black around it; at a whole multiple, every picture pixel a square of its own
    colour; elsewhere, the screen pixel at each picture pixel's middle its colour."""
    left, top, w, h, whole = place
    stride = width * 3
    outside = outside_fault(shot, width, height, place)
    if outside:
        return outside
    for py in range(240):
        line = frame[py * 960:(py + 1) * 960]
        if whole:
            expected = b"".join(line[i:i + 3] * whole for i in range(0, 960, 3))
            for y in range(top + py * whole, top + (py + 1) * whole):
                if shot[y * stride + left * 3:y * stride + (left + w) * 3] != expected:
                    return "screen row %d is not the picture's row %d, each pixel %d times, at %s" % (
                        y, py, whole, place)
            continue
        y = top + (2 * py + 1) * h // 480
        for px in range(320):
            at = (y * width + left + (2 * px + 1) * w // 640) * 3
            if shot[at:at + 3] != line[px * 3:px * 3 + 3]:
                return "the middle of the picture's pixel (%d, %d) is not its colour, at %s" % (px, py, place)
    return ""


# The game's board on its picture, as the tests know it: its top-left cell at
# (6, 6), one cell every 58 pixels.
BOARD_LEFT, BOARD_TOP, BOARD_PITCH = 6, 6, 58


def cell_start(cell):
    """The first pixel of a column's or a row's cells."""
    return BOARD_LEFT + BOARD_PITCH * cell


def cell_middle(cell):
    """The middle of a column's or a row's cells."""
    return cell_start(cell) + 28


def cell_pixels(pixels, index, size=56):
    """The pixels of one board cell of a 320x240 frame."""
    x0, y0 = cell_start(index % 4), cell_start(index // 4)
    return b"".join(pixels[((y0 + y) * 320 + x0) * 3:((y0 + y) * 320 + x0 + size) * 3] for y in range(size))
