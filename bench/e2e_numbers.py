#!/usr/bin/env python3
"""Numbers a user feels, on a private Xvfb: start to the main window shown
(warm cache, median of several starts) and the memory held once started.

usage: bench/e2e_numbers.py build/app/shell/zarnip [STARTS]
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import e2e  # noqa: E402


def one_start(binary):
    session = e2e.Session(binary, os.path.join(tempfile.gettempdir(), "zarnip-e2e-bench"), tag="bench")
    try:
        begin = time.perf_counter()
        session.program = subprocess.Popen([binary], env=session.env, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL)
        # Blocks until a window of the program is mapped (shown on the screen).
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(session.program.pid)],
                       env=session.env, check=True, stdout=subprocess.DEVNULL)
        shown = time.perf_counter() - begin
        time.sleep(3)  # idle after start
        with open("/proc/%d/status" % session.program.pid) as f:
            rss = next(int(line.split()[1]) for line in f if line.startswith("VmRSS:"))
        return shown, rss / 1024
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
    print("start to main window shown: median %.0f ms (%s)" %
          (1000 * statistics.median(r[0] for r in runs), ", ".join("%.0f" % (1000 * r[0]) for r in runs)))
    print("memory after start: median %.0f MB" % statistics.median(r[1] for r in runs))
    return 0


if __name__ == "__main__":
    sys.exit(main())
