#!/usr/bin/env python3
"""Says why each test that CTest's last run skipped, in whole or in part, was
skipped, from that run's log: GoogleTest's reason, unittest's and node's test
runner's alike.

    tools/skips.py BUILD-FOLDER
"""
import os
import re
import sys


def reasons(log):
    """(test, reason) for every skip that the log's outputs give a reason for."""
    found = []
    for block in re.split(r"^\d+/\d+ Test: ", log, flags=re.M)[1:]:
        name = block.split("\n", 1)[0].strip()
        output = block.split("<end of output>", 1)[0]
        # GoogleTest: "file:line: Skipped" and the reason on the next line.
        for reason in re.findall(r": Skipped\n(.+)", output):
            found.append((name, reason.strip()))
        # unittest, verbose: "test_x (module.Class.test_x) ... skipped 'reason'".
        for case, reason in re.findall(r"^(\w+) \(.*\) \.\.\. skipped '(.*)'$", output, flags=re.M):
            found.append((name if name.endswith(case) else "%s %s" % (name, case), reason))
        # node --test (TAP): "ok 6 - what the test holds # SKIP reason".
        for case, reason in re.findall(r"^\s*ok \d+ - (.*) # SKIP (.*)$", output, flags=re.M):
            found.append(("%s: %s" % (name, case), reason))
    return found


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    path = os.path.join(sys.argv[1], "Testing", "Temporary", "LastTest.log")
    if not os.path.exists(path):
        return
    with open(path, encoding="utf-8", errors="replace") as log:
        for name, reason in reasons(log.read()):
            print("tessel: skipped %s: %s" % (name, reason))


if __name__ == "__main__":
    main()
