#!/usr/bin/env python3
"""A user's first hour in one language, through the screen only.

Start; File > New 1200 x 900 at 350 dpi; the pen and a colour; three
strokes; a new layer set to multiply, a stroke on it; undo twice, redo
once; save as .zri; export as PSD; quit (no question may come); start
again, open the .zri from the recent list and compare the canvas with the
one before quitting. A screenshot after each step goes to OUT_DIR.

usage: journey.py ZARNIP OUT_DIR LANG_SHORT LANG
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e  # noqa: E402


# The main window's menu bar has no name of its own; the tool windows' bars do.
MAIN_BAR = "QMenuBar"


class Journey:
    def __init__(self, session):
        self.s = session

    def step(self, name):
        print("step:", name, flush=True)
        time.sleep(0.3)
        self.s.screenshot(name)

    def main_rect(self):
        return self.s.probe().windows["TMainForm"][:4]

    def menu(self, top, *path):
        """Opens a menu of the main window's bar and picks the item path."""
        s = self.s
        p = s.fresh_probe()
        bar = p.item(top, MAIN_BAR)
        assert bar, "no menu %s in the bar" % top
        s.click_rect(bar[2:6])
        for name in path:
            item = s.wait(lambda q: q.item(name), 5, "the menu item " + name).item(name)
            s.click_rect(item[2:6])

    def wait_window(self, name, timeout=10):
        return self.s.wait(lambda q: name in q.windows, timeout, "the window " + name)

    def wait_gone(self, name, timeout=10):
        return self.s.wait(lambda q: name not in q.windows, timeout, "the window %s to close" % name)

    def set_edit(self, control):
        """Replaces the text of a line edit by clicking into it."""
        def put(text):
            self.s.click_rect(control[3:7])
            self.s.key("ctrl+a")
            self.s.type(str(text))
        return put

    def canvas(self):
        c = self.s.probe().control("CanvasWidget")
        assert c, "no canvas"
        return c[3:7]

    def stroke(self, canvas, a, b, c):
        x, y, w, h = canvas
        pts = [(x + int(w * fx), y + int(h * fy)) for fx, fy in (a, b, c)]
        path = []
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            for i in range(12):
                path.append((x0 + (x1 - x0) * i // 12, y0 + (y1 - y0) * i // 12))
        path.append(pts[-1])
        self.s.drag(path)

    def park_pointer(self):
        # The rulers mark the pointer's last place over the canvas: the same
        # place each time (the rulers' corner box), then out of the canvas.
        cx, cy, cw, ch = self.canvas()
        self.s.xdo("mousemove", "--sync", cx + 10, cy + 10)
        time.sleep(0.3)
        x, y, w, h = self.main_rect()
        self.s.xdo("mousemove", "--sync", x + 2, y + h - 3)
        time.sleep(0.6)

    def file_dialog(self, path):
        s = self.s
        p = s.wait(lambda q: q.control("fileNameEdit"), 10, "the file dialog")
        self.set_edit(p.control("fileNameEdit"))(path)
        s.key("Return")

    def run(self, folder):
        s = self.s
        zri = os.path.join(folder, "journey.zri")
        psd = os.path.join(folder, "journey.psd")
        s.start()
        self.step("start")

        # File > New, 1200 x 900 at 350 dpi.
        self.menu("FileItem", "FileNewItem")
        p = self.wait_window("TFormNew")
        self.step("new-dialog")
        for label, value in (("LabelWidth", 1200), ("LabelHeight", 900), ("LabelReso", 350)):
            c = beside(p, "TFormNew", label)
            assert c, "the new-document dialog has no edit beside " + label
            self.set_edit(c)(value)
        self.step("new-values")
        ok = s.probe().control("BitBtnOk", "TFormNew")
        s.click_rect(ok[3:7])
        self.wait_gone("TFormNew")
        s.wait(lambda q: q.control("CanvasWidget"), 10, "the document window")
        self.step("new-document")

        # The pen from the brush window, a colour from the colour window.
        brushes = s.probe().control("ListBrush")
        assert brushes, "no brush list"
        s.click(brushes[3] + 30, brushes[4] + 8)
        # The colour window's picker fills its right part: a strong red.
        x, y, w, h = s.probe().windows["TFormColor"][:4]
        s.click(x + w * 6 // 10, y + h // 4)
        self.step("pen-and-colour")

        canvas = self.canvas()
        self.stroke(canvas, (0.2, 0.2), (0.5, 0.3), (0.8, 0.2))
        self.stroke(canvas, (0.2, 0.5), (0.5, 0.6), (0.8, 0.5))
        self.stroke(canvas, (0.3, 0.8), (0.5, 0.4), (0.7, 0.8))
        self.step("three-strokes")

        # A new layer, multiply, a stroke on it.
        add = s.probe().control("SpeedButtonAdd32")
        assert add, "no add-layer button"
        s.click_rect(add[3:7])
        mode = s.fresh_probe().control("ComboBoxMode")
        choices = mode[7].split("|")
        multiply = [i for i, t in enumerate(choices[1:]) if t.lower() in ("乗算", "multiply", "正片叠底", "相乘")]
        assert multiply, "no multiply among %s" % choices
        s.click_rect(mode[3:7])
        time.sleep(0.3)
        s.key("Home", *(["Down"] * multiply[0]), "Return")
        mode = s.fresh_probe().control("ComboBoxMode")
        assert mode[7].split("|")[0] == str(multiply[0]), "the layer did not become multiply: " + mode[7]
        self.step("multiply-layer")
        self.stroke(canvas, (0.1, 0.9), (0.5, 0.5), (0.9, 0.1))
        self.step("multiply-stroke")

        # Undo twice, redo once (from the menu, as a user would find them).
        self.menu("EditItem", "EditUndoItem")
        self.menu("EditItem", "EditUndoItem")
        self.menu("EditItem", "EditRedoItem")
        self.step("undo-redo")

        # The canvas as it is now, to compare after the restart, with the
        # pointer (whose place the view marks) at the same spot both times.
        self.park_pointer()
        before = s.grab(self.canvas(), os.path.join(s.out_dir, "%s-canvas-before.png" % s.tag))

        self.menu("FileItem", "FileSaveAsItem")
        self.file_dialog(zri)
        s.wait(lambda q: os.path.exists(zri) and "QFileDialog" not in q.windows, 20, "the .zri file")
        self.step("saved-zri")

        self.menu("FileItem", "FileSaveAsItem")
        self.file_dialog(psd)
        # The PSD options, with their defaults.
        p = self.wait_window("FormPSDOption")
        self.step("psd-options")
        s.click_rect(p.control("BitBtnOk", "FormPSDOption")[3:7])
        s.wait(lambda q: os.path.exists(psd) and "FormPSDOption" not in q.windows, 20, "the .psd file")
        self.step("exported-psd")
        check_psd(psd)

        # Quit: nothing may ask, everything is saved.
        self.menu("FileItem", "FileQuitItem")
        code = s.wait_exit(20)
        if code is None:
            self.step("quit-asked")
            raise AssertionError("the program asked something after the save instead of quitting")
        assert code == 0, "the program ended with %s" % code

        # Start again; the .zri from the recent list.
        s.start()
        self.step("restart")
        self.menu("FileItem", "FileRecentFileItem")
        p = s.wait(lambda q: any("journey.zri" in i[6] for i in q.items), 5, "the recent list")
        entry = [i for i in p.items if "journey.zri" in i[6]][0]
        s.click_rect(entry[2:6])
        s.wait(lambda q: q.control("CanvasWidget"), 15, "the document to open")
        time.sleep(1)
        self.park_pointer()
        self.step("reopened")
        after = s.grab(self.canvas(), os.path.join(s.out_dir, "%s-canvas-after.png" % s.tag))
        # The picture must be the same; a few pixels of the view's own marks
        # (drawn in the current colour at the paper's corner) may not be.
        differ = e2e.images_differ(before, after)
        print("canvas pixels that differ after reopening:", differ)
        assert differ <= 8, "%d canvas pixels differ after reopening (%s, %s)" % (differ, before, after)
        self.menu("FileItem", "FileQuitItem")
        assert s.wait_exit(20) == 0, "the program did not quit after reopening"


def beside(p, window, label_name):
    """The first line edit right of a label, on its row."""
    label = p.control(label_name, window)
    if not label:
        return None
    row = label[4] + label[6] // 2
    edits = [c for c in p.controls if c[0] == window and c[2] == "QLineEdit" and c[3] > label[3]
             and c[4] <= row <= c[4] + c[6]]
    return min(edits, key=lambda c: c[3]) if edits else None


def check_psd(psd):
    """The PSD reads back (ImageMagick): a composite and the drawn layer, not blank
    (the multiply layer is empty after the undos and has no picture of its own)."""
    r = subprocess.run(["identify", psd], capture_output=True, text=True)
    frames = [line for line in r.stdout.splitlines() if line.strip()]
    assert r.returncode == 0 and len(frames) >= 2, "the PSD does not read back: %s %s" % (r.stdout, r.stderr)
    assert " 1200x900 " in frames[0], "the PSD is not 1200 x 900: " + frames[0]
    r = subprocess.run(["convert", psd + "[0]", "-format", "%[fx:standard_deviation]", "info:"],
                       capture_output=True, text=True)
    assert r.returncode == 0 and float(r.stdout or 0) > 0, "the PSD's picture is blank"


def main():
    binary, out_dir, short, lang = sys.argv[1:5]
    if not e2e.have_tools():
        print("Xvfb, xdotool or ImageMagick missing: skipped")
        return e2e.SKIP
    session = e2e.Session(binary, out_dir, lang=lang, tag="journey-" + short)
    folder = os.path.join(session.home, "files")
    try:
        Journey(session).run(folder)
    except AssertionError as fault:
        try:
            session.screenshot("failed")
        except subprocess.CalledProcessError:
            pass
        print("FAILED:", fault)
        return 1
    finally:
        session.close()
    print("the journey in %s went through" % lang)
    return 0


if __name__ == "__main__":
    sys.exit(main())
