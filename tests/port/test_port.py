"""The PortMaster port as scripts/port leaves it: its folder and zip held to
PortMaster's packaging rules, its launch script run as a device runs it against
a stand-in PortMaster folder, and its picture on a handheld's screens. The game
runs under qemu on a stand-in for a device's root: Debian 11's arm64 C and C++
runtimes and SDL2, as old as the oldest firmware's, and nothing else but what
the port carries."""
import json
import os
import re
import shlex
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile


from reference import ROOT, START_LINE, Frames
import portmaster
import puzzle
from desktop import Game, VirtualDisplay
from port import packages_of

OUT = os.environ["TESSEL_PORT_OUT"]
FOLDER = os.path.join(OUT, "ports", "tessel")
GAME = os.path.join(FOLDER, "tessel")
ZIP = os.path.join(OUT, "tessel.zip")
SYSROOT = os.environ["TESSEL_SYSROOT"]
DEVICE_ROOT = os.environ["TESSEL_DEVICE_ROOT"]
QEMU = os.environ["TESSEL_QEMU"]
PROBE = os.environ["TESSEL_PROBE"]
FRAMES = Frames()
# PortMaster's genres, as its ports repository's tools know them.
GENRES = {"action", "adventure", "arcade", "casino/card", "fps", "platformer", "puzzle", "racing", "rhythm", "rpg",
          "simulation", "sports", "strategy", "visual novel", "other"}
# A firmware's own: the C and C++ runtimes (the loader included), SDL2, and
# FreeType, libpng and zlib, which EmulationStation uses.
NEVER_SHIPPED = re.compile(r"^(libc\.so|libm\.so|libstdc\+\+|libgcc_s|ld-linux|libSDL2-2\.0|libpthread|libdl\.so|"
                           r"libfreetype|libpng|libz\.so)")
# The oldest C library and C++ runtime among PortMaster's firmwares: ArkOS's (Ubuntu 19.10, GCC 9).
OLDEST_GLIBC = "2.30"
OLDEST_GLIBCXX = "3.4.28"
OLDEST_LIBGCC = "9.0.0"
# The firmware's controller mapping, as PortMaster's get_controls hands it over.
MAPPING = "19000000010000000100000001010000,stand-in handheld,a:b1,b:b0,x:b2,y:b3,back:b8,start:b9,platform:Linux,"


def readelf(path, *flags):
    return subprocess.run(["readelf", "--wide"] + list(flags) + [path], capture_output=True, text=True,
                          check=True).stdout


def version_needs(path, runtime="GLIBC"):
    """The versions of a runtime (GLIBC, GLIBCXX, GCC) that one ELF file needs, from its version-needs section alone."""
    section = readelf(path, "-V").split("Version needs section", 1)
    return re.findall(r"Name: %s_([0-9.]+)" % runtime, section[1]) if len(section) > 1 else []


def shipped_elf_files():
    libs = os.path.join(GAME, "libs.aarch64")
    return [os.path.join(GAME, "tessel.aarch64")] + [os.path.join(libs, name) for name in sorted(os.listdir(libs))]


def as_tuple(version):
    return tuple(int(part) for part in version.split("."))


