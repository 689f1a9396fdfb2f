"""Driving the real program on a private X server, only through the screen.

Every session starts its own Xvfb (a free display number, chosen by the
server), a scratch settings, runtime and temporary folder, and the program
with ZARNIP_SCREEN_PROBE set: the program then reports where its windows,
controls and menu items are, and every input goes in as X events through
xdotool at those places.
"""

import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77  # the CTest skip code


def have_tools():
    return all(shutil.which(t) for t in ("Xvfb", "xdotool", "import"))


class Probe:
    """One reading of the program's screen report."""

    def __init__(self, text):
        self.windows = {}  # name -> (x, y, w, h, title)
        self.controls = []  # (window, name, class, x, y, w, h, text)
        self.items = []  # (menu, name, x, y, w, h, text)
        self.clipped = []  # (window, name, class, width, needed, text)
        self.document = None  # (width, height, layers) of the active document
        self.documents = []  # (width, height, layers, active, title) of each open one
        for line in text.splitlines():
            f = line.split("\t")
            if f[0] == "document" and len(f) >= 6:
                d = (int(f[1]), int(f[2]), int(f[3]), f[4] == "1", f[5])
                self.documents.append(d)
                if d[3]:
                    self.document = d[:3]
            elif f[0] == "window" and len(f) >= 6:
                self.windows[f[1]] = (int(f[2]), int(f[3]), int(f[4]), int(f[5]), f[6] if len(f) > 6 else "")
            elif f[0] == "control" and len(f) >= 8:
                self.controls.append((f[1], f[2], f[3], int(f[4]), int(f[5]), int(f[6]), int(f[7]),
                                      f[8] if len(f) > 8 else ""))
            elif f[0] == "item" and len(f) >= 7:
                self.items.append((f[1], f[2], int(f[3]), int(f[4]), int(f[5]), int(f[6]), f[7] if len(f) > 7 else ""))
            elif f[0] == "clipped" and len(f) >= 6:
                self.clipped.append((f[1], f[2], f[3], int(f[4]), int(f[5]), f[6] if len(f) > 6 else ""))

    def control(self, name, window=None):
        for c in self.controls:
            if c[1] == name and (window is None or c[0] == window):
                return c
        return None

    def item(self, name, menu=None):
        for i in self.items:
            if i[1] == name and (menu is None or i[0] == menu):
                return i
        return None


