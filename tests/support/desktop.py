"""Drives the real tessel binary in a private Xvfb: keys and clicks through
xdotool, screenshots through ImageMagick, every process ended by its own PID."""
import os
import select
import signal
import subprocess
import tempfile
import time

WIDTH, HEIGHT = 320, 240


FIVE_BITS = bytes(n & 0xF8 for n in range(256))
SIX_BITS = bytes(n & 0xFC for n in range(256))


def reduce565(rgb):
    """Cuts 8-bit channels to the display's 5-6-5 precision."""
    out = bytearray(rgb)
    out[0::3] = out[0::3].translate(FIVE_BITS)
    out[1::3] = out[1::3].translate(SIX_BITS)
    out[2::3] = out[2::3].translate(FIVE_BITS)
    return bytes(out)


def picture_pixels(path):
    """A picture file as 320x240 RGB bytes at 5-6-5 precision."""
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    return reduce565(raw)


def save_pixels(pixels, path):
    subprocess.run(["convert", "-size", "%dx%d" % (WIDTH, HEIGHT), "-depth", "8", "rgb:-", path],
                   input=pixels, check=True)


def read_ppm(data):
    """A binary PPM's width, height and RGB bytes, from its bytes."""
    fields = []
    at = 0
    while len(fields) < 4 and at < len(data):
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while end < len(data) and not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if len(fields) < 4 or fields[0] != b"P6" or fields[3] != b"255":
        raise RuntimeError("not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[at + 1:at + 1 + width * height * 3]


def kill(process):
    """SIGKILL by PID: the game drops SIGTERM by design."""
    if process and process.poll() is None:
        os.kill(process.pid, signal.SIGKILL)
        process.wait()


class VirtualDisplay:
    """An Xvfb of our own on a display number it picks itself. With a window
    manager, a window that asks for the whole screen gets it, as on a handheld
    (matchbox); with "openbox", a desktop's window manager, which keeps a window's
    size hints, decorates it, maximizes it and gives it full screen when asked."""

    def __init__(self, depth=24, size="640x480", window_manager=False):
        self.depth = depth
        self.size = size
        self.window_manager = window_manager
        self.manager = None

    def __enter__(self):
        read_fd, write_fd = os.pipe()
        self.server = subprocess.Popen(
            # -noreset: SDL 1.2 opens and closes a test connection first, and a server that
            # resets when its last client leaves could refuse the real one that follows.
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "%sx%d" % (self.size, self.depth), "-nolisten", "tcp",
             "-noreset"],
            pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        number = b""
        deadline = time.time() + 20
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_fd], [], [], max(0.0, deadline - time.time()))
            chunk = os.read(read_fd, 16) if ready else b""
            if not chunk:
                kill(self.server)
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(read_fd)
        self.name = ":" + number.decode().strip()
        env = dict(os.environ, DISPLAY=self.name)
        if self.window_manager == "openbox":
            self.manager = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                                            stderr=subprocess.DEVNULL)
            # A window mapped before the manager runs would be placed by no one.
            deadline = time.time() + 20
            while "window id" not in subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                                                    capture_output=True, text=True).stdout:
                if time.time() > deadline:
                    raise RuntimeError("openbox did not start")
                time.sleep(0.05)
        elif self.window_manager:
            self.manager = subprocess.Popen(["matchbox-window-manager", "-use_titlebar", "no"], env=env,
                                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return self

    def __exit__(self, *exc):
        kill(self.manager)
        kill(self.server)


class Game:
    """One run of the real binary on a virtual display.

    With a probe (the tests' input_probe library, built for the game's machine), a
    key or a click is sent only once the game has read all its input since its last
    paint: a new screen shows itself before it throws away what is pending, so a
    key sent as soon as its picture shows could be thrown away with the rest.
    preload=False leaves loading the probe into the game to the command that runs it."""

    def __init__(self, display, binary, workdir, args=(), wrapper=(), extra_env=None,
                 probe=os.environ.get("TESSEL_PROBE"), preload=True):
        self.display = display
        # X11 and nothing else: SDL would otherwise fall back to drawing text art on the terminal.
        env = dict(os.environ, DISPLAY=display.name, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
        self.probe_log = None
        if probe:
            self.probe_folder = tempfile.TemporaryDirectory(prefix="tessel-probe-")
            self.probe_log = os.path.join(self.probe_folder.name, "log")
            env["TESSEL_PROBE_LOG"] = self.probe_log
            if preload:
                env["LD_PRELOAD"] = probe
            # The probe comes before the sanitizers' runtime, which would refuse to start.
            env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "verify_asan_link_order=0"]))
        # A value of None takes the variable away.
        for name, value in (extra_env or {}).items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        self.env = env
        self.out = tempfile.TemporaryFile()
        self.err = tempfile.TemporaryFile()
        self.process = subprocess.Popen(list(wrapper) + [binary] + list(args), cwd=workdir, env=env,
                                        stdout=self.out, stderr=self.err, stdin=subprocess.DEVNULL)
        self.window = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        kill(self.process)
        self.out.close()
        self.err.close()
        if self.probe_log:
            self.probe_folder.cleanup()

    def xdotool(self, *args):
        return subprocess.run(["xdotool"] + list(args), env=self.env, check=True, capture_output=True,
                              text=True).stdout

    def find_window(self, timeout=20):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError("the game ended before it showed a window")
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "tessel"], env=self.env,
                                   capture_output=True, text=True).stdout.split()
            if found and self.display.window_manager is True:
                # The game has the whole screen: it is looked at and clicked as the screen,
                # whichever window sdl12-compat shows it in (it may replace its first).
                # Keys reach it once the window manager has given it the focus, which may
                # come after its first picture.
                focused = subprocess.run(["xdotool", "getwindowfocus"], env=self.env, capture_output=True,
                                         text=True).stdout.strip()
                if focused in found:
                    self.window = "root"
                    return self.window
            # sdl12-compat may replace its first window at once: take one that stays.
            for window in reversed(found):
                # Without a window manager, keys reach the window only under the pointer.
                moved = subprocess.run(["xdotool", "mousemove", "--window", window, "5", "5"], env=self.env,
                                       capture_output=True)
                if moved.returncode == 0:
                    self.window = window
                    return window
            time.sleep(0.05)
        raise RuntimeError("no game window appeared")

    def settle(self, timeout=60):
        """Waits until the game has read all its input since its last paint (see the class)."""
        if not self.probe_log:
            return
        deadline = time.time() + timeout
        while time.time() < deadline and self.process.poll() is None:
            try:
                with open(self.probe_log, "rb") as log:
                    log.seek(-1, os.SEEK_END)
                    if log.read(1) == b"d":
                        return
            except OSError:
                pass  # nothing painted yet
            time.sleep(0.01)
        if self.process.poll() is None:
            raise RuntimeError("the game never read its input after its last paint")

    def keys(self, *names, delay_ms=30):
        self.settle()
        self.xdotool("key", "--delay", str(delay_ms), *names)

    def click(self, x, y, button=1):
        self.settle()
        if self.window == "root":
            self.xdotool("mousemove", str(x), str(y))
        else:
            self.xdotool("mousemove", "--window", self.window, str(x), str(y))
        self.xdotool("click", str(button))

    def click_picture(self, x, y, button=1):
        """A click on a pixel of the 320x240 picture, in the middle of the square it
        covers wherever the picture is shown larger (sharp, by a whole multiple)."""
        scale = max(1, int((len(self.capture()) // (WIDTH * HEIGHT * 3)) ** 0.5))
        self.click(x * scale + scale // 2, y * scale + scale // 2, button)

    def capture(self):
        """The window's pixels as RGB bytes, whatever its size."""
        return subprocess.run(["import", "-window", self.window, "-depth", "8", "rgb:-"], env=self.env,
                              capture_output=True).stdout

    def screenshot(self):
        """The 320x240 frame at 5-6-5 precision, or None when the window shows something else.
        A window a whole multiple as large, with sharp pixels, gives the first pixel of each square."""
        raw = self.capture()
        scale = int(round((len(raw) / (WIDTH * HEIGHT * 3)) ** 0.5))
        if scale < 1 or len(raw) != scale * scale * WIDTH * HEIGHT * 3:
            return None
        if scale > 1:
            row = scale * WIDTH * 3
            raw = b"".join(raw[scale * y * row + scale * x * 3:scale * y * row + scale * x * 3 + 3]
                           for y in range(HEIGHT) for x in range(WIDTH))
        return reduce565(raw)

    def wait_for_change(self, old, timeout=15):
        """Polls until the window shows something other than old; returns what it shows."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            now = self.capture()
            if now and now != old:
                return now
            time.sleep(0.05)
        return None

    def wait_for(self, expected, timeout=15, artifact=None):
        """Polls until the window shows exactly the expected picture; returns whether it did."""
        deadline = time.time() + timeout
        shot = None
        while time.time() < deadline:
            shot = self.screenshot()
            if shot == expected:
                return True
            time.sleep(0.05)
        if artifact and shot:
            save_pixels(shot, artifact + "-seen.png")
            save_pixels(expected, artifact + "-expected.png")
        return False

    def wait_for_exit(self, timeout=15):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def output(self):
        self.out.seek(0)
        return self.out.read().decode("latin-1")

    def errors(self):
        """What reached standard error: the game writes nothing there, nor should the libraries below it."""
        self.err.seek(0)
        return self.err.read().decode("latin-1")

    def window_property(self, name):
        """One of the window's properties as xprop prints it."""
        window = self.window
        if window == "root":
            window = self.xdotool("search", "--onlyvisible", "--class", "tessel").split()[-1]
        return subprocess.run(["xprop", "-id", window, name], env=self.env, capture_output=True,
                              text=True).stdout.strip()
