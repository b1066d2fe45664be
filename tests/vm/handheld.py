"""A virtual handheld: Debian's arm64 kernel and a firmware's root in
qemu-system-aarch64 (software emulation), its screen a virtio GPU of the size
asked for, read with QEMU's screendump; commands run on it through a console
of its own (tests/vm/init)."""
import json
import os
import socket
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))

import handheld_vm
from desktop import kill, read_ppm


# The line PortMaster's get_controls gives for the RGB10's built-in pad, which the
# virtual pad is (pad.c).
MAPPING = ("190000004b4800000010000001010000,GO-Advance Gamepad (rev 1.1),a:b1,b:b0,x:b2,y:b3,leftshoulder:b4,"
           "rightshoulder:b5,dpdown:b9,dpleft:b10,dpright:b11,dpup:b8,leftx:a0,lefty:a1,guide:b12,leftstick:b14,"
           "lefttrigger:b13,rightstick:b15,righttrigger:b16,start:b17,platform:Linux,")


class VirtualHandheld:
    def __init__(self, root, kernel_root, size, extras, boot_timeout=240, modules=handheld_vm.MODULES):
        self.root = root
        self.modules = modules
        self.kernel_root = kernel_root
        self.width, self.height = (int(n) for n in size.split("x"))
        self.extras = extras
        self.boot_timeout = boot_timeout
        self.process = None
        self.pending = b""

    def __enter__(self):
        self.folder = tempfile.TemporaryDirectory(prefix="tessel-vm-")
        folder = self.folder.name
        initrd = os.path.join(folder, "initrd.cpio")
        handheld_vm.build(self.root, self.kernel_root, initrd, self.extras + [(os.path.join(HERE, "init"), "init")],
                         self.modules)
        version = handheld_vm.kernel_version(self.kernel_root)
        self.console_log = os.path.join(folder, "console.log")
        agent = os.path.join(folder, "agent")
        qmp = os.path.join(folder, "qmp")
        self.process = subprocess.Popen([
            "qemu-system-aarch64", "-M", "virt", "-cpu", "cortex-a53", "-smp", "2", "-m", "2048",
            "-kernel", os.path.join(self.kernel_root, "boot", "vmlinuz-" + version), "-initrd", initrd,
            "-append", "console=ttyAMA0 rdinit=/init quiet panic=-1 vt.global_cursor_default=0",
            "-device", "virtio-gpu-pci,romfile=,xres=%d,yres=%d" % (self.width, self.height),
            "-device", "virtio-serial-pci,romfile=", "-chardev", "socket,id=agent,path=%s,server=on,wait=off" % agent,
            "-device", "virtconsole,chardev=agent", "-qmp", "unix:%s,server=on,wait=off" % qmp,
            "-serial", "file:" + self.console_log, "-display", "none", "-monitor", "none", "-nic", "none", "-no-reboot"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            self.qmp = self.connect(qmp)
            self.qmp_file = self.qmp.makefile("rwb")
            self.qmp_file.readline()  # the greeting
            self.qmp_command("qmp_capabilities")
            self.agent = self.connect(agent)
            self.read_until("@@ready", self.boot_timeout)
        except Exception:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        kill(self.process)
        self.folder.cleanup()

    def connect(self, path, timeout=30):
        deadline = time.time() + timeout
        while True:
            try:
                sock = socket.socket(socket.AF_UNIX)
                sock.connect(path)
                return sock
            except OSError:
                sock.close()
                if self.process.poll() is not None:
                    raise RuntimeError("qemu ended: " + self.process.stderr.read().decode("latin-1"))
                if time.time() > deadline:
                    raise
                time.sleep(0.05)

    def qmp_command(self, name, **arguments):
        self.qmp_file.write(json.dumps({"execute": name, "arguments": arguments}).encode() + b"\n")
        self.qmp_file.flush()
        while True:
            reply = json.loads(self.qmp_file.readline())
            if "return" in reply:
                return reply["return"]
            if "error" in reply:
                raise RuntimeError("%s: %s" % (name, reply["error"]))

    def read_until(self, marker, timeout):
        """The lines the handheld's console says until the marker, and the marker's line."""
        deadline = time.time() + timeout
        lines = []
        partial = self.pending
        self.agent.settimeout(1)
        while time.time() < deadline and self.process.poll() is None:
            try:
                partial += self.agent.recv(65536)
            except socket.timeout:
                continue
            while b"\n" in partial:
                line, partial = partial.split(b"\n", 1)
                line = line.decode("latin-1")
                # What a command printed need not end its last line.
                if marker in line:
                    said, _, rest = line.partition(marker)
                    if said:
                        lines.append(said)
                    self.pending = partial
                    return lines, marker + rest
                lines.append(line)
        raise RuntimeError("the handheld said no %r within %s s:\n%s\n%s" % (
            marker, timeout, "\n".join(lines), self.console()[-4000:]))

    def run(self, command, timeout=60):
        """Runs a shell command on the handheld: its status and what it printed."""
        self.agent.sendall(command.encode() + b"\n")
        lines, done = self.read_until("@@done ", timeout)
        return int(done.split()[1]), "\n".join(lines)

    def settle(self, probe_log, timeout=60):
        """Waits until the game has read all its input since its last paint, as its
        input probe notes it (tests/support/input_probe.c): a new screen shows itself
        before it throws away what is pending."""
        deadline = time.time() + timeout
        while self.run("tail -c 1 %s" % probe_log)[1] != "d":
            if time.time() > deadline:
                raise RuntimeError("the game never read its input after its last paint")
            time.sleep(0.1)

    def screen(self):
        """The screen as the handheld shows it: RGB bytes, its width by its height."""
        path = os.path.join(self.folder.name, "screen.ppm")
        self.qmp_command("screendump", filename=path)
        with open(path, "rb") as dump:
            width, height, pixels = read_ppm(dump.read())
        if (width, height) != (self.width, self.height):
            raise RuntimeError("the screen is %dx%d, not %dx%d" % (width, height, self.width, self.height))
        return pixels

    def console(self):
        with open(self.console_log, "rb") as log:
            return log.read().decode("latin-1")
