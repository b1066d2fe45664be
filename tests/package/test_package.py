"""The two packages: the desktop install with its launcher, and the handheld's zip."""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))

from desktop import Game, VirtualDisplay  # noqa: E402

BUILD = os.environ["TESSEL_BUILD_DIR"]
ROOT = os.environ["TESSEL_ROOT"]


def assets():
    return sorted(os.path.relpath(p, ROOT) for p in glob.glob(os.path.join(ROOT, "res", "**", "*.*"), recursive=True))


class HandheldZip(unittest.TestCase):
    def test_the_zip_holds_the_game_its_assets_an_icon_and_a_readme(self):
        subprocess.run(["cmake", "--build", BUILD, "--target", "handheld-zip"], check=True, capture_output=True)
        with zipfile.ZipFile(os.path.join(BUILD, "tessel-handheld.zip")) as package:
            files = sorted(n for n in package.namelist() if not n.endswith("/"))
            expected = sorted(["tessel/tessel.gpe", "tessel/tessel.png", "tessel/readme.txt"] +
                              ["tessel/" + a for a in assets()])
            self.assertEqual(files, expected)
            self.assertEqual(package.read("tessel/tessel.gpe")[:4], b"\x7fELF")
            self.assertEqual(package.read("tessel/res/back.bmp"), open(os.path.join(ROOT, "res/back.bmp"), "rb").read())


class DesktopInstall(unittest.TestCase):
    def setUp(self):
        self.prefix = tempfile.mkdtemp(prefix="tessel-prefix-")
        self.addCleanup(shutil.rmtree, self.prefix, True)
        subprocess.run(["cmake", "--install", BUILD, "--prefix", self.prefix], check=True, capture_output=True)

    def test_everything_lands_under_the_prefix(self):
        for path in ["bin/tessel", "libexec/tessel/tessel", "share/applications/tessel.desktop",
                     "share/icons/hicolor/48x48/apps/tessel.png", "share/man/man6/tessel.6"] + \
                    ["share/tessel/" + a for a in assets()]:
            self.assertTrue(os.path.isfile(os.path.join(self.prefix, path)), path)
        self.assertTrue(os.access(os.path.join(self.prefix, "bin/tessel"), os.X_OK))
        page = subprocess.run(["groff", "-man", "-ww", "-z", os.path.join(self.prefix, "share/man/man6/tessel.6")],
                              capture_output=True, text=True)
        self.assertEqual(page.stderr, "", "the manual page has no groff warnings")

    def test_the_launcher_plays_from_any_folder_and_the_game_finds_its_assets(self):
        compat = any(os.path.exists(os.path.join(d, "libSDL-1.2.so.0")) for d in glob.glob("/usr/lib/*/sdl12-compat"))
        with VirtualDisplay() as display, Game(display, os.path.join(self.prefix, "bin/tessel"), "/") as game:
            game.find_window()
            size = game.xdotool("getwindowgeometry", game.window).split("Geometry:")[1].split()[0]
            self.assertEqual(size, "640x480" if compat else "320x240", "twice as large on sdl12-compat")
            blank = game.capture()
            title = blank if any(blank) else game.wait_for_change(blank)
            self.assertIsNotNone(title, "the title was painted")
            game.keys("x")
            self.assertIsNotNone(game.wait_for_change(title), "the game replaced the title")
            game.keys("Escape")
            self.assertEqual(game.wait_for_exit(), 0)
            self.assertEqual(game.output(), "tessel: Toolkit::start()\n", "no asset was missing")


if __name__ == "__main__":
    unittest.main()
