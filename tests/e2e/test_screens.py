"""Today's handhelds' picture on their screens, as the real game shows it in a
virtual display that a window manager gives it whole: where it goes, each
pixel a square of whole screen pixels where a whole multiple comes near the
size that fits, and at the size that fits a sharp, smooth reduction of the
picture enlarged. Natively on SDL2, or the port's own game under qemu."""
import os
import subprocess
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))

from reference import ARTIFACTS, BINARY, GAME_ENV, ROOT, WRAPPER, Frames  # noqa: E402
from desktop import Game, VirtualDisplay, reduce565  # noqa: E402

FRAMES = Frames()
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


def picture_fault(shot, width, height, frame, place):
    """What is wrong with a screen's pixels (5-6-5 precision) for a 320x240 frame
    shown in a place (left, top, width, height, whole multiple or 0), or ''."""
    left, top, w, h, whole = place
    columns = [covered(x, w, 320) for x in range(w)]
    for y in range(height):
        row = shot[y * width * 3:(y + 1) * width * 3]
        if not top <= y < top + h:
            if row.count(0) != len(row):
                return "row %d is not black, outside the picture at %s" % (y, place)
            continue
        if row[:left * 3].count(0) != left * 3 or row[(left + w) * 3:].count(0) != (width - left - w) * 3:
            return "row %d is not black beside the picture at %s" % (y, place)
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


def capture_root(display, width, height):
    raw = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"], capture_output=True,
                         env=dict(os.environ, DISPLAY=display.name)).stdout
    return raw if len(raw) == width * height * 3 else None


class Screens(unittest.TestCase):
    def expect(self, size, place, extra_env=None):
        width, height = (int(n) for n in size.split("x"))
        frame = FRAMES.title()
        with VirtualDisplay(size=size, window_manager=True) as display:
            with Game(display, BINARY, ROOT, wrapper=WRAPPER, extra_env=dict(GAME_ENV, **(extra_env or {}))) as game:
                game.find_window(timeout=60)
                # Asked for as the whole screen, not as a window that a window manager may happen to enlarge.
                deadline = time.time() + 30
                while "_NET_WM_STATE_FULLSCREEN" not in game.window_property("_NET_WM_STATE"):
                    self.assertLess(time.time(), deadline, "the game never asked for the whole screen")
                    time.sleep(0.05)
                deadline = time.time() + 60
                found, shot = "nothing showed", None
                while found and time.time() < deadline:
                    shot = capture_root(display, width, height)
                    found = picture_fault(reduce565(shot), width, height, frame, place) if shot else "nothing showed"
                    if found:
                        time.sleep(0.1)
        if found and shot:
            subprocess.run(["convert", "-size", size, "-depth", "8", "rgb:-",
                            os.path.join(ARTIFACTS, "screen-%s-seen.png" % size)], input=shot)
        self.assertEqual(found, "", "on the %s screen" % size)

    def test_every_screen_by_the_rule(self):
        for size, place in SCREENS.items():
            with self.subTest(size=size):
                self.expect(size, place)

    def test_whole_multiples_where_the_player_asks_for_them(self):
        self.expect("480x320", (80, 40, 320, 240, 1), {"TESSEL_SCALE": "whole"})


if __name__ == "__main__":
    unittest.main(verbosity=2)
