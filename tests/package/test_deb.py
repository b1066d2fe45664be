"""The Debian package, built with Debian's own tools from the working tree:
its version, lintian, the menu entry and AppStream validators, exactly the
files it should hold, and a short course through the unpacked game. The
package is never installed on this machine."""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest


import puzzle
from desktop import Game, VirtualDisplay
from reference import ROOT, Frames

OUT = os.path.join(ROOT, "build-deb")


def run(*command, **options):
    return subprocess.run(list(command), capture_output=True, text=True, **options)


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # dpkg-buildpackage writes its products beside the tree it builds
        beside = os.path.dirname(ROOT)

        def products():
            return {p for name in ("tessel_*.deb", "tessel-dbgsym_*.deb", "tessel_*.changes", "tessel_*.buildinfo")
                    for p in glob.glob(os.path.join(beside, name))}
        before = products()
        built = run(os.path.join(ROOT, "scripts", "deb"), "--worktree")
        cls.written_beside = products() - before
        if built.returncode != 0:
            raise RuntimeError("the package did not build:\n" + built.stdout[-3000:] + built.stderr[-3000:])
        cls.deb, = glob.glob(os.path.join(OUT, "tessel_*.deb"))
        cls.root = tempfile.mkdtemp(prefix="tessel-deb-")
        subprocess.run(["dpkg-deb", "-x", cls.deb, cls.root], check=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, True)

    def test_nothing_is_written_beside_the_tree(self):
        self.assertEqual(self.written_beside, set())

    def test_one_version_everywhere(self):
        with open(os.path.join(ROOT, "CMakeLists.txt")) as listing:
            cmake = re.search(r"project\(tessel VERSION ([0-9.]+)", listing.read())
        changelog = run("dpkg-parsechangelog", "-l", os.path.join(ROOT, "debian", "changelog"), "-S", "Version")
        package = run("dpkg-deb", "-f", self.deb, "Version")
        with open(os.path.join(self.root, "usr/share/metainfo/org.tesselgame.tessel.metainfo.xml")) as written:
            metainfo = written.read()
        version = cmake.group(1)
        self.assertEqual(changelog.stdout.strip(), version)
        self.assertEqual(package.stdout.strip(), version)
        self.assertEqual(os.path.basename(self.deb), "tessel_%s_%s.deb" % (version, run("dpkg", "--print-architecture").stdout.strip()))
        self.assertIn('<release version="%s"' % version, metainfo)

    def test_lintian_finds_nothing(self):
        found = run("lintian", "--fail-on", "error,warning", self.deb)
        print("lintian: %r" % found.stdout, file=sys.stderr)
        self.assertEqual([line for line in found.stdout.splitlines() if line[:2] in ("E:", "W:")], [])
        self.assertEqual(found.returncode, 0, found.stdout + found.stderr)

    def test_the_menu_entry_and_the_appstream_metadata_validate(self):
        desktop = run("desktop-file-validate", os.path.join(self.root, "usr/share/applications/tessel.desktop"))
        self.assertEqual((desktop.returncode, desktop.stdout + desktop.stderr), (0, ""))
        appstream = run("appstreamcli", "validate", "--no-net",
                        os.path.join(self.root, "usr/share/metainfo/org.tesselgame.tessel.metainfo.xml"))
        self.assertEqual(appstream.returncode, 0, appstream.stdout)
        self.assertEqual([line for line in appstream.stdout.splitlines() if line[:2] in ("E:", "W:", "I:")], [],
                         appstream.stdout)
        tree = run("appstreamcli", "validate-tree", "--no-net", self.root)
        self.assertEqual(tree.returncode, 0, tree.stdout)
        self.assertEqual([line for line in tree.stdout.splitlines() if line[:2] in ("E:", "W:")], [], tree.stdout)

    def test_it_holds_exactly_the_games_layout(self):
        listing = run("dpkg-deb", "-c", self.deb).stdout.splitlines()
        # the name, and where a link points
        files = sorted(" ".join(line.split()[5:])[1:] for line in listing if not line.startswith("d"))
        assets = sorted("/usr/share/games/tessel/" + os.path.relpath(p, ROOT)
                        for p in glob.glob(os.path.join(ROOT, "res", "**", "*.bmp"), recursive=True))
        expected = sorted([
            "/usr/share/games/tessel/res/crystal.ttf -> ../tessel-counter.ttf",
            "/usr/share/games/tessel/tessel-counter.ttf",
            "/usr/games/tessel",
            "/usr/lib/games/tessel/tessel",
            "/usr/share/applications/tessel.desktop",
            "/usr/share/doc/tessel/changelog.gz",
            "/usr/share/doc/tessel/copyright",
            "/usr/share/icons/hicolor/128x128/apps/tessel.png",
            "/usr/share/icons/hicolor/48x48/apps/tessel.png",
            "/usr/share/man/man6/tessel.6.gz",
            "/usr/share/metainfo/org.tesselgame.tessel.metainfo.xml",
        ] + assets)
        self.assertEqual(files, expected)
        depends = run("dpkg-deb", "-f", self.deb, "Depends").stdout
        for library in ("libsdl1.2debian", "libsdl-image1.2", "libsdl-ttf2.0-0"):
            self.assertIn(library, depends, "found from the binary")

    def test_the_unpacked_game_with_its_recommendations_opens_sized_for_the_screen_and_plays_a_course(self):
        recommends = run("dpkg-deb", "-f", self.deb, "Recommends").stdout
        self.assertIn("libsdl1.2-compat", recommends)
        frames = Frames(os.path.join(self.root, "usr/share/games/tessel"))
        moved, _ = puzzle.play(puzzle.SOLVED, ["Down"])
        # This machine has the recommended library, as a desktop that installed the package with it does.
        with VirtualDisplay(size="1920x1080") as display, Game(display, os.path.join(self.root, "usr/games/tessel"), "/",
                                                                extra_env={"SDL12COMPAT_SCALE_METHOD": None}) as game:
            game.find_window()
            self.assertTrue(game.wait_for(frames.title(), timeout=20), "the title")
            geometry = game.xdotool("getwindowgeometry", game.window)
            self.assertIn("Geometry: 960x720", geometry)
            # Sharp: every pixel of the game is a block of three by three alike.
            raw = game.capture()
            row = 960 * 3
            blurred = sum(1 for y in range(0, 720, 3) for x in range(0, 960, 3)
                          if len({raw[(y + dy) * row + (x + dx) * 3:(y + dy) * row + (x + dx) * 3 + 3]
                                  for dy in range(3) for dx in range(3)}) > 1)
            self.assertEqual(blurred, 0, "game pixels drawn smooth, not sharp")
            game.keys("x")
            self.assertTrue(game.wait_for(frames.game(), timeout=20), "the game")
            game.keys("Down")
            self.assertTrue(game.wait_for(frames.game(moved, 1), timeout=20), "the move")
            game.keys("Escape")
            self.assertEqual(game.wait_for_exit(30), 0)
            self.assertEqual(game.output(), "tessel: Toolkit::start()\n")


