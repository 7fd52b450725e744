"""Frames per second delivered to Python from a camera output, against the
cost of the frame conversion alone.

A Camera node on an emulated device (CAM_A) sends 1920x1080 NV12 frames at
the requested rate; the main thread takes each frame from an output queue
and calls getCvFrame (NV12 to BGR, into NumPy) on it. Printed: the rate
delivered and converted, the frames lost on the way (gaps in the sequence
numbers), the median time of getCvFrame inside the loop, and the same
conversion alone on one frame (the rate Python could reach if the camera
cost nothing). "share" is delivered / min(requested, conversion-alone).

    VANTREL_EMULATED_DEVICES=1 .venv/bin/python benchmarks/camera_frames.py [--seconds S] [--fps F]
"""

import argparse
import os
import statistics
import time
from datetime import timedelta

import vantrel as v


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seconds", type=float, default=5.0)
    parser.add_argument("--fps", type=float, default=60.0)
    parser.add_argument("--width", type=int, default=1920)
    parser.add_argument("--height", type=int, default=1080)
    args = parser.parse_args()
    os.environ.setdefault("VANTREL_EMULATED_DEVICES", "1")

    with v.Pipeline() as pipeline:
        camera = pipeline.create(v.node.Camera).build(v.CameraBoardSocket.CAM_A)
        out = camera.requestOutput((args.width, args.height), v.ImgFrame.Type.NV12, fps=args.fps)
        queue = out.createOutputQueue(4, False)
        pipeline.start()
        first = queue.get(timedelta(seconds=5))  # warm-up: the first frame starts the clock
        converts, frames, lost = [], 0, 0
        last_seq = first.getSequenceNum()
        start = time.perf_counter()
        while time.perf_counter() - start < args.seconds:
            frame = queue.get(timedelta(seconds=5))
            t = time.perf_counter()
            image = frame.getCvFrame()
            converts.append(time.perf_counter() - t)
            assert image.shape == (args.height, args.width, 3)
            lost += frame.getSequenceNum() - last_seq - 1
            last_seq = frame.getSequenceNum()
            frames += 1
        elapsed = time.perf_counter() - start

    alone = []
    for _ in range(max(20, frames)):
        t = time.perf_counter()
        first.getCvFrame()
        alone.append(time.perf_counter() - t)
    alone_ms = statistics.median(alone) * 1e3
    alone_rate = 1e3 / alone_ms
    delivered = frames / elapsed
    print(f"{args.width}x{args.height} NV12 at {args.fps:g} requested, {elapsed:.1f} s")
    print(f"  delivered and converted: {delivered:.1f} frames/s ({frames} frames, {lost} lost on the way)")
    print(f"  getCvFrame in the loop:  {statistics.median(converts) * 1e3:.2f} ms median")
    print(f"  getCvFrame alone:        {alone_ms:.2f} ms median, {alone_rate:.1f} frames/s")
    print(f"  share: {delivered / min(args.fps, alone_rate):.2f}")


if __name__ == "__main__":
    main()
