"""Every shell script of the project, found by its first line, passes Debian's
shellcheck, which follows what each script sources."""
import os
import re
import shutil
import subprocess
import unittest

ROOT = os.environ["TESSEL_ROOT"]
FOLDERS = ["scripts", "dist", "tests", "tools", "cmake", ".ci"]
SHELL = re.compile(r"^(#!\S*(/|\s)(ba|da)?sh\b|#!/bin/busybox sh|# shellcheck shell=)")


def shell_scripts(project):
    found = []
    for top in FOLDERS:
        for folder, dirs, names in os.walk(os.path.join(project, top)):
            dirs[:] = sorted(d for d in dirs if d not in ("node_modules", "__pycache__"))
            for name in sorted(names):
                path = os.path.join(folder, name)
                with open(path, "rb") as f:
                    first = f.readline().decode("latin-1")
                if SHELL.match(first):
                    found.append(os.path.relpath(path, project))
    return found


class Shellcheck(unittest.TestCase):
    @unittest.skipUnless(shutil.which("shellcheck"), "shellcheck is not installed (scripts/test installs it)")
    def test_every_shell_script_passes_shellcheck(self):
        scripts = shell_scripts(ROOT)
        for script in ("scripts/test", "scripts/setup.sh", "dist/port/Tessel.sh", "tests/vm/init"):
            self.assertIn(script, scripts)
        run = subprocess.run(["shellcheck", "--external-sources"] + scripts, cwd=ROOT, capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
