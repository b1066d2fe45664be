"""The handheld's build brings its own C++ runtime and unwinder: a handheld's C++
library may be older than the compiler's, or absent. Where the sysroot lacks some
static archives the game is linked partly dynamically, and then it may still need
only the C library's own files, never libstdc++.so or libgcc_s.so."""
import os
import re
import subprocess
import unittest

BINARY = os.environ["TESSEL_BINARY"]
READELF = os.environ["TESSEL_READELF"]


class Link(unittest.TestCase):
    def test_the_game_needs_no_shared_cxx_runtime_nor_unwinder(self):
        dynamic = subprocess.run([READELF, "-d", BINARY], capture_output=True, text=True, check=True).stdout
        needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", dynamic)
        print("the game needs: %s" % (", ".join(needed) or "nothing: it is one static program"))
        self.assertEqual([name for name in needed if name.startswith(("libstdc++.so", "libgcc_s.so"))], [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
