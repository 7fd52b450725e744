"""Cost of moving ImgFrame pixels to and from NumPy.

For BGR888i frames of 640x480, 1920x1080 and 3840x2160 it times getData (a
zero-copy view: its time must not grow with the size), getFrame and
getCvFrame (each one copy, against numpy.copy of the same bytes) and
setCvFrame (one copy into the frame, against numpy.copy). For an NV12 frame
of 1920x1080 it times getCvFrame against OpenCV's own NV12-to-BGR conversion
called from Python on the same bytes, when the cv2 package is installed.

Each figure is the median of many calls, in microseconds; "ratio" is
vantrel / reference (below 1 means vantrel is faster).

    .venv/bin/python benchmarks/frames.py [--repeat N]

The test build is lean (-O1); for figures, an optimised module can be built
beside it without touching it:

    CMAKE_BUILD_PARALLEL_LEVEL=3 .venv/bin/python -m pip install --no-build-isolation --no-deps \
        --target /tmp/vantrel-bench . -C build-dir=build/bench
    PYTHONPATH=/tmp/vantrel-bench .venv/bin/python benchmarks/frames.py
"""

import argparse

import numpy as np

import vantrel as v
from timing import median_seconds

try:
    import cv2
except ImportError:  # the NV12 comparison needs OpenCV's Python package
    cv2 = None

SIZES = [(640, 480), (1920, 1080), (3840, 2160)]


def median_us(fn, repeat):
    return median_seconds(fn, repeat) * 1e6


def row(label, ours, reference=None):
    if reference is None:
        print(f"  {label:<34} {ours:>10.1f} us")
    else:
        print(f"  {label:<34} {ours:>10.1f} us   reference {reference:>10.1f} us   ratio {ours / reference:5.2f}")


def bgr_frame(width, height):
    rng = np.random.default_rng(width)
    image = rng.integers(0, 256, (height, width, 3), dtype=np.uint8)
    frame = v.ImgFrame()
    frame.setCvFrame(image, v.ImgFrame.Type.BGR888i)
    return frame, image


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--repeat", type=int, default=200)
    args = parser.parse_args()
    repeat = args.repeat
    print(f"vantrel {v.__version__}, NumPy {np.__version__}" + (f", OpenCV {cv2.__version__}" if cv2 else ", no cv2"))

    for width, height in SIZES:
        frame, image = bgr_frame(width, height)
        data = frame.getData()
        n = max(20, repeat * 640 * 480 // (width * height))
        print(f"BGR888i {width}x{height} ({image.nbytes / 1e6:.1f} MB), median of {n}:")
        reference = median_us(lambda: np.copy(data), n)
        row("getData (zero-copy view)", median_us(frame.getData, n))
        row("getFrame vs numpy.copy", median_us(frame.getFrame, n), reference)
        row("getCvFrame vs numpy.copy", median_us(frame.getCvFrame, n), reference)
        row("setCvFrame vs numpy.copy", median_us(lambda: frame.setCvFrame(image, v.ImgFrame.Type.BGR888i), n),
            median_us(lambda: np.copy(image), n))

    width, height = 1920, 1080
    rng = np.random.default_rng(7)
    nv12 = rng.integers(0, 256, (height * 3 // 2, width), dtype=np.uint8)
    frame = v.ImgFrame(nv12.nbytes).setType(v.ImgFrame.Type.NV12).setSize(width, height).setStride(width)
    frame.getData()[:] = nv12.reshape(-1)
    print(f"NV12 {width}x{height} to BGR, median of {repeat}:")
    ours = median_us(frame.getCvFrame, repeat)
    if cv2 is None:
        row("getCvFrame", ours)
        print("  (cv2 is not installed: no OpenCV reference)")
    else:
        # The same bytes and the same conversion, so the results agree exactly.
        assert (frame.getCvFrame() == cv2.cvtColor(nv12, cv2.COLOR_YUV2BGR_NV12)).all()
        row("getCvFrame vs cv2.cvtColor", ours, median_us(lambda: cv2.cvtColor(nv12, cv2.COLOR_YUV2BGR_NV12), repeat))


if __name__ == "__main__":
    main()
