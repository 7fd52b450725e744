"""Cost of moving ImgFrame pixels to and from NumPy.

For BGR888i frames of 640x480, 1920x1080 and 3840x2160 it times getData (a
zero-copy view: its time must not grow with the size), getFrame and
getCvFrame (each one copy, against numpy.copy of the same bytes) and
setCvFrame (one copy into the frame, against numpy.copy). For an NV12 frame
of 1920x1080 it times getCvFrame against OpenCV's own NV12-to-BGR conversion
called from Python on the same bytes, when the cv2 package is installed.

Each comparison runs both sides in turns over --rounds rounds after a warm-up
round, each round many calls; the figures are the medians of the rounds'
times per call, in microseconds, and "ratio" is the time ratio vantrel /
reference per round, min/median/max (below 1 means vantrel is faster).

    .venv/bin/python benchmarks/frames.py [--repeat N] [--rounds R]

The test build is lean (-O1); for figures, an optimised module can be built
beside it without touching it:

    CMAKE_BUILD_PARALLEL_LEVEL=3 .venv/bin/python -m pip install --no-build-isolation --no-deps \
        --target /tmp/vantrel-bench . -C build-dir=build/bench
    PYTHONPATH=/tmp/vantrel-bench .venv/bin/python benchmarks/frames.py
"""

import argparse

import numpy as np
import vantrel as v
from timing import alternate, median_seconds, medians, spread, timed

try:
    import cv2
except ImportError:  # the NV12 comparison needs OpenCV's Python package
    cv2 = None

SIZES = [(640, 480), (1920, 1080), (3840, 2160)]


def median_us(fn, repeat):
    return median_seconds(fn, repeat) * 1e6


def row(label, ours):
    print(f"  {label:<34} {ours:>10.1f} us")


def compare(label, ours, reference, calls, rounds):
    """Both sides in turns: the median times per call and the spread of the time ratio."""
    pairs = alternate(timed(ours, calls), timed(reference, calls), rounds)
    mine, theirs = medians(pairs)
    print(
        f"  {label:<34} {mine * 1e6:>10.1f} us   reference {theirs * 1e6:>10.1f} us   ratio {spread([a / b for a, b in pairs])}"
    )


def bgr_frame(width, height):
    rng = np.random.default_rng(width)
    image = rng.integers(0, 256, (height, width, 3), dtype=np.uint8)
    frame = v.ImgFrame()
    frame.setCvFrame(image, v.ImgFrame.Type.BGR888i)
    return frame, image


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--repeat", type=int, default=200)
    parser.add_argument("--rounds", type=int, default=10)
    args = parser.parse_args()
    repeat, rounds = args.repeat, args.rounds
    print(f"vantrel {v.__version__}, NumPy {np.__version__}" + (f", OpenCV {cv2.__version__}" if cv2 else ", no cv2"))

    for width, height in SIZES:
        frame, image = bgr_frame(width, height)
        data = frame.getData()
        n = max(20, repeat * 640 * 480 // (width * height))
        calls = max(2, n // rounds)
        print(f"BGR888i {width}x{height} ({image.nbytes / 1e6:.1f} MB), {rounds} rounds of {calls} calls:")
        row("getData (zero-copy view, median)", median_us(frame.getData, n))
        compare("getFrame vs numpy.copy", frame.getFrame, lambda: np.copy(data), calls, rounds)
        compare("getCvFrame vs numpy.copy", frame.getCvFrame, lambda: np.copy(data), calls, rounds)
        compare(
            "setCvFrame vs numpy.copy",
            lambda: frame.setCvFrame(image, v.ImgFrame.Type.BGR888i),
            lambda: np.copy(image),
            calls,
            rounds,
        )

    width, height = 1920, 1080
    rng = np.random.default_rng(7)
    nv12 = rng.integers(0, 256, (height * 3 // 2, width), dtype=np.uint8)
    frame = v.ImgFrame(nv12.nbytes).setType(v.ImgFrame.Type.NV12).setSize(width, height).setStride(width)
    frame.getData()[:] = nv12.reshape(-1)
    print(f"NV12 {width}x{height} to BGR:")
    if cv2 is None:
        row("getCvFrame (median)", median_us(frame.getCvFrame, repeat))
        print("  (cv2 is not installed: no OpenCV reference)")
    else:
        # The same bytes and the same conversion, so the results agree exactly.
        assert (frame.getCvFrame() == cv2.cvtColor(nv12, cv2.COLOR_YUV2BGR_NV12)).all()
        compare(
            "getCvFrame vs cv2.cvtColor",
            frame.getCvFrame,
            lambda: cv2.cvtColor(nv12, cv2.COLOR_YUV2BGR_NV12),
            max(2, repeat // rounds),
            rounds,
        )


if __name__ == "__main__":
    main()
