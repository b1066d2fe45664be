"""valgrind memcheck over one whole course of the real game: title, game,
moves, a shuffle, help twice, a reset, quit. No invalid access, no use of
uninitialised values, and nothing definitely or indirectly lost."""
import os
import re
import subprocess
import tempfile
import unittest


from reference import BINARY, ROOT, Frames
import puzzle
from desktop import Game, VirtualDisplay


def sdl_library():
    """The libSDL-1.2 that the binary loads in this environment."""
    linked = subprocess.run(["ldd", BINARY], capture_output=True, text=True).stdout
    return next((line.split("=>")[1].split()[0] for line in linked.splitlines() if "libSDL-1.2" in line), "")


class Memcheck(unittest.TestCase):
    def test_a_whole_course_under_memcheck_is_clean(self):
        if "sdl12-compat" in sdl_library():
            # SDL2 and Mesa below sdl12-compat keep allocations of their own whose
            # stacks valgrind cannot name, so they cannot be told from the game's.
            self.skipTest("memcheck runs on the classic SDL 1.2")
        log = tempfile.NamedTemporaryFile(prefix="tessel-memcheck-", suffix=".log", delete=False).name
        self.addCleanup(os.remove, log)
        valgrind = ["valgrind", "--tool=memcheck", "--error-exitcode=99", "--leak-check=full",
                    "--show-leak-kinds=definite,indirect", "--errors-for-leak-kinds=definite,indirect",
                    "--log-file=" + log]
        frames = Frames()
        board, moves = puzzle.play(puzzle.SOLVED, ["Down", "Right", "Down"])
        with VirtualDisplay() as display, Game(display, BINARY, ROOT, wrapper=valgrind) as game:
            game.find_window(timeout=120)
            steps = [((), frames.title()),
                     (("x",), frames.game()),
                     (("Down", "Right", "Down"), frames.game(board, moves)),
                     (("y",), frames.title()), (("Escape",), frames.game(board, moves)),
                     (("a",), None),
                     (("y",), frames.title()), (("b",), None),
                     (("b",), frames.game())]
            for keys, expected in steps:
                if keys:
                    game.keys(*keys)
                if expected:
                    self.assertTrue(game.wait_for(expected, timeout=60), "no frame after %s" % (keys,))
            game.keys("Escape")
            status = game.wait_for_exit(timeout=120)
        with open(log) as written:
            report = written.read()
        self.assertEqual(status, 0, report)
        self.assertRegex(report, r"ERROR SUMMARY: 0 errors")
        self.assertIsNone(re.search(r"(definitely|indirectly) lost: [1-9]", report), report)


if __name__ == "__main__":
    unittest.main(verbosity=2)
