"""The two packages: the desktop install with its launcher, and the handheld's zip."""
import glob
import os
import re
import shutil
import subprocess
import tempfile
import unittest
import zipfile


from controls import controls
from desktop import Game, VirtualDisplay

BUILD = os.environ["TESSEL_BUILD_DIR"]
ROOT = os.environ["TESSEL_ROOT"]
CROSS = os.environ.get("TESSEL_CROSS") == "1"
SYSROOT = os.environ.get("TESSEL_SYSROOT", "")


def assets():
    return sorted(os.path.relpath(p, ROOT) for p in glob.glob(os.path.join(ROOT, "res", "**", "*.*"), recursive=True))


def is_arm_program(data):
    """Whether the bytes start a 32-bit little-endian ARM ELF executable."""
    return (data[:4] == b"\x7fELF" and data[4] == 1 and data[5] == 1 and
            int.from_bytes(data[16:18], "little") in (2, 3) and int.from_bytes(data[18:20], "little") == 40)


def head(path):
    with open(path, "rb") as program:
        return program.read(20)


def build_zip():
    return subprocess.run(["cmake", "--build", BUILD, "--target", "handheld-zip"], capture_output=True, text=True)


class HandheldZip(unittest.TestCase):
    def pack(self, program):
        """The handheld's zip packed around program in a folder of its own: the zip's path, and what was said."""
        out = tempfile.mkdtemp(prefix="tessel-zip-")
        self.addCleanup(shutil.rmtree, out, True)
        run = subprocess.run(["cmake", "-DPROGRAM=" + program, "-DSOURCE=" + ROOT, "-DOUT=" + out, "-P",
                              os.path.join(ROOT, "cmake", "handheld-zip.cmake")], capture_output=True, text=True)
        return os.path.join(out, "tessel-handheld.zip"), run

    @unittest.skipIf(CROSS, "the old-ABI program is made by the native build")
    def test_an_old_abi_program_is_packed_with_the_assets_and_runs_as_the_handheld_runs_it(self):
        program = os.environ["TESSEL_OLD_ABI_PROGRAM"]
        zip_path, run = self.pack(program)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        with zipfile.ZipFile(zip_path) as package:
            files = sorted(n for n in package.namelist() if not n.endswith("/"))
            expected = sorted(["tessel/tessel.gpe", "tessel/tessel.png", "tessel/readme.txt"] +
                              ["tessel/" + a for a in assets()])
            self.assertEqual(files, expected)
            with open(os.path.join(ROOT, "res/back.bmp"), "rb") as back:
                self.assertEqual(package.read("tessel/res/back.bmp"), back.read())
            packed = os.path.join(os.path.dirname(zip_path), "tessel.gpe")
            with open(packed, "wb") as gpe:
                gpe.write(package.read("tessel/tessel.gpe"))
        os.chmod(packed, 0o755)
        # Its exit status comes back only through the old ABI's own exit call.
        ran = subprocess.run(["qemu-arm-static", packed], capture_output=True, timeout=60)
        self.assertEqual(ran.returncode, 42)

    @unittest.skipIf(CROSS, "the old-ABI program is made by the native build")
    def test_a_32_bit_program_for_another_machine_is_refused_with_one_line_and_no_zip(self):
        with open(os.environ["TESSEL_OLD_ABI_PROGRAM"], "rb") as program:
            data = bytearray(program.read())
        data[18:20] = (3).to_bytes(2, "little")  # the same program, said to be for a 32-bit PC
        other = os.path.join(tempfile.mkdtemp(prefix="tessel-pc-"), "tessel")
        self.addCleanup(shutil.rmtree, os.path.dirname(other), True)
        with open(other, "wb") as out:
            out.write(data)
        zip_path, run = self.pack(other)
        self.assertNotEqual(run.returncode, 0)
        self.assertIn("tessel: %s is not a 32-bit ARM program" % other, run.stderr)
        self.assertFalse(os.path.exists(zip_path))

    @unittest.skipIf(CROSS, "the old-ABI program is made by the native build")
    def test_a_zip_that_cannot_be_written_whole_is_not_left_half_written(self):
        if os.geteuid() != 0 or not shutil.which("unshare"):
            self.skipTest("needs root for a private mount namespace")
        # A folder with room for the packing's stage, in whole pages, and not for the zip beside it.
        program = os.environ["TESSEL_OLD_ABI_PROGRAM"]
        staged = [program, os.path.join(ROOT, "dist", "tessel.png"), os.path.join(ROOT, "dist", "readme-handheld.txt")]
        staged += [os.path.join(ROOT, asset) for asset in assets()]
        room = (sum((os.path.getsize(path) + 4095) // 4096 for path in staged) + 4) * 4096
        out = tempfile.mkdtemp(prefix="tessel-full-")
        self.addCleanup(shutil.rmtree, out, True)
        script = ('mount -t tmpfs -o size=%d tmpfs "$0" || exit 99; '
                  'cmake -DPROGRAM="$1" -DSOURCE="$2" -DOUT="$0" -P "$2/cmake/handheld-zip.cmake"; '
                  'echo "status $?"; ls "$0"') % room
        run = subprocess.run(["unshare", "--mount", "--propagation", "private", "sh", "-c", script, out, program, ROOT],
                             capture_output=True, text=True)
        self.assertNotIn("status 0", run.stdout, "the zip fitted after all: %s" % run.stdout)
        self.assertIn("status ", run.stdout, run.stderr)
        self.assertNotIn("tessel-handheld.zip", run.stdout.split("status ", 1)[1], "a half-written zip was left")

    def assert_the_build_is_refused(self, why):
        """The handheld-zip target refuses this build's program with one line that says why, and leaves no zip."""
        zip_path = os.path.join(BUILD, "tessel-handheld.zip")
        open(zip_path, "wb").close()  # one left from before goes too
        built = build_zip()
        self.assertNotEqual(built.returncode, 0)
        ours = [line for line in (built.stdout + built.stderr).splitlines() if line.startswith("tessel: ")]
        self.assertEqual(ours, ["tessel: %s %s" % (os.path.join(BUILD, "tessel"), why)])
        self.assertFalse(os.path.exists(zip_path))

    @unittest.skipUnless(CROSS, "the ARM cross-build's own program")
    def test_an_eabi_program_is_refused_with_one_line_and_no_zip(self):
        self.assertTrue(is_arm_program(head(os.path.join(BUILD, "tessel"))))
        self.assert_the_build_is_refused("is an EABI program (version 5); the handheld's Linux 2.4 runs only "
                                         "old-ABI programs, made with its own toolchain.")

    @unittest.skipUnless(CROSS, "only an ARM build is made for the handheld's processor")
    def test_the_games_own_code_is_armv4t(self):
        library = os.path.join(BUILD, "libtessel_core.a")
        attributes = subprocess.run([os.environ["TESSEL_READELF"], "-A", library], capture_output=True, text=True,
                                    check=True).stdout
        members = re.findall(r"^File: ", attributes, re.M)
        architectures = re.findall(r"Tag_CPU_arch: (\S+)", attributes)
        self.assertGreaterEqual(len(members), 8, "the game's files")
        self.assertEqual(len(architectures), len(members), "one for each of the game's files")
        self.assertEqual(set(architectures), {"v4T"})

    @unittest.skipIf(CROSS, "an ARM build is packed")
    def test_a_build_for_this_machine_is_refused_with_one_line_and_no_zip(self):
        self.assertFalse(is_arm_program(head(os.path.join(BUILD, "tessel"))))
        self.assert_the_build_is_refused("is not a 32-bit ARM program; the handheld's zip needs a build made "
                                         "with its ARM toolchain.")


class HandheldConfigure(unittest.TestCase):
    """What a handheld build lacks stops its configure step with one line."""

    def configure(self, *options):
        folder = tempfile.mkdtemp(prefix="tessel-handheld-")
        self.addCleanup(shutil.rmtree, folder, True)
        run = subprocess.run(["cmake", "-S", ROOT, "-B", folder, "-DTESSEL_HANDHELD=ON"] + list(options),
                             capture_output=True, text=True)
        self.assertNotEqual(run.returncode, 0)
        return [line.strip() for line in run.stderr.splitlines() if line.strip().startswith("tessel: ")]

    @unittest.skipIf(CROSS, "needs this machine's own compiler")
    def test_a_compiler_for_this_machine(self):
        lines = self.configure()
        self.assertEqual(len(lines), 1)
        self.assertRegex(lines[0], r"^tessel: TESSEL_HANDHELD needs the handheld's ARM cross-compiler, and .* builds "
                                   r"for 'x86_64-linux-gnu'")

    def configured(self, sdl_config, archives=()):
        """The handheld build configured against a sysroot with everything the configure
        step looks for, the static archives named, and an sdl-config that says sdl_config's
        lines for --cflags and --static-libs; nothing to build with: what the build is
        made of is settled by the configure step alone. The build's folder, and what was said."""
        sysroot = tempfile.mkdtemp(prefix="tessel-sysroot-")
        self.addCleanup(shutil.rmtree, sysroot, True)
        for folder in ("usr/lib", "usr/include/SDL", "usr/bin"):
            os.makedirs(os.path.join(sysroot, folder))
        for name in ("SDL_ttf", "freetype", "SDL_image", "SDL") + tuple(archives):
            open(os.path.join(sysroot, "usr", "lib", "lib%s.a" % name), "w").close()
        open(os.path.join(sysroot, "usr", "include", "SDL", "SDL_ttf.h"), "w").close()
        with open(os.path.join(sysroot, "usr", "bin", "sdl-config"), "w") as config:
            config.write('#!/bin/sh\ncase "$1" in --cflags) echo "%s" ;; *) echo "%s" ;; esac\n' % sdl_config)
        folder = tempfile.mkdtemp(prefix="tessel-handheld-")
        self.addCleanup(shutil.rmtree, folder, True)
        run = subprocess.run(["cmake", "-S", ROOT, "-B", folder, "-DTESSEL_HANDHELD=ON",
                              "-DCMAKE_TOOLCHAIN_FILE=" + os.path.join(ROOT, "cmake", "arm-linux.cmake"),
                              "-DTESSEL_SYSROOT=" + sysroot, "-DCMAKE_C_COMPILER_WORKS=1", "-DCMAKE_CXX_COMPILER_WORKS=1"],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        return sysroot, folder, run.stdout

    @unittest.skipIf(CROSS, "needs this machine's ARM cross-compiler")
    def test_the_folders_an_sdl_config_names_as_the_target_sees_them_are_found_in_the_sysroot(self):
        sysroot, folder, _ = self.configured(("-I/usr/include/SDL -D_GNU_SOURCE=1", "-L/usr/lib -lSDL -lm"), ["m"])
        with open(os.path.join(folder, "CMakeFiles", "tessel_core.dir", "flags.make")) as flags:
            compile_flags = flags.read().split()
        with open(os.path.join(folder, "CMakeFiles", "tessel.dir", "link.txt")) as link:
            link_flags = link.read().split()
        self.assertIn("-I%s/usr/include/SDL" % sysroot, compile_flags)
        self.assertIn("-D_GNU_SOURCE=1", compile_flags)
        self.assertIn("-L%s/usr/lib" % sysroot, link_flags)
        self.assertEqual([flag for flag in compile_flags + link_flags if flag.startswith("-" + sysroot)], [])

    @unittest.skipIf(CROSS, "needs this machine's ARM cross-compiler")
    def test_the_game_is_one_static_program_only_where_every_library_sdl_needs_has_a_static_archive(self):
        for archives, static, said in [(["pthread", "asound", "pulse"], True, None),
                                       (["pthread"], False, "libasound, libpulse"),
                                       ([], False, "libpthread, libasound, libpulse")]:
            with self.subTest(archives=archives):
                _, folder, stdout = self.configured(("", "-lSDL -lpthread -lasound -lpulse -lpthread"), archives)
                with open(os.path.join(folder, "CMakeFiles", "tessel.dir", "link.txt")) as link:
                    link_flags = link.read().split()
                self.assertEqual("-static" in link_flags, static)
                lines = [line for line in stdout.splitlines() if "tessel: " in line]
                self.assertEqual(lines, [] if static else [
                    "-- tessel: the sysroot has no static archive of %s: SDL, SDL_image, SDL_ttf and FreeType are "
                    "linked in, and what they need with the C library is linked dynamically" % said])

    @unittest.skipUnless(SYSROOT, "needs an ARM sysroot")
    def test_a_sysroot_without_a_static_freetype(self):
        lines = self.configure("-DCMAKE_TOOLCHAIN_FILE=" + os.path.join(ROOT, "cmake", "arm-linux.cmake"),
                               "-DTESSEL_SYSROOT=" + SYSROOT)
        self.assertEqual(lines, ["tessel: the sysroot %s has no static libfreetype.a." % SYSROOT])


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
        with VirtualDisplay(size="1920x1080") as display, Game(display, os.path.join(self.prefix, "bin/tessel"), "/") as game:
            game.find_window()
            size = game.xdotool("getwindowgeometry", game.window).split("Geometry:")[1].split()[0]
            self.assertEqual(size, "960x720", "three times the picture, within two thirds of the screen")
            from reference import Frames  # the reference frames need the native build's render_frame
            frames = Frames()
            self.assertTrue(game.wait_for(frames.title(), timeout=20), "the title")
            game.keys("x")
            self.assertTrue(game.wait_for(frames.game(), timeout=20), "the game's first frame")
            game.keys("Escape")
            self.assertEqual(game.wait_for_exit(), 0)
            self.assertEqual(game.output(), "tessel: Toolkit::start()\n", "no asset was missing")


def read(*path):
    with open(os.path.join(ROOT, *path), encoding="utf-8") as text:
        return text.read()


class Names(unittest.TestCase):
    """Every place that names the game's actions uses the table's names and keys."""

    def test_the_table_names_each_control_once(self):
        rows = controls()
        self.assertEqual([row[0] for row in rows], ["move", "shuffle", "reset", "help", "quit"])
        for column in range(3):
            self.assertEqual(len({row[column] for row in rows}), len(rows))

    def test_every_place_names_each_action_by_the_table(self):
        places = {
            "the README": (read("README.md"), "| {action} | {handheld} | {key} | {what} |"),
            "the manual page": (read("dist", "tessel.6"), ".B {key}\n{action}: "),
            "the metainfo": (read("dist", "tessel.metainfo.xml.in"), "<li>{key}: {action}</li>"),
            "the handheld's readme": (read("dist", "readme-handheld.txt"), "  {handheld:<9}{action}: "),
            "the port's readme": (read("dist", "port", "README.md"), "| {handheld} | {action}: {what} |"),
        }
        for place, (text, form) in places.items():
            for action, handheld, key, what in controls():
                expected = form.format(action=action, handheld=handheld, key=key, what=what)
                self.assertIn(expected, text, "%s does not name %s as the table does" % (place, action))

    def test_the_web_pages_hint_and_touch_controls_say_the_same(self):
        page = read("web", "index.html")
        hint = re.search(r'<p id="hint">(.*?)</p>', page).group(1)
        self.assertEqual(hint, " &middot; ".join("%s %s" % (key, action) for action, _, key, _ in controls()))
        # On a touch screen: the finger moves, the buttons do what they do, and START has its own label.
        touch = re.search(r'<p id="touch-hint">(.*?)</p>', page).group(1)
        rows = {action: handheld for action, handheld, _, _ in controls()}
        self.assertEqual(touch, " &middot; ".join(["swipe or tap to move"] + ["%s %s" % (rows[action], action)
                                                                             for action in ("shuffle", "reset", "help")]))
        for action, handheld, key, _ in controls():
            if action == "move":
                for way in ("up", "down", "left", "right"):
                    self.assertIn('aria-label="move %s"' % way, page)
            else:
                self.assertRegex(page, r"<button[^>]*><b>%s</b>\s*%s</button>" % (handheld, action))


if __name__ == "__main__":
    unittest.main(verbosity=2)
