"""Today's handhelds' picture on their screens, as the real game shows it in a
virtual display that a window manager gives it whole: where it goes, each
pixel a square of whole screen pixels where a whole multiple comes near the
size that fits, and at the size that fits a sharp, smooth reduction of the
picture enlarged. Natively on SDL2, or the port's own game under qemu."""
import os
import subprocess
import time
import unittest


from reference import ARTIFACTS, BINARY, GAME_ENV, ROOT, SCREENS, WRAPPER, Frames, picture_fault
from desktop import Game, VirtualDisplay, reduce565

FRAMES = Frames()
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
