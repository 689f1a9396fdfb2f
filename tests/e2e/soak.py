#!/usr/bin/env python3
"""Random input on a document of eight layers, with automatic backup on.

Clicks and drags on the canvas and the tool windows, the wheel, keys and
shortcuts, random menu commands (never quitting, printing or closing the
document), dialogs answered at random. Passes when the program never ends,
answers the ping (its screen report is rewritten) within 2 s throughout, and
the document then saves and reopens with every layer at its size.

ZARNIP_SOAK_SECONDS sets the length (60 unless told); ZARNIP_E2E_SEED
replays a run (the seed is printed).

usage: soak.py ZARNIP OUT_DIR
"""

import glob
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e  # noqa: E402
from journey import Journey  # noqa: E402

PING = 2.0  # seconds the program may take to answer
REPORT_PERIOD = 0.5  # how often a healthy program rewrites its report
LAYERS = 8

# Commands the soak never gives: they end the run, wait on a printer or
# leave no document to check at the end.
EXCLUDED_ITEMS = {
    "FileQuitItem", "FilePrintItem", "FilePrintSetItem", "FileCloseItem", "WindowCloseAllItem",
    "FileTabletInitItem", "HelpAboutItem", "FileNewProjectItem",
}
EXCLUDED_WORDS = ("Quit", "Print", "Close", "Exit")
KEYS = ["a", "b", "e", "p", "x", "d", "bracketleft", "bracketright", "space", "Escape", "Return", "Delete",
        "ctrl+z", "ctrl+y", "ctrl+a", "ctrl+d", "ctrl+c", "ctrl+v", "ctrl+x", "ctrl+plus", "ctrl+minus",
        "Left", "Right", "Up", "Down", "Tab", "1", "2", "3", "shift+ctrl+z"]
MAIN_WINDOWS = {"TMainForm"}


