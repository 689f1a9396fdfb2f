#!/usr/bin/env python3
"""Numbers a user feels, on a private Xvfb: start to the first paint of the
main window (warm cache, median of several starts; the program writes its
start-up stages on the system's monotonic clock when ZARNIP_START_LOG is set,
and this script reads the same clock before starting it), the processor time
it spent up to then, the memory held once started, and the time from a
pointer event on the canvas to its pixels on the screen while drawing on a
4096 x 4096 page of 20 layers, at 100 % and at 25 %.

usage: bench/e2e_numbers.py build/app/shell/zarnip [STARTS]
With E2E_NUMBERS_START_ONLY=1 only the start is measured.
The page comes from make_page_document in the same build folder.
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import e2e  # noqa: E402
from journey import Journey  # noqa: E402


def read_marks(path):
    """The program's start-up stages: name -> (monotonic us, process CPU us)."""
    marks = {}
    try:
        with open(path) as f:
            for line in f:
                fields = line.split()
                if len(fields) == 3:
                    marks[fields[0]] = (int(fields[1]), int(fields[2]))
    except FileNotFoundError:
        pass
    return marks


def one_start(binary):
    """Starts the program once; returns the milliseconds from the start to the
    main window's first paint, the processor time the program used up to
    then, its stages (name -> milliseconds since the start) and the memory it
    holds once idle."""
    session = e2e.Session(binary, os.path.join(tempfile.gettempdir(), "zarnip-e2e-bench"), tag="bench")
    log = os.path.join(session.home, "start.txt")
    session.env["ZARNIP_START_LOG"] = log
    try:
        # The program reads the same clock at each stage of its start.
        begin = time.clock_gettime_ns(time.CLOCK_MONOTONIC) // 1000
        session.program = subprocess.Popen([binary], env=session.env, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 60
        while "painted" not in read_marks(log):
            if time.monotonic() > deadline or session.program.poll() is not None:
                raise RuntimeError("the main window never painted")
            time.sleep(0.005)
        marks = read_marks(log)
        painted, cpu = marks["painted"]
        stages = {name: (at - begin) / 1000 for name, (at, _) in marks.items()}
        time.sleep(3)  # idle after start
        with open("/proc/%d/status" % session.program.pid) as f:
            rss = next(int(line.split()[1]) for line in f if line.startswith("VmRSS:"))
        return (painted - begin) / 1000, cpu / 1000, stages, rss / 1024
    finally:
        session.close()


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


def pointer_to_pixels(binary):
    """Draws strokes over the big page at each zoom; the program's latency
    probe writes, per input, the microseconds until the canvas painted."""
    build = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(binary))))
    maker = os.path.join(build, "bench", "make_page_document")
    session = e2e.Session(binary, os.path.join(tempfile.gettempdir(), "zarnip-e2e-bench"), tag="latency")
    log = os.path.join(session.home, "latency.txt")
    session.env["ZARNIP_LATENCY_LOG"] = log
    page = os.path.join(session.home, "files", "page.zri")
    try:
        subprocess.run([maker, page], check=True)
        session.start(page)
        journey = Journey(session)
        session.wait(lambda q: q.control("CanvasWidget") and q.documents, 60, "the page to open")
        results = []
        for item, name in (("ViewZoom100Item", "100 %"), ("ViewZoom25Item", "25 %")):
            journey.menu("ViewItem", "ViewConstItem", item)
            time.sleep(1)
            x, y, w, h = session.fresh_probe().control("CanvasWidget")[3:7]
            open(log, "w").close()
            for stroke in range(6):
                top = y + h * (stroke + 1) // 8
                path = [(x + w // 10 + (w * 8 // 10) * i // 60, top + (h // 10) * ((i // 10) % 2)) for i in range(61)]
                session.drag(path, step=0.008)
            session.screenshot("zoom-" + name.split()[0])
            with open(log) as f:
                micros = [int(line) for line in f if line.strip()]
            if micros:
                results.append("pointer to pixels at %s: median %.1f ms, 95th %.1f ms, %d inputs" % (
                    name, statistics.median(micros) / 1000, percentile(micros, 0.95) / 1000, len(micros)))
            else:
                results.append("pointer to pixels at %s: nothing painted" % name)
        return results
    finally:
        session.close()


def main():
    if not e2e.have_tools():
        print("Xvfb, xdotool or ImageMagick missing")
        return e2e.SKIP
    binary = sys.argv[1]
    starts = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    one_start(binary)  # the cache warms
    runs = [one_start(binary) for _ in range(starts)]
    print("start to first paint of the main window: median %.0f ms (%s)" %
          (statistics.median(r[0] for r in runs), ", ".join("%.0f" % r[0] for r in runs)))
    print("processor time up to the first paint: median %.0f ms (%s)" %
          (statistics.median(r[1] for r in runs), ", ".join("%.0f" % r[1] for r in runs)))
    names = [name for name in runs[0][2] if name != "painted" and all(name in r[2] for r in runs)]
    if names:
        print("stages, median ms since the start: " +
              ", ".join("%s %.0f" % (name, statistics.median(r[2][name] for r in runs)) for name in names))
    print("memory after start: median %.0f MB" % statistics.median(r[3] for r in runs))
    if os.environ.get("E2E_NUMBERS_START_ONLY"):
        return 0
    for line in pointer_to_pixels(binary):
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