class Rules(unittest.TestCase):
    def test_the_folder_holds_what_portmaster_asks_for_and_nothing_else(self):
        self.assertEqual(sorted(os.listdir(FOLDER)),
                         ["README.md", "Tessel.sh", "gameinfo.xml", "port.json", "screenshot.png", "tessel"])
        self.assertTrue(re.fullmatch(r"[a-z0-9][a-z0-9._]*", os.path.basename(FOLDER)), "the port's name")
        self.assertEqual(sorted(os.listdir(GAME)), ["libs.aarch64", "licenses", "res", "tessel.aarch64"])
        info = subprocess.run(["identify", "-format", "%m %wx%h", os.path.join(FOLDER, "screenshot.png")],
                              capture_output=True, text=True, check=True).stdout
        self.assertEqual(info, "PNG 640x480")
        game = ElementTree.parse(os.path.join(FOLDER, "gameinfo.xml")).getroot().findall("game")
        self.assertEqual(len(game), 1)
        self.assertEqual(game[0].findtext("path"), "./Tessel.sh")
        self.assertEqual(game[0].findtext("name"), "Tessel")
        self.assertRegex(game[0].findtext("releasedate"), r"^\d{8}T000000$")
        with open(os.path.join(FOLDER, "README.md")) as readme:
            text = readme.read()
        self.assertIn("## Controls", text)
        self.assertIn("## Compile", text)

    def test_port_json_names_the_zip_its_items_and_what_the_files_need(self):
        with open(os.path.join(FOLDER, "port.json")) as f:
            port = json.load(f)
        self.assertEqual(port["version"], 4)
        self.assertEqual(port["name"], "tessel.zip")
        self.assertEqual(port["items"], ["Tessel.sh", "tessel"])
        attr = port["attr"]
        self.assertEqual(attr["title"] + ".sh", "Tessel.sh", "the title is the launch script's")
        for field in ("title", "desc", "inst"):
            self.assertTrue(attr[field].strip(), field)
        self.assertTrue(attr["porter"] and all(attr["porter"]))
        self.assertTrue(attr["genres"] and set(attr["genres"]) <= GENRES)
        self.assertIs(attr["rtr"], True)
        self.assertFalse(attr["runtime"], "the port needs no runtime")
        self.assertEqual(attr["arch"], ["aarch64"])
        needs = {os.path.basename(path): max(version_needs(path), key=as_tuple) for path in shipped_elf_files()}
        self.assertEqual(attr["min_glibc"], max(needs.values(), key=as_tuple),
                         "min_glibc must be the highest that any shipped file needs: %s" % needs)
        self.assertLessEqual(as_tuple(attr["min_glibc"]), as_tuple(OLDEST_GLIBC), "every firmware runs it: %s" % needs)

    def test_the_c_plus_plus_runtime_is_the_games_own_and_the_rest_of_it_as_old_as_arkos_has(self):
        game = os.path.join(GAME, "tessel.aarch64")
        needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", readelf(game, "-d"))
        self.assertNotIn("libstdc++.so.6", needed, "the game carries its C++ library inside itself")
        for path in shipped_elf_files():
            for runtime, oldest in (("GLIBCXX", OLDEST_GLIBCXX), ("GCC", OLDEST_LIBGCC)):
                for version in version_needs(path, runtime):
                    self.assertLessEqual(as_tuple(version), as_tuple(oldest),
                                         "%s needs %s_%s" % (os.path.basename(path), runtime, version))

    def test_every_shipped_program_is_stripped(self):
        for path in shipped_elf_files():
            sections = readelf(path, "-S")
            self.assertFalse(".symtab" in sections, "%s keeps its symbol table" % os.path.basename(path))
            self.assertFalse(".debug_" in sections, "%s keeps its debugging sections" % os.path.basename(path))

    def test_the_game_never_looks_for_the_original_handhelds_menu(self):
        with open(os.path.join(GAME, "tessel.aarch64"), "rb") as game:
            self.assertNotIn(b"/usr/gp2x", game.read())

    def test_sdl2_ttf_alone_is_carried_for_aarch64_with_its_licence(self):
        libs = os.path.join(GAME, "libs.aarch64")
        self.assertEqual(os.listdir(libs), ["libSDL2_ttf-2.0.so.0"], "what every firmware has is never carried")
        self.assertEqual(sorted(os.listdir(os.path.join(GAME, "licenses"))), ["LICENSE.SDL2_ttf.txt", "LICENSE.tessel.txt"])
        with open(os.path.join(GAME, "licenses", "LICENSE.tessel.txt"), "rb") as shipped, \
                open(os.path.join(ROOT, "LICENSE"), "rb") as own:
            self.assertEqual(shipped.read(), own.read())
        for name in ("libSDL2_ttf-2.0.so.0", "../tessel.aarch64"):
            path = os.path.join(libs, name)
            self.assertIn("Machine:                           AArch64", readelf(path, "-h"), name)
            # Everything a shipped file needs is carried, or the firmware's.
            for needed in re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", readelf(path, "-d")):
                self.assertTrue(needed == "libSDL2_ttf-2.0.so.0" or NEVER_SHIPPED.match(needed), "%s needs %s" % (name, needed))

    def test_a_carried_librarys_licence_is_its_copyright_file_with_every_licence_text_it_names(self):
        owners = packages_of(SYSROOT)
        source = os.path.realpath(os.path.join(SYSROOT, "usr/lib/aarch64-linux-gnu/libSDL2_ttf-2.0.so.0"))
        package = owners[os.path.relpath(source, SYSROOT)]
        with open(os.path.join(SYSROOT, "usr/share/doc", package, "copyright"), encoding="utf-8") as f:
            copyright_text = f.read()
        with open(os.path.join(GAME, "licenses", "LICENSE.SDL2_ttf.txt"), encoding="utf-8") as f:
            shipped = f.read()
        self.assertTrue(shipped.startswith(copyright_text))
        for name in set(re.findall(r"/usr/share/common-licenses/([A-Za-z0-9.+-]*[A-Za-z0-9+])", copyright_text)):
            with open(os.path.join(SYSROOT, "usr/share/common-licenses", name), encoding="utf-8") as f:
                self.assertIn(f.read(), shipped, name)

    def test_the_launch_script_follows_portmasters_template(self):
        path = os.path.join(FOLDER, "Tessel.sh")
        self.assertTrue(os.stat(path).st_mode & stat.S_IXUSR, "the script is executable")
        with open(path, "rb") as f:
            script = f.read()
        self.assertNotIn(b"\r", script, "LF line endings only")
        text = script.decode()
        self.assertTrue(text.startswith("#!/bin/bash\n# PORTMASTER: tessel.zip, Tessel.sh\n"), "PortMaster's header first")
        comments = [line for line in text.splitlines()[2:] if line.lstrip().startswith("#")]
        self.assertEqual(comments, ["# Variables", "# CD and set permissions", "# Exports",
                                    "# Assign gptokeyb and load the game", "# Cleanup"], "the template's comments alone")
        # What LaunchScript watches run (the player's own PortMaster folder, control.txt and the
        # firmware's mod file, get_controls, the game's folder, its log, its permissions, its
        # libraries and pad mapping, gptokeyb alone, the helper and pm_finish) is held there;
        # here, the firmwares' other places for PortMaster, which no run here can have.
        for line in ('if [ -d "/opt/system/Tools/PortMaster/" ]; then', '  controlfolder="/opt/system/Tools/PortMaster"',
                     'elif [ -d "/opt/tools/PortMaster/" ]; then', '  controlfolder="/opt/tools/PortMaster"',
                     '  controlfolder="/roms/ports/PortMaster"'):
            self.assertIn("\n" + line, text)

    def test_the_zip_is_the_folder_as_portmaster_releases_it(self):
        with zipfile.ZipFile(ZIP) as archive:
            members = {info.filename: info for info in archive.infolist()}
            self.assertIsNone(archive.testzip())
            expected = {"Tessel.sh": "Tessel.sh", "tessel/port.json": "port.json", "tessel/tessel.md": "README.md",
                        "tessel/screenshot.png": "screenshot.png", "tessel/gameinfo.xml": "gameinfo.xml"}
            for folder, _, files in os.walk(GAME):
                for name in files:
                    path = os.path.relpath(os.path.join(folder, name), FOLDER)
                    expected[path] = path
            self.assertEqual(sorted(members), sorted(expected))
            for member, source in expected.items():
                with open(os.path.join(FOLDER, source), "rb") as f:
                    self.assertEqual(archive.read(member), f.read(), member)
            for member, info in members.items():
                self.assertEqual(info.compress_type, zipfile.ZIP_DEFLATED, "%s is compressed" % member)
            for member in ("Tessel.sh", "tessel/tessel.aarch64"):
                self.assertTrue((members[member].external_attr >> 16) & stat.S_IXUSR, "%s stays executable" % member)


