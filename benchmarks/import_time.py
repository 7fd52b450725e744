"""Import time of `vantrel` against `import cv2` (opencv-python-headless), what a Python user of OpenCV pays:

- each import is timed in a fresh interpreter after `import numpy` (so NumPy's own cost is on neither side), the
  sides alternate, and a warm-up round of each comes first (the page cache holds both sides' files);
- the ratio is vantrel's time over cv2's; min/median/max over the rounds (goal: median at most 2);
- the shared libraries each import added to the process (read from /proc/self/maps), and the window toolkit's
  among them (Qt, GTK, X11, Wayland), which a process that shows no window should not load.

Run:

    .venv/bin/python benchmarks/import_time.py [--rounds R]

It measures the module the interpreter imports: `.venv`'s is the test build (-O1, assertions kept), which imports
about a quarter slower than the -O3 build a user's `pip install .` makes; run it with the interpreter of such an
install for a user's figure.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys

from timing import alternate, spread

# Prints the seconds of one import after numpy's, and the shared libraries it added.
MEASURE = """
import json, sys, time
def libraries():
    return {{line.split()[-1] for line in open("/proc/self/maps") if ".so" in line}}
import numpy
before = libraries()
start = time.perf_counter()
import {module}
seconds = time.perf_counter() - start
print(json.dumps({{"seconds": seconds, "libraries": sorted(libraries() - before)}}))
"""

WINDOW_SYSTEM = ("libQt", "libgtk", "libgdk", "libX11", "libxcb", "libwayland")


def measure(module):
    result = subprocess.run(
        [sys.executable, "-c", MEASURE.format(module=module)],
        capture_output=True,
        text=True,
        check=True,
        env={k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")},  # a server, a container
    )
    return json.loads(result.stdout)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=15)
    args = parser.parse_args()

    last = {}

    def side(module):
        def run():
            last[module] = measure(module)
            return last[module]["seconds"]

        return run

    pairs = alternate(side("vantrel"), side("cv2"), args.rounds)
    ratios = [ours / theirs for ours, theirs in pairs]
    print(f"import vantrel: median {statistics.median(p[0] for p in pairs) * 1e3:.1f} ms")
    print(f"import cv2:     median {statistics.median(p[1] for p in pairs) * 1e3:.1f} ms")
    print(f"ratio vantrel/cv2 over {len(pairs)} rounds: {spread(ratios)}")
    for module in ("vantrel", "cv2"):
        libraries = last[module]["libraries"]
        window = [path.rsplit("/", 1)[-1] for path in libraries if any(name in path for name in WINDOW_SYSTEM)]
        print(f"{module}: {len(libraries)} shared libraries added; of the window system: {', '.join(window) or 'none'}")


if __name__ == "__main__":
    main()
