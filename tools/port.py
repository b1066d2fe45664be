#!/usr/bin/env python3
"""Lays out tessel's PortMaster port from a cross-built game and the sysroot it
was built against: the folder that a pull request to PortMaster's ports
repository adds (OUT/ports/tessel/) and the zip a player installs (OUT/tessel.zip).

The port carries what a device lacks: every library the game needs, and those
they need in turn, but what every firmware has: SDL2, FreeType with what it
needs, and the C and C++ runtimes (the game brings the C++ library inside
itself). A bundled copy of a firmware's own library would replace it for the
firmware's SDL2 and drivers too. Each carried library's licence, in
licenses/LICENSE.<component>.txt, is its Debian package's copyright file with
every common licence text that it names, and min_glibc in port.json comes from
the version needs of every shipped ELF file.

    tools/port.py --binary tessel --sysroot DIR --source ROOT --out DIR --date YYYY-MM-DD
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import zipfile

PORT = "tessel"
SCRIPT = "Tessel.sh"
# What every firmware has: the C and C++ runtimes, SDL2, and FreeType, libpng and
# zlib, which EmulationStation itself uses.
DEVICE_HAS = {"libc.so.6", "libm.so.6", "libdl.so.2", "libpthread.so.0", "librt.so.1", "libstdc++.so.6",
              "libgcc_s.so.1", "ld-linux-aarch64.so.1", "ld-linux-armhf.so.3", "libSDL2-2.0.so.0",
              "libfreetype.so.6", "libpng16.so.16", "libz.so.1"}
# ELF machine names as readelf gives them, and PortMaster's names for them.
ARCHES = {"AArch64": "aarch64", "ARM": "armhf"}
TRIPLES = {"aarch64": "aarch64-linux-gnu", "armhf": "arm-linux-gnueabihf"}


class PortError(Exception):
    pass


def version_key(version):
    return tuple(int(part) for part in version.split("."))


def elf(path):
    """The facts of one ELF file that the port needs: its machine, the libraries
    it names, and the versions it needs of each runtime (GLIBC, GLIBCXX, CXXABI, GCC)."""
    run = subprocess.run(["readelf", "-h", "-d", "-V", "--wide", path], capture_output=True, text=True)
    if run.returncode != 0:
        raise PortError("%s is not an ELF file: %s" % (path, run.stderr.strip()))
    machine = re.search(r"^\s*Machine:\s*(.+)$", run.stdout, re.M).group(1).strip()
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", run.stdout)
    # Only the version needs, not the versions the file defines for others.
    needs_part = run.stdout.split(".gnu.version_r", 1)[1] if ".gnu.version_r" in run.stdout else ""
    versions = {}
    for name, number in re.findall(r"Name: (GLIBC|GLIBCXX|CXXABI|GCC)_([0-9.]+)", needs_part):
        if name not in versions or version_key(number) > version_key(versions[name]):
            versions[name] = number
    return {"machine": machine, "needed": needed, "versions": versions}


def find_library(sysroot, triple, soname):
    for folder in ("usr/lib/" + triple, "lib/" + triple, "usr/lib", "lib"):
        candidate = os.path.join(sysroot, folder, soname)
        if os.path.exists(candidate):
            return os.path.realpath(candidate)
    return None


def carried_libraries(game, sysroot, arch):
    """Every library the game (its facts) needs that a device lacks, by soname:
    its file in the sysroot and its facts."""
    carried = {}
    waiting = list(game["needed"])
    while waiting:
        soname = waiting.pop(0)
        if soname in DEVICE_HAS or soname in carried:
            continue
        found = find_library(sysroot, TRIPLES[arch], soname)
        if not found:
            raise PortError("the sysroot %s has no %s, which the game needs" % (sysroot, soname))
        facts = elf(found)
        if ARCHES.get(facts["machine"]) != arch:
            raise PortError("%s is built for %s, not %s" % (found, facts["machine"], arch))
        carried[soname] = (found, facts)
        waiting.extend(facts["needed"])
    return carried


def packages_of(sysroot):
    """Which Debian package each file of the sysroot came from (scripts/arm-sysroot notes it)."""
    owners = {}
    with open(os.path.join(sysroot, ".tessel-files")) as listing:
        for line in listing:
            package, _, path = line.rstrip("\n").partition(" ")
            owners[os.path.normpath(path)] = package
    return owners


def copyright_of(sysroot, owners, path):
    """The copyright file of the package that a file of the sysroot came from."""
    relative = os.path.relpath(path, sysroot)
    package = owners.get(relative)
    if not package:
        raise PortError("no package of the sysroot holds %s" % relative)
    copyright_file = os.path.realpath(os.path.join(sysroot, "usr/share/doc", package, "copyright"))
    if not copyright_file.startswith(os.path.realpath(sysroot)) or not os.path.isfile(copyright_file):
        raise PortError("the package %s has no copyright file" % package)
    return copyright_file


def common_licences(copyright_file):
    """The names of the common licence texts that a copyright file refers to."""
    with open(copyright_file, encoding="utf-8", errors="replace") as text:
        return set(name.rstrip(".,;)") for name in re.findall(r"/usr/share/common-licenses/([\w.+-]+)", text.read()))


def component(soname):
    """A library's own name, as licence files are named: libSDL2_ttf-2.0.so.0 is SDL2_ttf."""
    return re.match(r"lib(.+?)(-[0-9.]+)?\.so", soname).group(1)


