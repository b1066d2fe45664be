"""scripts/test checks itself, on small folders made for the test and with
stand-ins for its passes, never the whole suite inside itself: a failing test
fails the run, the full run takes every pass that the README lists and names
each as it starts, and every package a pass needs is installed before it."""
import os
import re
import subprocess
import tempfile
import unittest

ROOT = os.environ["TESSEL_ROOT"]

# What each pass cannot run without, as its tests use it: facts of the passes,
# written here, so that a package dropped from what scripts/test installs fails.
NEEDS = {
    "classic": ["cmake", "g++", "libsdl1.2-dev", "libsdl-image1.2-dev", "libsdl-ttf2.0-dev", "libgtest-dev", "xvfb",
                "xdotool", "imagemagick", "openbox", "wmctrl", "x11-utils", "valgrind", "libbenchmark-dev",
                "dpkg-dev", "debhelper", "lintian", "appstream", "desktop-file-utils", "shellcheck", "groff-base",
                "g++-arm-linux-gnueabi", "qemu-user-static"],
    "sdl12-compat": ["libsdl1.2-compat"],
    "sdl2": ["libsdl2-dev", "libsdl2-ttf-dev", "libsdl2-image-dev", "matchbox-window-manager"],
    "sanitizers": ["g++", "libgtest-dev"],
    "arm": ["g++-arm-linux-gnueabi", "qemu-user-static"],
    "port": ["g++-aarch64-linux-gnu", "qemu-user-static", "matchbox-window-manager"],
    "vm": ["qemu-system-arm"],
    "handheld": ["g++-arm-linux-gnueabi", "qemu-system-arm"],
    "browser": ["emscripten", "chromium", "firefox-esr", "webkit2gtk-driver", "weston", "libweston-10-dev"],
    "commands": [],
}


def readme_passes():
    with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as readme:
        return re.findall(r"^\| `([a-z0-9-]+)` \| ", readme.read(), re.M)


def ctest_folder(parent, passing):
    """A CTest folder of one test, which passes or fails."""
    folder = os.path.join(parent, "passing" if passing else "failing")
    os.makedirs(folder)
    with open(os.path.join(folder, "CTestTestfile.cmake"), "w") as tests:
        tests.write("add_test(one %s)\n" % ("true" if passing else "false"))
    return folder


def runner(script):
    """bash with scripts/test sourced (its main not run), then script."""
    return subprocess.run(["bash", "-c", 'set -euo pipefail; . "$1/scripts/test"; ' + script, "runner", ROOT],
                          capture_output=True, text=True, timeout=120)


# Stand-ins for the full run's installs, its build and its passes: each pass says
# its name and what had been installed when it began.
STAND_INS = """
install_missing_packages() { INSTALLED+=("$@"); }
build_tessel() { :; }
INSTALLED=()
for name in "${PASSES[@]}"; do
    eval "${name//-/_}_pass() { echo \\"ran $name: \\${INSTALLED[*]}\\"; }"
done
"""


class Runner(unittest.TestCase):
    def test_a_failing_test_fails_its_pass_and_ends_the_run(self):
        with tempfile.TemporaryDirectory() as parent:
            for passing in (True, False):
                with self.subTest(passing=passing):
                    folder = ctest_folder(parent, passing)
                    run = runner(STAND_INS + 'classic_pass() { run_tests "%s"; }\nmain\necho "the run went on"' % folder)
                    self.assertEqual(run.returncode == 0, passing, run.stdout + run.stderr)
                    self.assertEqual("ran sdl12-compat" in run.stdout, passing, "the next pass ran")
                    self.assertEqual("the run went on" in run.stdout, passing)

    def test_the_full_run_takes_every_pass_the_readme_lists_and_names_each_as_it_starts(self):
        listed = readme_passes()
        self.assertEqual(len(listed), 10, "the README's table of passes")
        run = runner(STAND_INS + "main")
        self.assertEqual(run.returncode, 0, run.stderr)
        lines = run.stdout.splitlines()
        self.assertEqual([line.split()[1].rstrip(":") for line in lines if line.startswith("ran ")], listed)
        for name in listed:
            start = lines.index("tessel: the %s pass" % name)
            self.assertTrue(lines[start + 1].startswith("ran %s:" % name), "%s is named as it starts" % name)

    def test_every_package_a_pass_needs_is_installed_before_it(self):
        self.assertEqual(sorted(NEEDS), sorted(readme_passes()))
        run = runner(STAND_INS + "main")
        self.assertEqual(run.returncode, 0, run.stderr)
        for line in run.stdout.splitlines():
            if not line.startswith("ran "):
                continue
            name, installed = line[4:].split(":", 1)
            missing = sorted(set(NEEDS[name]) - set(installed.split()))
            self.assertEqual(missing, [], "the %s pass runs without them" % name)


if __name__ == "__main__":
    unittest.main(verbosity=2)