class Soak:
    def __init__(self, session, rand):
        self.s = session
        self.r = rand
        self.j = Journey(session)
        self.faults = []
        self.steps = 0

    def ping(self):
        age = self.s.probe_age()
        if not self.s.running():
            raise AssertionError("the program ended (code %s)" % self.s.program.returncode)
        if age > PING + REPORT_PERIOD:
            # Give it the rest of its two seconds before calling it a hang.
            time.sleep(PING + REPORT_PERIOD)
            if self.s.probe_age() > PING + REPORT_PERIOD:
                self.s.screenshot("hang")
                raise AssertionError("no answer for %.1f s after step %d" % (self.s.probe_age(), self.steps))

    def dialogs(self, p):
        """Windows other than the main window and the tool windows that were there at the start."""
        return [n for n in p.windows if n not in self.base_windows]

    def answer(self, p, name):
        x, y, w, h, _ = p.windows[name]
        choice = self.r.random()
        if name.startswith("QFileDialog") or choice < 0.4:
            self.s.key("Escape")
        elif choice < 0.7:
            controls = [c for c in p.controls if c[0] == name and c[5] > 0 and c[6] > 0]
            if controls:
                c = self.r.choice(controls)
                self.s.click(c[3] + self.r.randrange(c[5]), c[4] + self.r.randrange(c[6]))
        else:
            self.s.key("Return")

    def random_point(self, rect):
        # Windows dragged partly off the screen: only their part on it.
        x, y, w, h = rect[:4]
        sw, sh = self.s.screen
        px, py = x + self.r.randrange(max(w, 1)), y + self.r.randrange(max(h, 1))
        return min(max(px, 0), sw - 1), min(max(py, 0), sh - 1)

    def step(self):
        s, r = self.s, self.r
        p = s.probe()
        open_dialogs = self.dialogs(p)
        if open_dialogs:
            self.answer(p, r.choice(open_dialogs))
            return
        canvas = p.control("CanvasWidget")
        kind = r.random()
        if kind < 0.3 and canvas:
            points = [self.random_point(canvas[3:7]) for _ in range(r.randint(1, 5))]
            if len(points) == 1:
                s.click(*points[0], button=r.choice([1, 1, 1, 3]))
                if r.random() < 0.5:
                    s.key("Escape")
            else:
                s.drag(points, step=0.005)
        elif kind < 0.5:
            tools = [n for n in p.windows if n not in MAIN_WINDOWS]
            if tools:
                rect = p.windows[r.choice(tools)]
                x, y = self.random_point(rect)
                s.click(x, y, button=r.choice([1, 1, 1, 3]))
                # A context menu: away with it or a random item from it.
                if "QMenu" in "".join(s.probe().windows):
                    s.key("Escape")
        elif kind < 0.6 and canvas:
            s.xdo("mousemove", *self.random_point(canvas[3:7]))
            s.xdo("click", "--repeat", r.randint(1, 4), r.choice([4, 5]))
        elif kind < 0.8:
            if canvas:
                s.xdo("mousemove", *self.random_point(canvas[3:7]))
            s.key(r.choice(KEYS))
        else:
            self.random_menu(p)

    def random_menu(self, p):
        s, r = self.s, self.r
        # The main window's menus and the tool windows' own.
        tops = [i for i in p.items if i[0] in ("QMenuBar", "MainMenu", "MainMenuBrush") and i[1] != "HelpItem"]
        if not tops:
            return
        s.click_rect(r.choice(tops)[2:6])
        for _ in range(3):
            q = s.fresh_probe()
            menus = [n for n in q.windows if n.endswith("Item") or n.startswith("QMenu")]
            items = [i for i in q.items if i[0] in menus and i[1] not in EXCLUDED_ITEMS
                     and not any(w in i[6] for w in EXCLUDED_WORDS) and "ReOpen" not in i[1]]
            if not items:
                s.key("Escape", "Escape", "Escape")
                return
            item = r.choice(items)
            s.click_rect(item[2:6])
            q = s.fresh_probe()
            if not any(n.endswith("Item") or n.startswith("QMenu") for n in q.windows):
                return
        s.key("Escape", "Escape", "Escape")

    def run(self, seconds, folder):
        s = self.s
        path = os.path.join(folder, "soak.zri")
        s.start()
        time.sleep(2)
        # A document of eight layers, saved once so later saves leave backups.
        s.click(*e2e.centre(s.probe().windows["TMainForm"][:4]))
        s.key("ctrl+n")
        self.j.wait_window("TFormNew")
        s.key("Return")
        s.wait(lambda q: q.document, 15, "a document")
        buttons = ["SpeedButtonAdd32", "SpeedButtonAdd8", "SpeedButtonAdd1", "SpeedButtonAddVector"]
        for i in range(LAYERS - 1):
            before = s.probe().document[2]
            s.click_rect(s.probe().control(buttons[i % len(buttons)])[3:7])
            s.wait(lambda q: q.document[2] > before, 5, "layer %d" % (i + 2))
        self.j.menu("FileItem", "FileSaveAsItem")
        self.j.file_dialog(path)
        s.wait(lambda q: os.path.exists(path), 20, "the first save")
        s.screenshot("ready")
        self.base_windows = set(s.fresh_probe().windows)

        deadline = time.time() + seconds
        while time.time() < deadline:
            self.steps += 1
            self.step()
            self.ping()
        s.screenshot("after-input")

        # Away with whatever is open, then save over the file and reopen it.
        for _ in range(10):
            p = s.fresh_probe()
            extra = self.dialogs(p)
            if not extra:
                break
            s.key("Escape")
        # A free transform left pending holds back saving and quitting: it is
        # given up, as a user would before saving.
        for _ in range(5):
            cancel = s.fresh_probe().control("BitBtnCancel")
            if not cancel:
                break
            s.click_rect(cancel[3:7])
        self.ping()
        # The soak's document, among any the random commands made.
        p = s.fresh_probe()
        mine = [d for d in p.documents if d[4].endswith("soak.zri")]
        assert mine, "the soak's document is no longer open: %s" % (p.documents,)
        size, layers = mine[0][:2], mine[0][2]
        saved_over = False
        if mine[0][3]:
            self.j.menu("FileItem", "FileSaveItem")
            saved_over = True
            time.sleep(1)
        s.screenshot("saved")
        # Quit; each question to save answered yes for the soak's document
        # (a save over it, which keeps a backup) and no for the others.
        self.j.menu("FileItem", "FileQuitItem")
        deadline = time.time() + 40
        asked_at, retries = time.time(), 0
        while s.running() and time.time() < deadline:
            q = s.fresh_probe()
            asking = self.dialogs(q)
            if not asking:
                # A click that reached no item (a menu the save left open
                # took it) is made again.
                if time.time() - asked_at > 5 and retries < 2:
                    s.key("Escape", "Escape")
                    self.j.menu("FileItem", "FileQuitItem")
                    asked_at, retries = time.time(), retries + 1
                time.sleep(0.2)
                continue
            asked_at = time.time()

            def buttons_of(window):
                return sorted((c for c in q.controls if c[0] == window and c[2] == "QPushButton"), key=lambda c: c[3])

            # A question before any other window the random commands left
            # open: Escape on a tool window would never reach it.
            name = next((n for n in asking if len(buttons_of(n)) >= 2), asking[0])
            texts = " ".join(c[7] for c in q.controls if c[0] == name)
            buttons = buttons_of(name)
            if name.startswith("QFileDialog") or len(buttons) < 2:
                s.key("Escape")
            elif "soak.zri" in texts:
                s.click_rect(buttons[0][3:7])  # yes
                saved_over = True
            else:
                s.click_rect(buttons[1][3:7])  # no
        if s.wait_exit(10) is None:
            s.screenshot("quit-asked")
            raise AssertionError("the program did not quit")
        files = sorted(os.path.relpath(b, folder) for b in glob.glob(os.path.join(folder, "**", "soak*"), recursive=True))
        print("files after the soak:", files)
        if saved_over:
            # Saving over the file kept the one before it.
            assert any(f.startswith("_backup_") for f in files), "no automatic backup of the overwritten file"

        s.start(path)
        p = s.wait(lambda q: q.document, 20, "the saved document to reopen")
        s.screenshot("reopened")
        assert p.document[2] == layers, "reopened with %d layers, saved with %d" % (p.document[2], layers)
        # Canvas size, resolution and crop commands among the random ones
        # must come back as saved too.
        assert p.document[:2] == size, "reopened at %s, saved at %s" % (p.document[:2], size)
        self.j.menu("FileItem", "FileQuitItem")
        s.wait_exit(20)
        print("%d random steps; the document kept its %d layers at %d x %d" % (self.steps, layers, *size))