def highest(versions):
    return max(versions, key=version_key) if versions else None


def write_licence(sysroot, copyright_file, out):
    """The copyright file, then each common licence text it names, from the sysroot's base-files."""
    with open(copyright_file, "rb") as source:
        parts = [source.read()]
    for name in sorted(common_licences(copyright_file)):
        text = os.path.join(sysroot, "usr/share/common-licenses", name)
        if not os.path.isfile(text):
            raise PortError("the sysroot has no text of the licence %s, which a carried library names" % name)
        with open(text, "rb") as licence:
            parts.append(b"\n/usr/share/common-licenses/%s:\n\n" % name.encode() + licence.read())
    with open(out, "wb") as licence:
        licence.write(b"".join(parts))


def port_arch(binary, facts):
    """PortMaster's name for the game's machine; a machine no device is stops the port."""
    arch = ARCHES.get(facts["machine"])
    if not arch:
        raise PortError("%s is built for %s, which no PortMaster device runs" % (binary, facts["machine"]))
    return arch


def ship_game(args, game, arch):
    """The game, stripped, with its pictures and its licence."""
    shipped = os.path.join(game, "%s.%s" % (PORT, arch))
    shutil.copy(args.binary, shipped)
    subprocess.run([args.strip, shipped], check=True)
    shutil.copytree(os.path.join(args.source, "res"), os.path.join(game, "res"))
    shutil.copy(os.path.join(args.source, "LICENSE"), os.path.join(game, "licenses", "LICENSE.%s.txt" % PORT))


def ship_libraries(sysroot, libraries, game, arch):
    """Each carried library in libs.ARCH, and its licence in licenses/."""
    owners = packages_of(sysroot)
    for soname, (path, _) in sorted(libraries.items()):
        shutil.copy(path, os.path.join(game, "libs." + arch, soname))
        write_licence(sysroot, copyright_of(sysroot, owners, path),
                      os.path.join(game, "licenses", "LICENSE.%s.txt" % component(soname)))


def newest_needs(facts):
    """The newest version of each runtime that any of the shipped files needs."""
    needs = {}
    for one in facts:
        for name, number in one["versions"].items():
            needs.setdefault(name, []).append(number)
    return {name: highest(numbers) for name, numbers in needs.items()}