class Layout(unittest.TestCase):
    """tools/port.py on sysroots and games made for the test: what it carries and
    what it says; where it must refuse, why, leaving the port it made before as it
    was, with nothing half-made beside it."""

    def port(self, replace=None, binary=os.path.join(GAME, "tessel.aarch64"), copyrights=None):
        """The port laid out from a copy of the sysroot with the libraries of replace
        (a name: a file to put there, or None for none) and the packages' copyright
        files of copyrights (a package: its text) in place: how it ran, and where."""
        root = tempfile.mkdtemp(prefix="tessel-sysroot-")
        self.addCleanup(shutil.rmtree, root, True)
        # The sysroot's libraries as they are (its links are relative), each file a hard link to the original.
        for folder in ("usr/lib/aarch64-linux-gnu", "lib/aarch64-linux-gnu"):
            os.makedirs(os.path.join(root, folder))
            for name in os.listdir(os.path.join(SYSROOT, folder)):
                source, target = os.path.join(SYSROOT, folder, name), os.path.join(root, folder, name)
                if os.path.islink(source):
                    os.symlink(os.readlink(source), target)
                elif os.path.isfile(source):
                    try:
                        os.link(source, target)
                    except OSError:
                        shutil.copy(source, target)
            for name, replacement in (replace or {}).items():
                path = os.path.join(root, folder, name)
                if os.path.lexists(path):
                    os.remove(path)
                    if replacement:
                        shutil.copy(replacement, path)
        for folder in ("usr/share/doc", "usr/share/common-licenses"):
            shutil.copytree(os.path.join(SYSROOT, folder), os.path.join(root, folder), symlinks=True)
        for package, text in (copyrights or {}).items():
            path = os.path.join(root, "usr/share/doc", package, "copyright")
            os.remove(path)
            with open(path, "w") as f:
                f.write(text)
        shutil.copy(os.path.join(SYSROOT, ".tessel-files"), root)
        out = tempfile.mkdtemp(prefix="tessel-port-")
        self.addCleanup(shutil.rmtree, out, True)
        os.makedirs(os.path.join(out, "ports", "tessel"))
        for made_before in ("ports/tessel/port.json", "tessel.zip"):
            with open(os.path.join(out, made_before), "w") as f:
                f.write("made before")
        run = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "port.py"), "--binary", binary,
                              "--sysroot", root, "--source", ROOT, "--out", out,
                              "--date", "2026-12-16", "--strip", "true"], capture_output=True, text=True)
        return run, out

    def refused(self, **what):
        """What port.py said as it refused the port; what was there before is as it was."""
        run, out = self.port(**what)
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        found = sorted(os.path.relpath(os.path.join(folder, name), out)
                       for folder, _, files in os.walk(out) for name in files)
        self.assertEqual(found, ["ports/tessel/port.json", "tessel.zip"], "only what was there before")
        for made_before in found:
            with open(os.path.join(out, made_before)) as f:
                self.assertEqual(f.read(), "made before")
        return run.stderr

    def laid_out(self, **what):
        """The game's folder of the port that port.py laid out."""
        run, out = self.port(**what)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        return os.path.join(out, "ports", "tessel")

    def test_a_library_the_sysroot_lacks(self):
        said = self.refused(replace={"libSDL2_ttf-2.0.so.0": None})
        self.assertIn("has no libSDL2_ttf-2.0.so.0", said)

    def test_a_library_built_for_another_machine(self):
        said = self.refused(replace={"libSDL2_ttf-2.0.so.0": "/lib/x86_64-linux-gnu/libz.so.1"})
        self.assertRegex(said, r"libSDL2_ttf-2\.0\.so\.0 is built for Advanced Micro Devices X86-64, not aarch64")

    def test_a_game_for_a_machine_that_no_portmaster_device_runs_is_refused_with_one_line(self):
        said = self.refused(binary="/bin/true")
        self.assertEqual(said.splitlines(), [
            "tessel: /bin/true is built for Advanced Micro Devices X86-64, which no PortMaster device runs"])

    def test_a_carried_librarys_licence_holds_the_common_licence_its_copyright_file_names(self):
        owners = packages_of(SYSROOT)
        package = owners[os.path.relpath(os.path.realpath(
            os.path.join(SYSROOT, "usr/lib/aarch64-linux-gnu/libSDL2_ttf-2.0.so.0")), SYSROOT)]
        copyright_text = ("Its authors' words.\n\nOn Debian systems, the complete text of the GNU General Public "
                          "License version 2 can be found in `/usr/share/common-licenses/GPL-2'.\n")
        folder = self.laid_out(copyrights={package: copyright_text})
        with open(os.path.join(folder, "tessel", "licenses", "LICENSE.SDL2_ttf.txt"), encoding="utf-8") as f:
            shipped = f.read()
        with open(os.path.join(SYSROOT, "usr/share/common-licenses/GPL-2"), encoding="utf-8") as f:
            gpl = f.read()
        self.assertTrue(shipped.startswith(copyright_text))
        self.assertIn(gpl, shipped)

    def test_min_glibc_is_the_newest_that_the_game_or_a_carried_library_needs(self):
        # A carried library that needs the C library of 2.36 (arc4random), where the game needs 2.17.
        made = tempfile.mkdtemp(prefix="tessel-lib-")
        self.addCleanup(shutil.rmtree, made, True)
        source, library = os.path.join(made, "newer.c"), os.path.join(made, "libSDL2_ttf-2.0.so.0")
        with open(source, "w") as f:
            f.write("#include <stdlib.h>\nunsigned int tessel_newer(void) { return arc4random(); }\n")
        subprocess.run(["aarch64-linux-gnu-gcc", "-shared", "-fPIC", "-Wl,-soname,libSDL2_ttf-2.0.so.0", "-o", library,
                        source], check=True)
        folder = self.laid_out(replace={"libSDL2_ttf-2.0.so.0": library})
        with open(os.path.join(folder, "port.json")) as f:
            self.assertEqual(json.load(f)["attr"]["min_glibc"], "2.36")

    def test_min_glibc_is_the_games_where_the_game_needs_a_newer_one_than_every_carried_library(self):
        # A game that needs the C library of 2.36 (arc4random) and carries SDL2_ttf, which needs 2.17.
        made = tempfile.mkdtemp(prefix="tessel-game-")
        self.addCleanup(shutil.rmtree, made, True)
        stub, game = os.path.join(made, "libSDL2_ttf-2.0.so.0"), os.path.join(made, "tessel.aarch64")
        subprocess.run(["aarch64-linux-gnu-gcc", "-shared", "-fPIC", "-Wl,-soname,libSDL2_ttf-2.0.so.0", "-o", stub,
                        "-x", "c", "/dev/null"], check=True)
        with open(os.path.join(made, "game.c"), "w") as f:
            f.write("#include <stdlib.h>\nint main(void) { return (int)(arc4random() & 1); }\n")
        subprocess.run(["aarch64-linux-gnu-gcc", "-o", game, os.path.join(made, "game.c"), "-Wl,--no-as-needed", stub],
                       check=True)
        run, out = self.port(binary=game)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        with open(os.path.join(out, "ports", "tessel", "port.json")) as f:
            self.assertEqual(json.load(f)["attr"]["min_glibc"], "2.36")
        self.assertRegex(run.stdout.splitlines()[-1], r"; it needs (.*, )?GLIBC 2\.36; the game alone (.*, )?GLIBC 2\.36$")

    def test_the_closing_line_names_what_the_game_alone_needs(self):
        run, _ = self.port()
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        game = os.path.join(GAME, "tessel.aarch64")
        alone = ", ".join("%s %s" % (runtime, max(version_needs(game, runtime), key=as_tuple))
                          for runtime in ("CXXABI", "GCC", "GLIBC", "GLIBCXX") if version_needs(game, runtime))
        self.assertIn("GCC", alone, "the game needs the device's unwinder")
        self.assertTrue(run.stdout.splitlines()[-1].endswith("; the game alone " + alone), run.stdout)