def main():
    binary, out_dir = sys.argv[1:3]
    if not e2e.have_tools():
        print("Xvfb, xdotool or ImageMagick missing: skipped")
        return e2e.SKIP
    seconds = float(os.environ.get("ZARNIP_SOAK_SECONDS", "60"))
    rand = e2e.rng()
    session = e2e.Session(binary, out_dir, lang="ja_JP.UTF-8", tag="soak")
    # Automatic backup on, from the settings file the program reads.
    settings = os.path.join(session.home, "config", "zarnip++")
    os.makedirs(settings, exist_ok=True)
    with open(os.path.join(settings, "config.xml"), "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<Config>\n    <MainWindow>\n'
                '        <AutoBackup type="bool" value="true"/>\n    </MainWindow>\n</Config>\n')
    folder = os.path.join(session.home, "files")
    try:
        Soak(session, rand).run(seconds, folder)
    except (AssertionError, subprocess.CalledProcessError) as fault:
        print("FAILED after the seed above:", fault)
        return 1
    finally:
        session.close()
    # A sanitizer's report fails the soak even where the program went on.
    with open(os.path.join(out_dir, "soak-program.log"), errors="replace") as f:
        reports = [line for line in f if "Sanitizer" in line or "runtime error:" in line]
    if reports:
        print("FAILED: sanitizer reports in soak-program.log:\n" + "".join(reports[:20]))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