class DirtyTree(unittest.TestCase):
    def clone(self):
        clone = tempfile.mkdtemp(prefix="tessel-clone-")
        self.addCleanup(shutil.rmtree, clone, True)
        subprocess.run(["git", "clone", "-q", ROOT, clone], check=True)
        return clone

    def test_a_tree_with_changes_is_refused_and_nothing_is_written(self):
        clone = self.clone()
        with open(os.path.join(clone, "README.md"), "a") as readme:
            readme.write("a change\n")
        refused = run(os.path.join(clone, "scripts", "deb"))
        self.assertEqual(refused.returncode, 1)
        self.assertEqual(refused.stderr, "tessel: the tree has changes that are not committed; commit or stash them, "
                                         "then build the package.\n")
        self.assertFalse(os.path.exists(os.path.join(clone, "build-deb")))

    def test_a_benchmarks_record_does_not_stop_the_package(self):
        clone = self.clone()
        with open(os.path.join(clone, "docs", "performance.md"), "a") as record:
            record.write("figures of a benchmark run\n")
        # Debian's builder stands in by one that only leaves a package where the real one would.
        tools = tempfile.mkdtemp(prefix="tessel-builder-")
        self.addCleanup(shutil.rmtree, tools, True)
        with open(os.path.join(tools, "dpkg-buildpackage"), "w") as builder:
            builder.write("#!/bin/sh\ntouch ../tessel_0_all.deb\n")
        os.chmod(os.path.join(tools, "dpkg-buildpackage"), 0o755)
        built = run(os.path.join(clone, "scripts", "deb"), env=dict(os.environ, PATH=tools + ":" + os.environ["PATH"]))
        self.assertEqual((built.returncode, built.stderr), (0, ""))
        self.assertTrue(os.path.exists(os.path.join(clone, "build-deb", "tessel_0_all.deb")))


if __name__ == "__main__":
    unittest.main(verbosity=2)
