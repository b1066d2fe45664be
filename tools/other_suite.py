#!/usr/bin/env python3
"""Prints this machine's apt sources of its Debian release's main suite, in
deb822 form, with the suite changed: another release from the same places.

    tools/other_suite.py SUITE
"""
import glob
import os
import re
import sys


def release():
    with open("/etc/os-release") as facts:
        for line in facts:
            name, _, value = line.strip().partition("=")
            if name == "VERSION_CODENAME":
                return value.strip('"')
    raise SystemExit("tessel: this machine does not say which Debian release it is")


def stanzas():
    """Each source as a dict of its fields, from deb822 files and one-line lists alike."""
    for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
        with open(path) as text:
            for block in re.split(r"\n\s*\n", text.read()):
                fields = {}
                for line in block.splitlines():
                    if line.startswith("#") or ":" not in line:
                        continue
                    name, _, value = line.partition(":")
                    fields[name.strip()] = value.strip()
                if fields:
                    yield fields
    for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
        if not os.path.exists(path):
            continue
        with open(path) as text:
            for line in text:
                words = line.split("#", 1)[0].split()
                if len(words) < 4:
                    continue
                options = {}
                if words[1].startswith("["):
                    end = next(i for i, word in enumerate(words) if word.endswith("]"))
                    for option in " ".join(words[1:end + 1]).strip("[]").split():
                        name, _, value = option.partition("=")
                        options[{"signed-by": "Signed-By"}.get(name, name)] = value
                    words = [words[0]] + words[end + 1:]
                fields = {"Types": words[0], "URIs": words[1], "Suites": words[2], "Components": " ".join(words[3:])}
                fields.update(options)
                yield fields


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    suite, own = sys.argv[1], release()
    found = False
    for fields in stanzas():
        if own not in fields.get("Suites", "").split() or "deb" not in fields.get("Types", "").split():
            continue
        fields = dict(fields, Types="deb", Suites=suite)
        print("\n".join("%s: %s" % item for item in fields.items()) + "\n")
        found = True
    if not found:
        raise SystemExit("tessel: no apt source of this machine serves %s's main suite" % own)


if __name__ == "__main__":
    main()
