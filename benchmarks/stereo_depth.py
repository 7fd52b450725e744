"""Throughput of the StereoDepth node against the semi-global matcher it runs, called alone.

A 1280x800 textured grey pair (the right view shifted by 24 pixels) goes
through a StereoDepth node on an emulated device (rectification off, the
default configuration: 96 disparities, left-right check, subpixel, speckle
filter), which also computes confidence, disparity and depth. The anchor is
what the node's matching amounts to in Python: cv2.StereoSGBM with the same
parameters on the pair and on the mirrored pair (the left-right check), on
OpenCV's default thread count (all cores, as the node's OpenCV).

The node runs the OpenCV the core links (Debian's); OpenCV's Python package is
another build, faster or slower on its own. So the reference the goal is set
against is the same matcher on the same OpenCV: the core's timing program
(vantrel-stereo-matching, built with -DVANTREL_BUILD_BENCHMARKS=ON; found in
build/core/core by default, or given with --native) makes the same calls on
the same pair, and also times the node's whole matching step (left-right
check and matching cost included). The Python package's matcher stays as a
row for information where it is installed (not for the free-threaded
interpreter).

Every side runs in turns over --rounds rounds after a warm-up round; printed:
frames per second of each side, and min/median/max of each ratio, labelled
with what it divides by. Goal: node / matcher alone on the core's OpenCV at
least 0.97.

What limits the node (4 pinned cores of a loaded machine, 1280x800): the node
thread spends 99.5 % of each frame inside its matching call (gaps between
matches 0.4-0.5 % of the frame time), so the loss is inside the matcher's
parallel regions, not serial stretches around them. The matcher's work is
split into fixed stripes, one per OpenCV thread (the four stripe threads each
take an equal share of CPU), and a region ends with its slowest stripe: any
other thread running on those cores (the frame's tail, the Python thread,
another process) delays a stripe and with it the region. OpenCV also runs one
parallel region per process: a parallel loop started on another thread while a
region runs executes serially on its caller, and one that starts while the
matcher is between regions leaves the matcher's next region to a single thread
(the tail's depth loops did; they now run serially on the tail's thread). On-CPU
profile of the node: matcher 83 %, libc 5 % (memset 4.4 %), the core's own code
3.9 % (the matching cost pass 2.6 %, the tail's depth loops 1.2 %), kernel 3 %.
Lowering the tail thread's priority (nice 19) and rectifying on the node
thread instead of the preparation worker measured no better.

    cmake -B build/core -DVANTREL_BUILD_BENCHMARKS=ON && cmake --build build/core --target vantrel-stereo-matching
    VANTREL_EMULATED_DEVICES=1 .venv/bin/python benchmarks/stereo_depth.py [--rounds R] [--frames N] [--native PROGRAM]
"""

import argparse
import os
import statistics
import subprocess
from datetime import timedelta
from pathlib import Path

import numpy as np

try:
    import cv2
except ImportError:  # no wheel for the free-threaded interpreter: --native is the reference there
    cv2 = None

os.environ.setdefault("VANTREL_EMULATED_DEVICES", "1")

import vantrel as v  # noqa: E402
from timing import alternate, spread, through, timed  # noqa: E402

WIDTH, HEIGHT, SHIFT = 1280, 800, 24
NATIVE = Path(__file__).resolve().parent.parent / "build" / "core" / "core" / "vantrel-stereo-matching"


def textured_pair(rng):
    # Noise under a 3x3 binomial blur (OpenCV's 3x3 Gaussian), in NumPy so every interpreter matches the same pair.
    noise = np.pad(rng.integers(0, 256, (HEIGHT, WIDTH + SHIFT), dtype=np.uint8).astype(np.uint32), 1, mode="reflect")
    rows = noise[:-2] + 2 * noise[1:-1] + noise[2:]
    texture = ((rows[:, :-2] + 2 * rows[:, 1:-1] + rows[:, 2:] + 8) >> 4).astype(np.uint8)
    return np.ascontiguousarray(texture[:, SHIFT:]), np.ascontiguousarray(texture[:, :WIDTH])


def frame(image, socket, seq):
    f = v.ImgFrame()
    f.setCvFrame(image, v.ImgFrame.Type.GRAY8)
    f.setInstanceNum(int(socket))
    f.setSequenceNum(seq)
    return f


def matcher_alone(left, right):
    block = 5
    sgbm = cv2.StereoSGBM_create(
        0, 96, block, 8 * block * block, 32 * block * block, -1, 31, 5, 0, 0, cv2.STEREO_SGBM_MODE_SGBM_3WAY
    )
    disparity = sgbm.compute(left, right)
    mirrored = cv2.flip(sgbm.compute(cv2.flip(right, 1), cv2.flip(left, 1)), 1)
    return disparity, mirrored


