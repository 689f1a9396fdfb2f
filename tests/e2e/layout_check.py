#!/usr/bin/env python3
"""The first-start layout on one screen size, in the three languages.

A fresh settings folder each time: every tool window lies on the screen,
none covers the top strip (title bar, or the top row where no window
manager draws one) of another, and a new document's canvas shows; no
caption of any window made (shown or not) is wider than its control.

usage: layout_check.py ZARNIP OUT_DIR WIDTH HEIGHT
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e  # noqa: E402

TOP_STRIP = 24  # a title bar's height, and the top row of a frameless one
LANGS = (("ja", "ja_JP.UTF-8"), ("en", "en_US.UTF-8"), ("zh", "zh_CN.UTF-8"))


def overlap(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    w = min(ax + aw, bx + bw) - max(ax, bx)
    h = min(ay + ah, by + bh) - max(ay, by)
    return max(w, 0) * max(h, 0)


def uncovered_share(rect, covers):
    """The share of rect's pixels no cover hides (on an 8-pixel grid)."""
    x, y, w, h = rect
    total = seen = 0
    for py in range(y, y + h, 8):
        for px in range(x, x + w, 8):
            total += 1
            if not any(cx <= px < cx + cw and cy <= py < cy + ch for cx, cy, cw, ch in covers):
                seen += 1
    return seen / total if total else 0.0


def check(session, size, lang):
    faults = []
    p = session.start()
    # The tool windows show after the main window; wait until their set stops changing.
    names, stable = None, 0
    deadline = time.time() + 15
    while time.time() < deadline and stable < 4:
        p = session.fresh_probe()
        current = sorted(p.windows)
        stable = stable + 1 if current == names else 0
        names = current
    session.screenshot("first-start")
    screen = (0, 0) + size
    main = p.windows.get("TMainForm")
    tools = {n: r[:4] for n, r in p.windows.items() if n != "TMainForm"}
    if not tools:
        faults.append("no tool window shows at first start")
    for name, rect in p.windows.items():
        if overlap(rect[:4], screen) != rect[2] * rect[3]:
            faults.append("%s lies partly off the %dx%d screen: %s" % (name, size[0], size[1], rect[:4]))
    for name, rect in tools.items():
        strip = (rect[0], rect[1], rect[2], TOP_STRIP)
        for other, orect in tools.items():
            if other != name and overlap(strip, orect):
                faults.append("%s covers the top of %s (%s over %s)" % (other, name, orect, rect))

    # A new document with the dialog's own values: its canvas shows.
    session.click(*e2e.centre(main[:4]))
    session.key("ctrl+n")
    session.wait(lambda q: "TFormNew" in q.windows, 10, "the new-document dialog")
    session.key("Return")
    p = session.wait(lambda q: q.control("CanvasWidget") and "TFormNew" not in q.windows, 15, "a document window")
    canvas = p.control("CanvasWidget")[3:7]
    share = uncovered_share(canvas, list(tools.values()))
    session.screenshot("new-document")
    if share < 0.5:
        faults.append("the tool windows hide %.0f%% of the canvas %s" % (100 * (1 - share), canvas))

    for window, name, cls, width, needed, text in p.clipped:
        faults.append("clipped: %s.%s (%s) is %d wide, its text %r needs %d" % (window, name, cls, width, text, needed))
    return faults


def main():
    binary, out_dir, width, height = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    if not e2e.have_tools():
        print("Xvfb, xdotool or ImageMagick missing: skipped")
        return e2e.SKIP
    faults = []
    for short, lang in LANGS:
        session = e2e.Session(binary, out_dir, lang=lang, screen=(width, height),
                              tag="layout-%dx%d-%s" % (width, height, short))
        try:
            faults += ["[%s] %s" % (short, f) for f in check(session, (width, height), lang)]
        finally:
            session.close()
    for f in faults:
        print(f)
    print("%d fault(s) in the first-start layout on %dx%d" % (len(faults), width, height))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
