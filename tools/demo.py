"""A short demo of tessel on a virtual display, for machines without one:
the real binary, real key presses, and a PNG of each step.

    /usr/bin/python3 tools/demo.py BINARY OUTPUT_FOLDER
"""
import os
import sys
import time


from desktop import Game, VirtualDisplay, save_pixels

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

# What the player does, and the name of the picture taken after it.
STEPS = [
    ((), "1-title"),
    (("x",), "2-game"),
    (("Down", "Right", "Down", "Right"), "3-four-moves"),
    (("a",), "4-shuffled"),
    (("Up", "Left", "Down"), "5-playing"),
    (("y",), "6-help"),
    (("Escape",), "7-back-in-the-game"),
    (("Escape",), None),
]


def settled(game, timeout=5):
    """The window's picture once two screenshots in a row agree."""
    previous = None
    deadline = time.time() + timeout
    while time.time() < deadline:
        shot = game.screenshot()
        if shot and shot == previous:
            return shot
        previous = shot
        time.sleep(0.15)
    return previous


def main(binary, folder):
    os.makedirs(folder, exist_ok=True)
    with VirtualDisplay() as display, Game(display, binary, ROOT) as game:
        game.find_window()
        for keys, name in STEPS:
            if keys:
                game.keys(*keys, delay_ms=120)
            if name:
                path = os.path.abspath(os.path.join(folder, name + ".png"))
                save_pixels(settled(game), path)
                print("tessel demo: %-28s %s" % (" ".join(keys) or "(start)", path))
        status = game.wait_for_exit()
        print("tessel demo: the game ended with status %s; it printed:" % status)
        sys.stdout.write(game.output())
    return 0 if status == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
