"""Throughput of the host image-filter chain: a 1280x800 16-bit depth stream through
ImageFilters with a 5x5 median, the spatial (edge-preserving) filter and the temporal
filter, against the same three filters written with OpenCV's Python package and NumPy
(cv2.medianBlur; the recursive spatial passes column by column over all rows at once;
the temporal blend and persistence vectorised), when cv2 is installed.

Figures are frames per second over --frames frames (the pipeline figure includes the
queue hops to and from the node).

    .venv/bin/python benchmarks/image_filters.py [--frames N]
"""

import argparse
import time
from datetime import timedelta

import numpy as np
import vantrel as v
from vantrel import node

try:
    import cv2
except ImportError:  # the reference needs OpenCV's Python package
    cv2 = None

WIDTH, HEIGHT = 1280, 800
ALPHA, DELTA = 0.5, 50
T_ALPHA = 0.4
params = v.filters.params


def depth_stream(count):
    rng = np.random.default_rng(1)
    y, x = np.mgrid[0:HEIGHT, 0:WIDTH]
    base = (1000 + x + y).astype(np.float32)
    frames = []
    for _ in range(count):
        d = base + rng.normal(0, 5, base.shape)
        d[rng.random(base.shape) < 0.02] = 0  # missing depth
        frames.append(np.clip(d, 0, 65535).astype(np.uint16))
    return frames


def run_node(frames):
    pipeline = v.Pipeline(False)
    filters = pipeline.create(node.ImageFilters)
    filters.setRunOnHost(True)
    config = filters.initialConfig
    config.insertFilter(params.MedianFilter.KERNEL_5x5)
    spatial = params.SpatialFilter()
    spatial.enable, spatial.holeFillingRadius, spatial.alpha, spatial.delta, spatial.numIterations = (
        True,
        0,
        ALPHA,
        DELTA,
        1,
    )
    config.insertFilter(spatial)
    temporal = params.TemporalFilter()
    temporal.enable, temporal.alpha, temporal.delta = True, T_ALPHA, DELTA
    config.insertFilter(temporal)
    inq = filters.input.createInputQueue(4, True)
    out = filters.output.createOutputQueue(4, True)
    pipeline.start()
    messages = []
    for i, d in enumerate(frames):
        f = v.ImgFrame()
        f.setCvFrame(d, v.ImgFrame.Type.RAW16)
        f.setSequenceNum(i)
        messages.append(f)
    start = time.perf_counter()
    received = 0
    for m in messages:
        inq.send(m)
        while out.has():
            out.get()
            received += 1
    while received < len(messages):
        out.get(timedelta(seconds=10))
        received += 1
    elapsed = time.perf_counter() - start
    pipeline.stop()
    return len(frames) / elapsed


def spatial_np(d):
    f = d.astype(np.float32)
    valid = d != 0

    def line_pass(img, ok, axis_len, get, put):
        for i in range(1, axis_len):
            cur, prev = get(img, i), get(img, i - 1)
            m = get(ok, i) & get(ok, i - 1) & (np.abs(cur - prev) < DELTA)
            put(img, i, np.where(m, ALPHA * cur + (1 - ALPHA) * prev, cur))
        for i in range(axis_len - 2, -1, -1):
            cur, nxt = get(img, i), get(img, i + 1)
            m = get(ok, i) & get(ok, i + 1) & (np.abs(cur - nxt) < DELTA)
            put(img, i, np.where(m, ALPHA * cur + (1 - ALPHA) * nxt, cur))

    def col(a, i):
        return a[:, i]

    def put_col(a, i, v_):
        a[:, i] = v_

    def row(a, i):
        return a[i, :]

    def put_row(a, i, v_):
        a[i, :] = v_

    line_pass(f, valid, WIDTH, col, put_col)
    line_pass(f, valid, HEIGHT, row, put_row)
    return np.clip(np.rint(f), 0, 65535).astype(np.uint16)


def run_reference(frames):
    prev = np.zeros((HEIGHT, WIDTH), np.uint16)
    history = np.zeros((HEIGHT, WIDTH), np.uint8)
    start = time.perf_counter()
    for d in frames:
        m = cv2.medianBlur(d, 5)
        s = spatial_np(m)
        cur = s.astype(np.float32)
        p = prev.astype(np.float32)
        close = (s != 0) & (prev != 0) & (np.abs(cur - p) < DELTA)
        out = np.where(close, T_ALPHA * cur + (1 - T_ALPHA) * p, cur)
        last4 = history & 0x0F
        count = np.unpackbits(last4[..., None], axis=-1).sum(axis=-1)
        keep = (s == 0) & (prev != 0) & (count >= 2)
        out = np.where(keep, p, out)
        history = ((history << 1) | (s != 0)).astype(np.uint8)
        prev = np.clip(np.rint(out), 0, 65535).astype(np.uint16)
    return len(frames) / (time.perf_counter() - start)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--frames", type=int, default=60)
    args = parser.parse_args()
    frames = depth_stream(args.frames)
    print(f"ImageFilters (median 5x5 + spatial + temporal), {WIDTH}x{HEIGHT} RAW16, {args.frames} frames")
    fps = run_node(frames)
    print(f"  vantrel host node: {fps:7.1f} frames/s")
    if cv2 is None:
        print("  OpenCV reference: cv2 is not installed")
        return
    ref = run_reference(frames)
    print(f"  OpenCV + NumPy:    {ref:7.1f} frames/s")
    print(f"  ratio (vantrel / reference): {fps / ref:.2f}")


if __name__ == "__main__":
    main()