def centre(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


class Session:
    def __init__(self, binary, out_dir, lang="ja_JP.UTF-8", screen=(1920, 1080), home=None, tag="e2e"):
        self.binary = binary
        self.out_dir = out_dir
        self.tag = tag
        self.shot = 0
        self.screen = screen
        os.makedirs(out_dir, exist_ok=True)
        self.home = home or tempfile.mkdtemp(prefix="zarnip-e2e-")
        self.own_home = home is None
        for sub in ("config", "runtime", "tmp", "files"):
            os.makedirs(os.path.join(self.home, sub), exist_ok=True)
        os.chmod(os.path.join(self.home, "runtime"), 0o700)
        self.probe_path = os.path.join(self.home, "probe.txt")
        # The server picks a free display number and writes it to us.
        r, w = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", "%dx%dx24" % screen, "-nolisten", "tcp", "-noreset"],
            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        with os.fdopen(r, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    break
                number += chunk
        self.display = ":" + number.decode().strip()
        self.env = dict(os.environ)
        self.env.update({
            "DISPLAY": self.display,
            "LANG": lang, "LC_ALL": lang, "LANGUAGE": "",
            "XDG_CONFIG_HOME": os.path.join(self.home, "config"),
            "XDG_RUNTIME_DIR": os.path.join(self.home, "runtime"),
            "TMPDIR": os.path.join(self.home, "tmp"),
            "HOME": self.home,
            "QT_QPA_PLATFORM": "xcb",
            "ZARNIP_SCREEN_PROBE": self.probe_path,
        })
        self.env.pop("WAYLAND_DISPLAY", None)
        self.program = None
        self.log = None

    # The program.
    def start(self, *args):
        if os.path.exists(self.probe_path):
            os.remove(self.probe_path)
        # A session's log starts empty: an earlier run's lines do not count.
        mode = "ab" if getattr(self, "log_started", False) else "wb"
        self.log_started = True
        self.log = open(os.path.join(self.out_dir, "%s-program.log" % self.tag), mode)
        self.program = subprocess.Popen([self.binary, *args], env=self.env, stdout=self.log, stderr=self.log)
        return self.wait(lambda p: "TMainForm" in p.windows, 30, "the main window to show")

    def running(self):
        return self.program is not None and self.program.poll() is None

    def wait_exit(self, timeout=20):
        try:
            return self.program.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def close(self):
        if self.running():
            self.program.send_signal(signal.SIGTERM)
            try:
                self.program.wait(10)
            except subprocess.TimeoutExpired:
                self.program.kill()
                self.program.wait()
        if self.xvfb.poll() is None:
            self.xvfb.terminate()
            try:
                self.xvfb.wait(10)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
        if self.log:
            self.log.close()
        # The scratch folders go unless asked to stay for a look.
        if self.own_home and not os.environ.get("ZARNIP_E2E_KEEP"):
            shutil.rmtree(self.home, ignore_errors=True)

    # The report.
    def probe(self):
        try:
            with open(self.probe_path, encoding="utf-8") as f:
                return Probe(f.read())
        except FileNotFoundError:
            return Probe("")

    def probe_age(self):
        try:
            return time.time() - os.path.getmtime(self.probe_path)
        except FileNotFoundError:
            return float("inf")

    def fresh_probe(self):
        """A report written after now: what the screen shows after the last input."""
        then = time.time()
        deadline = then + 5
        while time.time() < deadline:
            try:
                if os.path.getmtime(self.probe_path) > then:
                    return self.probe()
            except FileNotFoundError:
                pass
            time.sleep(0.05)
        return self.probe()

    def wait(self, predicate, timeout, what):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.program is not None and self.program.poll() is not None:
                raise AssertionError("the program ended (%s) while waiting for %s" % (self.program.returncode, what))
            p = self.probe()
            try:
                if predicate(p):
                    return p
            except (TypeError, IndexError):
                pass
            time.sleep(0.1)
        raise AssertionError("timed out waiting for " + what)

    # Input.
    def xdo(self, *args):
        subprocess.run(["xdotool", *[str(a) for a in args]], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def on_screen(self, x, y):
        return min(max(x, 0), self.screen[0] - 1), min(max(y, 0), self.screen[1] - 1)

    def pointer(self):
        out = subprocess.run(["xdotool", "getmouselocation", "--shell"], env=self.env, check=True,
                             capture_output=True, text=True).stdout
        f = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(f.get("X", -1)), int(f.get("Y", -1))

    def move_to(self, x, y):
        # A synchronised move onto the spot where the pointer already is
        # waits for a motion that never comes (15 s), as when a question
        # box shows again under the pointer that answered the last one.
        if self.pointer() != (x, y):
            self.xdo("mousemove", "--sync", x, y)

    def click(self, x, y, button=1):
        x, y = self.on_screen(x, y)
        self.move_to(x, y)
        self.xdo("click", button)
        time.sleep(0.15)

    def click_rect(self, rect, button=1):
        self.click(*centre(rect), button=button)

    def drag(self, points, button=1, step=0.01):
        points = [self.on_screen(x, y) for x, y in points]
        self.move_to(*points[0])
        self.xdo("mousedown", button)
        for x, y in points[1:]:
            self.xdo("mousemove", x, y)
            time.sleep(step)
        self.xdo("mouseup", button)
        time.sleep(0.15)

    def key(self, *keys):
        self.xdo("key", "--delay", 30, *keys)
        time.sleep(0.15)

    def type(self, text):
        self.xdo("type", "--delay", 20, text)

    def screenshot(self, name):
        self.shot += 1
        path = os.path.join(self.out_dir, "%s-%02d-%s.png" % (self.tag, self.shot, name))
        subprocess.run(["import", "-display", self.display, "-window", "root", path], env=self.env, check=True)
        return path

    def grab(self, rect, path):
        x, y, w, h = rect
        subprocess.run(["import", "-display", self.display, "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y),
                        "+repage", path], env=self.env, check=True)
        return path


def images_differ(a, b, fuzz="2%"):
    """The number of pixels that differ between two pictures (ImageMagick)."""
    r = subprocess.run(["compare", "-metric", "AE", "-fuzz", fuzz, a, b, "null:"], capture_output=True, text=True)
    try:
        return int(float(r.stderr.split()[0]))
    except (ValueError, IndexError):
        raise AssertionError("cannot compare %s and %s: %s" % (a, b, r.stderr))


def rng(default_seed=None):
    seed = int(os.environ.get("ZARNIP_E2E_SEED", default_seed if default_seed is not None else time.time_ns() % 10**9))
    print("random seed %d (ZARNIP_E2E_SEED=%d replays it)" % (seed, seed), flush=True)
    return random.Random(seed)