def native_round(program, left, right, frames):
    """One round of the core's timing program: seconds per frame of the matcher alone and of the node's matching step."""
    done = subprocess.run(
        [program, str(WIDTH), str(HEIGHT), str(frames)],
        input=left.tobytes() + right.tobytes(),
        capture_output=True,
        check=True,
        timeout=600,
    )
    fields = done.stdout.decode().split()
    values = dict(zip(fields[::2], fields[1::2], strict=True))
    return float(values["matcher"]), float(values["matching"]), f"{values['threads']} {values['framework']} threads"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=9)
    parser.add_argument("--frames", type=int, default=10)
    parser.add_argument(
        "--native",
        default=str(NATIVE) if NATIVE.exists() else None,
        help=f"the core's timing program vantrel-stereo-matching (default: {NATIVE}, where built)",
    )
    args = parser.parse_args()
    if cv2 is None and not args.native:
        parser.error(
            "neither the core's timing program nor OpenCV's Python package is there: build the program or give --native"
        )
    if not args.native:
        print(
            "the core's timing program is not built: only the Python package's matcher, a different OpenCV build, is compared"
        )
    left, right = textured_pair(np.random.default_rng(3))
    python_cv = f"OpenCV (Python) {cv2.__version__}, {cv2.getNumThreads()} OpenCV threads" if cv2 else "no cv2"
    print(f"vantrel {v.__version__}, {python_cv}, {os.cpu_count()} CPUs, {len(os.sched_getaffinity(0))} usable")

    with v.Pipeline() as pipeline:
        stereo = pipeline.create(v.node.StereoDepth)
        stereo.setRectification(False)
        left_in = stereo.left.createInputQueue(maxSize=4, blocking=True)
        right_in = stereo.right.createInputQueue(maxSize=4, blocking=True)
        depth = stereo.depth.createOutputQueue(maxSize=args.frames + 4, blocking=True)
        pipeline.start()
        seq = 0

        def send_pair():
            nonlocal seq
            left_in.send(frame(left, v.CameraBoardSocket.CAM_B, seq))
            right_in.send(frame(right, v.CameraBoardSocket.CAM_C, seq))
            seq += 1

        send_pair()
        first = depth.get(timedelta(seconds=30))
        valid = first.getFrame() > 0
        assert valid.mean() > 0.1, f"only {valid.mean():.0%} of the depth is valid"

        def ours():
            return through(send_pair, lambda: depth.get(timedelta(seconds=30)), args.frames)

        anchor_round = timed(lambda: matcher_alone(left, right), args.frames)

        def theirs():
            # Each reference side in the same turn, so every side sees the machine alike.
            return (anchor_round() if cv2 else None), (
                native_round(args.native, left, right, args.frames) if args.native else None
            )

        rounds = alternate(ours, theirs, args.rounds)
    node = [a for a, _ in rounds]
    print(
        f"StereoDepth {WIDTH}x{HEIGHT}, {args.rounds} rounds of {args.frames} frames in turns: node {1 / statistics.median(node):.1f} frames/s"
    )
    if args.native:
        natives = [b[1] for _, b in rounds]
        matcher = [n[0] for n in natives]
        matching = [n[1] for n in natives]
        print(
            f"  core's OpenCV ({natives[0][2]}): SGBM alone {1 / statistics.median(matcher):.1f} frames/s, "
            f"the node's matching step alone {1 / statistics.median(matching):.1f} frames/s"
        )
        print(
            "  node frames/s / core's OpenCV SGBM alone frames/s (goal >= 0.97): "
            f"{spread([b / a for a, b in zip(node, matcher, strict=True)])}"
        )
        print(
            "  node frames/s / its matching step alone frames/s: "
            f"{spread([b / a for a, b in zip(node, matching, strict=True)])}"
        )
    if cv2:
        anchor = [b[0] for _, b in rounds]
        print(f"  for information, OpenCV (Python) SGBM alone {1 / statistics.median(anchor):.1f} frames/s")
        print(
            "  node frames/s / OpenCV (Python) SGBM alone frames/s: "
            f"{spread([b / a for a, b in zip(node, anchor, strict=True)])}"
        )
        if args.native:
            print(
                "  core's OpenCV SGBM frames/s / OpenCV (Python) SGBM frames/s (the builds' difference): "
                f"{spread([b / a for a, b in zip(matcher, anchor, strict=True)])}"
            )


if __name__ == "__main__":
    main()
