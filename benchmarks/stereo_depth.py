"""Throughput of the StereoDepth node against OpenCV's semi-global matcher alone.

A 1280x800 textured grey pair (the right view shifted by 24 pixels) goes
through a StereoDepth node on an emulated device (rectification off, the
default configuration: 96 disparities, left-right check, subpixel, speckle
filter), which also computes confidence, disparity and depth. The anchor is
what the node's matching amounts to in Python: cv2.StereoSGBM with the same
parameters on the pair and on the mirrored pair (the left-right check), on
OpenCV's default thread count (all cores, as the node's OpenCV).

Both sides run in turns over --rounds rounds after a warm-up round; printed:
frames per second of each side and min/median/max of the ratio
node / matcher alone (target: at least 0.95).

    VANTREL_EMULATED_DEVICES=1 .venv/bin/python benchmarks/stereo_depth.py [--rounds R] [--frames N]
"""

import argparse
import os
from datetime import timedelta

import cv2
import numpy as np

os.environ.setdefault("VANTREL_EMULATED_DEVICES", "1")

import vantrel as v  # noqa: E402
from timing import alternate, medians, spread, through, timed  # noqa: E402

WIDTH, HEIGHT, SHIFT = 1280, 800, 24


def textured_pair(rng):
    texture = cv2.GaussianBlur(rng.integers(0, 256, (HEIGHT, WIDTH + SHIFT), dtype=np.uint8), (3, 3), 0)
    return np.ascontiguousarray(texture[:, SHIFT:]), np.ascontiguousarray(texture[:, :WIDTH])


def frame(image, socket, seq):
    f = v.ImgFrame()
    f.setCvFrame(image, v.ImgFrame.Type.GRAY8)
    f.setInstanceNum(int(socket))
    f.setSequenceNum(seq)
    return f


def matcher_alone(left, right):
    block = 5
    sgbm = cv2.StereoSGBM_create(0, 96, block, 8 * block * block, 32 * block * block, -1, 31, 5, 0, 0, cv2.STEREO_SGBM_MODE_SGBM_3WAY)
    disparity = sgbm.compute(left, right)
    mirrored = cv2.flip(sgbm.compute(cv2.flip(right, 1), cv2.flip(left, 1)), 1)
    return disparity, mirrored


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=8)
    parser.add_argument("--frames", type=int, default=10)
    args = parser.parse_args()
    left, right = textured_pair(np.random.default_rng(3))
    print(f"vantrel {v.__version__}, OpenCV (Python) {cv2.__version__}, {cv2.getNumThreads()} OpenCV threads, {os.cpu_count()} CPUs")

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

        pairs = alternate(ours, timed(lambda: matcher_alone(left, right), args.frames), args.rounds)
    ratios = [b / a for a, b in pairs]
    mine, anchor = medians(pairs)
    print(f"StereoDepth {WIDTH}x{HEIGHT}: node {1 / mine:.1f} frames/s, SGBM alone {1 / anchor:.1f} frames/s")
    print(f"  ratio node / matcher alone: {spread(ratios)}")


if __name__ == "__main__":
    main()
