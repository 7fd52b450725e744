"""Cost of the PointCloud node on the host: a 1280x800 RAW16 depth frame
deprojected into an unorganized cloud in millimetres, against the same
deprojection written in NumPy (x = (u - cx) z / fx, y = (v - cy) z / fy, the
points with depth kept) on the same pixels.

The node figure is the median time from sending the frame to receiving the
PointCloudData (queue hops included); the NumPy figure the median of the
array expression alone. Times in milliseconds; "ratio" is vantrel / NumPy
(target: at most 1). --threads N runs the node with useCPUMT(N).

    .venv/bin/python benchmarks/point_cloud_node.py [--repeat N] [--threads N]

For figures, build an optimised module beside the lean test build (see
benchmarks/point_cloud.py).
"""

import argparse
import statistics
import time
from datetime import timedelta

import numpy as np
import vantrel as v

WIDTH, HEIGHT = 1280, 800
FX = FY = 762.7
CX, CY = WIDTH / 2, HEIGHT / 2


def depth_image():
    rng = np.random.default_rng(1)
    depth = rng.integers(300, 5000, size=(HEIGHT, WIDTH), dtype=np.uint16)
    depth[rng.random((HEIGHT, WIDTH)) < 0.1] = 0  # a tenth without depth
    return depth


def numpy_deproject(depth, u, v_):
    z = depth.astype(np.float32)
    valid = depth > 0
    x = (u - CX) * z / FX
    y = (v_ - CY) * z / FY
    return np.stack([x[valid], y[valid], z[valid]], axis=-1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--repeat", type=int, default=30)
    parser.add_argument("--threads", type=int, default=1)
    args = parser.parse_args()
    depth = depth_image()
    frame = v.ImgFrame()
    frame.setCvFrame(depth, v.ImgFrame.Type.RAW16)
    frame.setTransformation(v.ImgTransformation(WIDTH, HEIGHT, [[FX, 0, CX], [0, FY, CY], [0, 0, 1]]))

    pipeline = v.Pipeline(False)
    cloud = pipeline.create(v.node.PointCloud)
    if args.threads > 1:
        cloud.useCPUMT(args.threads)
    send = cloud.inputDepth.createInputQueue()
    out = cloud.outputPointCloud.createOutputQueue(4, True)
    pipeline.start()
    node_times = []
    for i in range(args.repeat + 3):
        frame.setSequenceNum(i)
        start = time.perf_counter()
        send.send(frame)
        result = out.get(timedelta(seconds=10))
        elapsed = time.perf_counter() - start
        assert result is not None, "no point cloud arrived"
        if i >= 3:
            node_times.append(elapsed * 1000)
    pipeline.stop()

    u, v_ = np.meshgrid(np.arange(WIDTH, dtype=np.float32), np.arange(HEIGHT, dtype=np.float32))
    numpy_times = []
    for _ in range(args.repeat):
        start = time.perf_counter()
        expected = numpy_deproject(depth, u, v_)
        numpy_times.append((time.perf_counter() - start) * 1000)
    np.testing.assert_allclose(result.getPoints(), expected, rtol=1e-4, atol=1e-2)

    node_ms, numpy_ms = statistics.median(node_times), statistics.median(numpy_times)
    print(
        f"PointCloud node ({args.threads} thread(s)) {node_ms:.2f} ms, NumPy {numpy_ms:.2f} ms, ratio {node_ms / numpy_ms:.2f}"
    )


if __name__ == "__main__":
    main()