def describe(args, top, arch, needs):
    """port.json with the machine and the C library the port needs, the README,
    the launch script, gameinfo.xml, and a screenshot."""
    dist = os.path.join(args.source, "dist", "port")
    with open(os.path.join(dist, "port.json")) as template:
        port = json.load(template)
    port["attr"]["arch"] = [arch]
    port["attr"]["min_glibc"] = needs.get("GLIBC")
    with open(os.path.join(top, "port.json"), "w") as out:
        json.dump(port, out, indent=4)
        out.write("\n")
    shutil.copy(os.path.join(dist, "README.md"), os.path.join(top, "README.md"))
    shutil.copy(os.path.join(dist, SCRIPT), os.path.join(top, SCRIPT))
    with open(os.path.join(dist, "gameinfo.xml")) as template:
        gameinfo = template.read().replace("@RELEASEDATE@", args.date.replace("-", "") + "T000000")
    with open(os.path.join(top, "gameinfo.xml"), "w") as out:
        out.write(gameinfo)
    # A game in progress, as the README shows it, twice as large with sharp pixels.
    subprocess.run(["convert", os.path.join(args.source, "docs", "game.png"), "-filter", "point", "-resize",
                    "640x480", os.path.join(top, "screenshot.png")], check=True)


def lay_out(args, stage):
    """The port's folder in stage: its path, the newest version of each runtime it
    needs, and those the game alone needs."""
    game_facts = elf(args.binary)
    arch = port_arch(args.binary, game_facts)
    libraries = carried_libraries(game_facts, args.sysroot, arch)
    top = os.path.join(stage, "ports", PORT)
    game = os.path.join(top, PORT)
    for folder in ("libs." + arch, "licenses"):
        os.makedirs(os.path.join(game, folder))
    ship_game(args, game, arch)
    ship_libraries(args.sysroot, libraries, game, arch)
    # Stripping keeps a file's version needs: the game's are those read before.
    needs = newest_needs([game_facts] + [facts for _, facts in libraries.values()])
    describe(args, top, arch, needs)
    return top, needs, game_facts["versions"]


def zip_port(top, zip_path):
    """The zip as PortMaster releases it: the script, and the port's folder with
    port.json, the screenshot, gameinfo.xml and the README (as tessel.md) inside."""
    inside = {"port.json": "port.json", "screenshot.png": "screenshot.png", "gameinfo.xml": "gameinfo.xml",
              "README.md": PORT + ".md"}
    members = [(os.path.join(top, SCRIPT), SCRIPT)]
    for name, as_name in inside.items():
        members.append((os.path.join(top, name), "%s/%s" % (PORT, as_name)))
    for folder, _, files in os.walk(os.path.join(top, PORT)):
        for name in files:
            path = os.path.join(folder, name)
            members.append((path, os.path.relpath(path, top)))
    with zipfile.ZipFile(zip_path, "w", compression=zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for path, name in sorted(members, key=lambda member: member[1].lower()):
            info = zipfile.ZipInfo.from_file(path, name)
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as data:
                archive.writestr(info, data.read())


def named(needs):
    return ", ".join("%s %s" % item for item in sorted(needs.items())) or "nothing"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--binary", required=True)
    parser.add_argument("--sysroot", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--date", required=True)
    parser.add_argument("--strip", default="strip")
    args = parser.parse_args()
    # Everything is made beside its place and moved in at the end: a failure
    # leaves neither a half-made folder nor a half-written zip.
    stage = os.path.join(args.out, "port.new")
    shutil.rmtree(stage, ignore_errors=True)
    try:
        top, needs, game_needs = lay_out(args, stage)
        zip_port(top, os.path.join(stage, PORT + ".zip"))
    except (PortError, subprocess.CalledProcessError, OSError) as error:
        shutil.rmtree(stage, ignore_errors=True)
        print("tessel: %s" % error, file=sys.stderr)
        return 1
    shutil.rmtree(os.path.join(args.out, "ports"), ignore_errors=True)
    os.replace(os.path.join(stage, "ports"), os.path.join(args.out, "ports"))
    os.replace(os.path.join(stage, PORT + ".zip"), os.path.join(args.out, PORT + ".zip"))
    shutil.rmtree(stage)
    print("tessel: the port is in %s and %s; it needs %s; the game alone %s" % (
        os.path.join(args.out, "ports", PORT), os.path.join(args.out, PORT + ".zip"), named(needs), named(game_needs)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
