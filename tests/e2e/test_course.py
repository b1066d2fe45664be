"""The whole course with the real binary in a real X server: title, game,
help, a shuffle solved by arrow keys, the end and the hand-over to the menu."""
import os
import shutil
import signal
import subprocess
import tempfile
import unittest


from reference import (ARTIFACTS, BINARY, FULL_SCREEN, GAME_ENV, PORT, ROOT, START_LINE, WRAPPER, Frames, cell_middle,
                       cell_start)
import puzzle
from desktop import Game, VirtualDisplay

FRAMES = Frames()


class Course(unittest.TestCase):
    def setUp(self):
        self.display = VirtualDisplay(window_manager=FULL_SCREEN).__enter__()
        self.addCleanup(self.display.__exit__)

    def start(self, **kwargs):
        wrapper = list(kwargs.pop("wrapper", ())) + WRAPPER
        extra_env = dict(GAME_ENV, **kwargs.pop("extra_env", {}))
        game = Game(self.display, BINARY, kwargs.pop("workdir", ROOT), wrapper=wrapper, extra_env=extra_env, **kwargs)
        self.addCleanup(game.__exit__)
        game.find_window()
        return game

    def expect_frame(self, game, expected, what):
        artifact = os.path.join(ARTIFACTS, "%s-%s" % (self.id().split(".")[-1], what.replace(" ", "-")))
        self.assertTrue(game.wait_for(expected, artifact=artifact), "the window never showed " + what)

    def enter_game(self, game):
        self.expect_frame(game, FRAMES.title(), "the title")
        game.keys("x")  # a key the game itself ignores
        self.expect_frame(game, FRAMES.game(), "the first game frame")

    def test_a_key_the_game_ignores_or_a_click_starts_it_from_the_title(self):
        for how in ("key", "click"):
            with self.subTest(how=how):
                game = self.start()
                self.expect_frame(game, FRAMES.title(), "the title")
                self.assertEqual(game.output(), START_LINE, "each line reaches a file as it is printed")
                if how == "key":
                    game.keys("x")  # a key the game itself ignores
                else:
                    game.click(200, 150, button=3)
                self.expect_frame(game, FRAMES.game(), "the first game frame")
                game.__exit__()

    def test_the_window_is_named_with_its_icon_and_the_console_holds_only_the_games_lines(self):
        # As on a desktop whose SDL would pick ALSA and has no sound device: the
        # game makes no sound, and nothing of ALSA's reaches the console.
        game = self.start(extra_env={"SDL_AUDIODRIVER": "alsa"})
        self.expect_frame(game, FRAMES.title(), "the title")
        self.assertEqual(game.window_property("WM_NAME"), 'WM_NAME(STRING) = "tessel"')
        self.assertEqual(game.window_property("_NET_WM_NAME"), '_NET_WM_NAME(UTF8_STRING) = "tessel"')
        # The classic SDL gives the icon as a pixmap in the hints, sdl12-compat as pixels.
        hints, icon = game.window_property("WM_HINTS"), game.window_property("_NET_WM_ICON")
        self.assertTrue("bitmap id # to use for icon" in hints or "Icon (32 x 32)" in icon,
                        "the window has no icon:\n%s\n%s" % (hints, icon))
        self.assertEqual(game.output(), START_LINE)
        self.assertEqual(game.errors(), "")

    def test_arrows_move_pieces_and_a_move_against_the_edge_counts_nothing(self):
        game = self.start()
        self.enter_game(game)
        keys = ["Up", "Left", "Down", "Right", "Down", "Left"]
        board, counted = puzzle.play(puzzle.SOLVED, keys)
        self.assertEqual(counted, 4)
        game.keys(*keys)
        self.expect_frame(game, FRAMES.game(board, counted), "four moves counted")

    def test_a_click_on_a_piece_in_line_with_the_hole_slides_it_and_the_pieces_between(self):
        """A real mouse's click reaches the game at the pixel it lands on: the board's
        first pixel in the hole's row slides its three pieces. Which pixels slide
        what is the click rule's, tested in-process."""
        game = self.start()
        self.enter_game(game)
        game.click_picture(cell_start(0), cell_middle(3))
        board, counted = puzzle.play(puzzle.SOLVED, ["Right"] * 3)
        # A key's move after it shows that the click did no more.
        game.keys("Down")
        board, counted = puzzle.move(board, "Down"), counted + 1
        self.expect_frame(game, FRAMES.game(board, counted), "a click at the board's left edge, then Down")
        self.assertIsNone(game.process.poll())

    def test_help_shows_its_picture_and_a_click_or_escape_there_returns_to_the_unchanged_game(self):
        for how in ("click", "Escape"):
            with self.subTest(how=how):
                game = self.start()
                self.enter_game(game)
                game.keys("Down", "Right")
                board, counted = puzzle.play(puzzle.SOLVED, ["Down", "Right"])
                self.expect_frame(game, FRAMES.game(board, counted), "two moves")
                game.keys("y")
                self.expect_frame(game, FRAMES.title(), "the help picture")
                if how == "click":
                    game.click_picture(100, 100)
                else:
                    game.keys("Escape")
                self.expect_frame(game, FRAMES.game(board, counted), "the game again, unchanged")
                self.assertIsNone(game.process.poll(), "%s on the help screen only closes it" % how)
                game.__exit__()

    def test_a_shuffle_read_back_and_solved_with_arrows_ends_on_a_green_zero(self):
        game = self.start()
        self.enter_game(game)
        game.keys("a")
        shuffled = FRAMES.shuffled_board(game.screenshot, puzzle.SOLVED)
        self.assertIsNotNone(shuffled, "no shuffled board could be read from the window")
        self.expect_frame(game, FRAMES.game(shuffled, 0), "the shuffled board at zero moves")
        keys = puzzle.solve(shuffled)
        game.keys(*keys, delay_ms=15)
        self.expect_frame(game, FRAMES.game(puzzle.SOLVED, 0), "the solved board after the flash")

    def test_escape_in_the_game_ends_the_program_whatever_its_arguments(self):
        if os.path.exists("/usr/gp2x/gp2xmenu"):
            self.skipTest("this machine has a menu program")
        game = self.start(args=["--help", "-x", "res/01.bmp"])
        self.enter_game(game)
        game.keys("Escape")
        self.assertEqual(game.wait_for_exit(), 0)
        self.assertEqual(game.output(), START_LINE)

    def test_sigterm_and_sigint_each_end_the_game_at_once(self):
        # A desktop program that ignored them would look hung; the firmware's
        # hotkey exit on today's handhelds sends SIGTERM and kills three seconds
        # later. (The handheld's own build drops both: its in-process suite holds it so.)
        for signal_number, where in ((signal.SIGTERM, "title"), (signal.SIGINT, "game"), (signal.SIGTERM, "help")):
            with self.subTest(signal=signal_number, where=where):
                game = self.start()
                self.expect_frame(game, FRAMES.title(), "the title")
                if where != "title":
                    self.enter_game(game)
                if where == "help":
                    game.keys("y")
                    self.expect_frame(game, FRAMES.title(), "the help picture")
                os.kill(game.process.pid, signal_number)
                self.assertEqual(game.wait_for_exit(timeout=2.5), 0, "ended, and before a firmware's kill")
                self.assertEqual(game.output(), START_LINE)

    def test_the_window_managers_close_button_ends_the_game(self):
        # WM_DELETE_WINDOW, as a real window manager sends it when asked to close the window.
        if PORT:
            self.skipTest("today's handhelds' game has the whole screen, no window to close")
        with VirtualDisplay(window_manager=True) as display:
            game = Game(display, BINARY, ROOT, wrapper=WRAPPER, extra_env=GAME_ENV)
            with game:
                game.find_window(timeout=60)
                window = game.xdotool("search", "--onlyvisible", "--class", "tessel").split()[-1]
                subprocess.run(["wmctrl", "-i", "-c", window], env=game.env, check=True)
                self.assertEqual(game.wait_for_exit(timeout=10), 0)
                self.assertEqual(game.output(), START_LINE)

    def with_a_menu_program(self):
        """A wrapper that runs the game with a recording menu program in a private
        /usr, and the environment that has the menu program write what it saw to a file."""
        if os.geteuid() != 0 or not shutil.which("unshare"):
            self.skipTest("needs root for a private mount namespace")
        folder = tempfile.mkdtemp(prefix="tessel-menu-")
        self.addCleanup(shutil.rmtree, folder, True)
        os.makedirs(os.path.join(folder, "upper", "gp2x"))
        os.makedirs(os.path.join(folder, "work"))
        record = os.path.join(folder, "record")
        # A compiled program, not a script: a script's $0 is the path the kernel
        # ran, whatever argv[0] the game passed.
        shutil.copy(os.environ["TESSEL_MENU_RECORDER"], os.path.join(folder, "upper", "gp2x", "gp2xmenu"))
        wrapper = ["unshare", "--mount", "--propagation", "private", "sh", "-c",
                   'mount -t overlay overlay -o lowerdir=/usr,upperdir="$0/upper",workdir="$0/work" /usr'
                   ' && exec "$@"', folder]
        return wrapper, {"TESSEL_MENU_RECORD": record}, record

    def test_leaving_the_game_hands_over_to_the_menu_program(self):
        wrapper, env, record = self.with_a_menu_program()
        game = self.start(wrapper=wrapper, extra_env=env)
        self.enter_game(game)
        game.keys("Escape")
        self.assertEqual(game.wait_for_exit(), 0)
        if PORT:
            self.assertFalse(os.path.exists(record), "today's handhelds' game looked for the handheld's menu")
        else:
            with open(record) as seen:
                self.assertEqual(seen.read(), "cwd=/usr/gp2x\nargv0=/usr/gp2x/gp2xmenu\nargs=0\n")
        self.assertEqual(game.output(), START_LINE)
        self.assertFalse(os.path.exists("/usr/gp2x"), "the real /usr is untouched")

    def test_a_failed_start_still_hands_the_handheld_back_to_its_menu(self):
        wrapper, menu_env, record = self.with_a_menu_program()
        env = dict(os.environ, SDL_VIDEODRIVER="no-such-driver", SDL_AUDIODRIVER="dummy", **menu_env, **GAME_ENV)
        run = subprocess.run(wrapper + WRAPPER + [BINARY], cwd=ROOT, env=env, capture_output=True, timeout=30)
        self.assertEqual(run.stdout.decode(), "tessel: Toolkit::start(): couldn't initialize screen.\n")
        if PORT:
            self.assertEqual(run.returncode, 1)
            self.assertFalse(os.path.exists(record), "today's handhelds' game looked for the handheld's menu")
            return
        with open(record) as seen:
            self.assertEqual(seen.read(), "cwd=/usr/gp2x\nargv0=/usr/gp2x/gp2xmenu\nargs=0\n")

    def test_without_a_display_no_screen_runs_and_the_status_says_so(self):
        env = dict(os.environ, SDL_VIDEODRIVER="no-such-driver", SDL_AUDIODRIVER="dummy", **GAME_ENV)
        run = subprocess.run(WRAPPER + [BINARY], cwd=ROOT, env=env, capture_output=True, timeout=30)
        self.assertEqual(run.returncode, 1)
        self.assertEqual(run.stdout.decode(), "tessel: Toolkit::start(): couldn't initialize screen.\n")


if __name__ == "__main__":
    unittest.main(verbosity=2)
