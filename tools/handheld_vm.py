#!/usr/bin/env python3
"""The virtual handheld's start-up archive: a Debian arm64 root (from
scripts/arm-sysroot) as a firmware holds it, the kernel's modules for the
screen, the pads and the console with what they need, in the order they load,
and the files a test adds, packed as the initramfs that the kernel runs from.

    tools/handheld_vm.py ROOT KERNEL_ROOT OUT [SOURCE=DEST ...]
"""
import os
import re
import stat
import subprocess
import sys

# The virtual machine's devices: its PCI bus, its screen, the host's console, and
# the pad that a test makes through uinput.
MODULES = ["virtio_pci", "virtio_console", "virtio_gpu", "evdev", "uinput"]
# What a firmware's root has no use for here: documentation, the kernel's files
# (its modules come on their own), caches.
LEFT_OUT = re.compile(r"^(usr/share/(doc|man|info|locale|i18n|lintian|bug)|boot|lib/modules|var/cache|var/lib/apt"
                      r"|usr/lib/aarch64-linux-gnu/perl|usr/share/perl|usr/lib/linux-image-[^/]*)(/|$)")


def kernel_version(kernel_root):
    return sorted(os.listdir(os.path.join(kernel_root, "lib", "modules")))[-1]


def modules_in_order(kernel_root, wanted=MODULES):
    """Each wanted module's file, after the modules it depends on, relative to lib/modules."""
    base = os.path.join(kernel_root, "lib", "modules", kernel_version(kernel_root))
    files = {}
    for folder, _, names in os.walk(base):
        for name in names:
            if name.endswith(".ko"):
                files[name[:-3].replace("-", "_")] = os.path.join(folder, name)
    ordered = []

    def add(name):
        name = name.replace("-", "_")
        path = files.get(name)
        if path is None:
            return  # built into the kernel
        if path in ordered:
            return
        info = subprocess.run(["readelf", "-p", ".modinfo", path], capture_output=True, check=True).stdout.decode(
            "latin-1")
        depends = re.search(r"depends=([^\s]*)", info)
        for needed in filter(None, (depends.group(1) if depends else "").split(",")):
            add(needed)
        ordered.append(path)

    for name in wanted:
        if name.replace("-", "_") not in files:
            raise SystemExit("tessel: the kernel has no module %s" % name)
        add(name)
    return [os.path.relpath(path, os.path.dirname(base)) for path in ordered]


class Archive:
    """A cpio archive in the kernel's 'newc' format, everything owned by root."""

    def __init__(self, out):
        self.out = out
        self.inode = 1
        self.seen = set()
        self.linked = {}  # a file with several names: its first name in the archive

    def entry(self, name, mode, data=b"", rdev=(0, 0)):
        name = name.strip("/")
        if name in self.seen:
            return
        self.seen.add(name)
        encoded = name.encode() + b"\0"
        fields = [self.inode, mode, 0, 0, 2 if stat.S_ISDIR(mode) else 1, 0, len(data), 0, 0, rdev[0], rdev[1],
                  len(encoded), 0]
        self.inode += 1
        header = b"070701" + b"".join(b"%08x" % field for field in fields)
        self.out.write(header + encoded + b"\0" * (-(len(header) + len(encoded)) % 4))
        self.out.write(data + b"\0" * (-len(data) % 4))

    def parents(self, name):
        parts = name.strip("/").split("/")[:-1]
        for depth in range(1, len(parts) + 1):
            self.entry("/".join(parts[:depth]), stat.S_IFDIR | 0o755)

    def tree(self, source, dest="", skip=None):
        for folder, dirs, names in os.walk(source):
            relative = os.path.relpath(folder, source)
            relative = "" if relative == "." else relative
            dirs[:] = sorted(d for d in dirs if not (skip and skip.match(os.path.join(relative, d))))
            for name in sorted(dirs) + sorted(names):
                path = os.path.join(folder, name)
                inside = os.path.join(dest, relative, name)
                if skip and skip.match(os.path.join(relative, name)):
                    continue
                self.path(path, inside)

    def path(self, path, inside):
        self.parents(inside)
        info = os.lstat(path)
        if stat.S_ISLNK(info.st_mode):
            self.entry(inside, stat.S_IFLNK | 0o777, os.readlink(path).encode())
        elif stat.S_ISDIR(info.st_mode):
            self.entry(inside, stat.S_IFDIR | stat.S_IMODE(info.st_mode))
        elif stat.S_ISREG(info.st_mode):
            first = self.linked.setdefault((info.st_dev, info.st_ino), inside)
            if first != inside:
                # Mesa's drivers are one file under many names: each later name points to the first.
                target = os.path.relpath(first, os.path.dirname(inside) or ".")
                self.entry(inside, stat.S_IFLNK | 0o777, target.encode())
                return
            with open(path, "rb") as f:
                self.entry(inside, stat.S_IFREG | stat.S_IMODE(info.st_mode), f.read())

    def close(self):
        self.entry("TRAILER!!!", 0)


def build(root, kernel_root, out_path, extras, modules=MODULES):
    """extras: (a file or folder on this machine, where it goes in the handheld)."""
    modules = modules_in_order(kernel_root, modules)
    with open(out_path + ".new", "wb") as out:
        archive = Archive(out)
        for folder in ("proc", "sys", "dev", "run", "tmp", "roms/ports"):
            archive.parents(folder + "/x")
        archive.entry("dev/console", stat.S_IFCHR | 0o600, rdev=(5, 1))
        archive.parents("tessel/modules")
        archive.entry("tessel/modules", stat.S_IFREG | 0o644, "".join(m + "\n" for m in modules).encode())
        base = os.path.join(kernel_root, "lib", "modules")
        for module in modules:
            archive.path(os.path.join(base, module), os.path.join("lib/modules", module))
        # A test's own files come first: the first of a name is the one kept.
        for source, dest in extras:
            if os.path.isdir(source):
                archive.parents(dest + "/x")
                archive.tree(source, dest)
            else:
                archive.path(source, dest)
        archive.tree(root, "", LEFT_OUT)
        archive.close()
    os.replace(out_path + ".new", out_path)


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    extras = [tuple(pair.split("=", 1)) for pair in sys.argv[4:]]
    build(sys.argv[1], sys.argv[2], sys.argv[3], extras)
    return 0


if __name__ == "__main__":
    sys.exit(main())