class LaunchScript(unittest.TestCase):
    """The launch script runs as on a device: from the ports folder, sourcing a
    stand-in PortMaster folder whose functions and gptokeyb note what they were
    given; the game, behind a stand-in for the kernel's handler of aarch64
    programs, runs under qemu and notes its environment."""

    def setUp(self):
        self.top = tempfile.mkdtemp(prefix="tessel-device-")
        self.addCleanup(shutil.rmtree, self.top, True)
        # Installed as PortMaster installs the zip: unpacked into the ports folder by
        # Python's zipfile, which keeps no permissions.
        ports = os.path.join(self.top, "roms", "ports")
        self.gamedir = os.path.join(ports, "tessel")
        with zipfile.ZipFile(ZIP) as archive:
            archive.extractall(ports)
        self.record = os.path.join(self.top, "record")
        # PortMaster where some firmwares keep it: under the player's ~/.local/share.
        control = os.path.join(self.top, ".local", "share", "PortMaster")
        binary = os.path.join(self.gamedir, "tessel.aarch64")
        real = os.path.join(self.top, "tessel.aarch64.real")
        shutil.move(binary, real)
        # qemu stands in for the kernel, which would run the game itself once the script made it executable.
        os.chmod(real, 0o755)
        self.pid_file = os.path.join(self.top, "game.pid")
        # Not executable, as the zip left the game: the script makes it so.
        self.write(binary, mode=0o644, text="#!/bin/sh\n"
                   'printf "game %%s\\nLD_LIBRARY_PATH=%%s\\nSDL_GAMECONTROLLERCONFIG=%%s\\ncwd=%%s\\n" "$*" '
                   '"$LD_LIBRARY_PATH" "$SDL_GAMECONTROLLERCONFIG" "$(pwd)" >> %s\n'
                   'echo $$ > %s\n'
                   'echo "a line on standard error" >&2\n'
                   # The tests' probe goes into the game alone, not into the host's shells.
                   'exec env LD_PRELOAD=%s %s -L %s %s "$@"\n' % (
                       shlex.quote(self.record), shlex.quote(self.pid_file), shlex.quote(PROBE), shlex.quote(QEMU),
                       shlex.quote(DEVICE_ROOT), shlex.quote(real)))
        portmaster.stand_in(control, self.record, os.path.relpath(os.path.join(self.top, "roms"), "/"), MAPPING)

    def write(self, path, text, mode=0o755):
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, mode)

    def script(self, display):
        """The launch script, run from the ports folder as the firmware's frontend runs it."""
        env = {"HOME": self.top, "XDG_DATA_HOME": None, "SDL_VIDEODRIVER": "x11", "LD_LIBRARY_PATH": None}
        return Game(display, "/bin/bash", self.top, args=[os.path.join(os.path.dirname(self.gamedir), "Tessel.sh")],
                    extra_env=env, preload=False)

    def test_the_script_sets_up_the_game_as_portmaster_does_and_finishes_after_it(self):
        with VirtualDisplay(window_manager=True) as display:
            with self.script(display) as game:
                try:
                    game.find_window(timeout=60)
                except RuntimeError:
                    self.fail("the game never showed a window:\n" + game.output() + self.recorded())
                self.assertTrue(game.wait_for(FRAMES.title()), "the title, twice as large on 640x480")
                game.keys("x")
                self.assertTrue(game.wait_for(FRAMES.game()), "the first game frame")
                game.keys("Down")
                self.assertTrue(game.wait_for(FRAMES.game(puzzle.play(puzzle.SOLVED, ["Down"])[0], 1)), "a move")
                game.keys("Escape")
                self.assertEqual(game.wait_for_exit(30), 0, "the script ends when the game does")
        lines = self.recorded().splitlines()
        # gptokeyb runs beside the game, so its line may come before or after the helper's.
        self.assertEqual(lines[:2], ["mod_standin", "get_controls"])
        # gptokeyb for the hotkey exit alone: no mapping file, so no press arrives twice.
        self.assertEqual([line for line in lines if line.startswith("gptokeyb")], ["gptokeyb -1 tessel.aarch64"])
        self.assertIn("pm_platform_helper %s/tessel.aarch64" % self.gamedir, lines)
        game_at = lines.index("game ")
        self.assertEqual(lines[game_at + 1:game_at + 4], [
            "LD_LIBRARY_PATH=%s/libs.aarch64:" % self.gamedir,
            "SDL_GAMECONTROLLERCONFIG=" + MAPPING,
            "cwd=" + self.gamedir])
        self.assertEqual(lines[-1], "pm_finish")
        with open(os.path.join(self.gamedir, "log.txt")) as log:
            text = log.read()
        self.assertIn(START_LINE, text)
        self.assertIn("a line on standard error\n", text)

    def test_the_firmwares_hotkey_exit_ends_the_game_at_once_and_the_script_finishes(self):
        # The firmware's exit sends SIGTERM to the game, and SIGKILL three seconds later.
        with VirtualDisplay(window_manager=True) as display:
            with self.script(display) as game:
                game.find_window(timeout=60)
                self.assertTrue(game.wait_for(FRAMES.title()), "the title")
                game.keys("x")
                self.assertTrue(game.wait_for(FRAMES.game()), "the first game frame")
                with open(self.pid_file) as f:
                    os.kill(int(f.read()), signal.SIGTERM)
                self.assertEqual(game.wait_for_exit(2.5), 0, "the script ended before the firmware's kill")
        self.assertEqual(self.recorded().splitlines()[-1], "pm_finish")

    def recorded(self):
        if not os.path.exists(self.record):
            return ""
        with open(self.record) as f:
            return f.read()


if __name__ == "__main__":
    unittest.main(verbosity=2)
