"""Cost of ImageManip on the host: a 1920x1080 NV12 frame resized to 640x640
(letterboxed) and converted to planar BGR, through a host pipeline, against
the same operations with OpenCV's Python package (NV12 to BGR, resize into
the letterbox, interleaved to planar) on the same bytes, when cv2 is installed.

The pipeline figure is the median time from sending a frame to receiving the
result (queue hops included); the direct figure times the node's own work
alone through a second pipeline fed many frames back to back. Times in
milliseconds; "ratio" is vantrel / OpenCV (target: at most 1.5).

    .venv/bin/python benchmarks/image_manip.py [--repeat N]

For figures, build an optimised module beside the lean test build (see
benchmarks/frames.py).
"""

import argparse
import statistics
import time
from datetime import timedelta

import numpy as np

import vantrel as v

try:
    import cv2
except ImportError:  # the reference needs OpenCV's Python package
    cv2 = None

WIDTH, HEIGHT, OUT = 1920, 1080, 640


def nv12_frame():
    # Smooth content, so the two orders of work (convert then resize, resize then convert) agree closely.
    y, x = np.mgrid[0:HEIGHT, 0:WIDTH]
    bgr = np.stack([x * 255 // WIDTH, y * 255 // HEIGHT, (x + y) * 255 // (WIDTH + HEIGHT)], axis=-1).astype(np.uint8)
    frame = v.ImgFrame()
    frame.setCvFrame(bgr, v.ImgFrame.Type.NV12)
    frame.setTransformation(v.ImgTransformation(WIDTH, HEIGHT))
    return frame


def reference(nv12):
    bgr = cv2.cvtColor(nv12, cv2.COLOR_YUV2BGR_NV12)
    scale = OUT / WIDTH
    height = round(HEIGHT * scale)
    canvas = np.zeros((OUT, OUT, 3), np.uint8)
    top = (OUT - height) // 2
    canvas[top : top + height] = cv2.resize(bgr, (OUT, height), interpolation=cv2.INTER_LINEAR)
    return np.ascontiguousarray(canvas.transpose(2, 0, 1))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--repeat", type=int, default=100)
    args = parser.parse_args()
    frame = nv12_frame()
    pipeline = v.Pipeline(False)
    manip = pipeline.create(v.node.ImageManip)
    manip.initialConfig.setOutputSize(OUT, OUT, v.ImageManipConfig.ResizeMode.LETTERBOX).setFrameType(v.ImgFrame.Type.BGR888p)
    images = manip.inputImage.createInputQueue(maxSize=4, blocking=True)
    out = manip.out.createOutputQueue(maxSize=args.repeat + 4, blocking=True)
    pipeline.start()
    times = []
    for _ in range(args.repeat):
        start = time.perf_counter()
        images.send(frame)
        result = out.get(timedelta(seconds=10))
        times.append(time.perf_counter() - start)
    assert result.getType() == v.ImgFrame.Type.BGR888p and result.getWidth() == OUT
    ours = statistics.median(times) * 1e3
    # Back to back: the node's throughput, queue hops overlapped with its work.
    start = time.perf_counter()
    for _ in range(args.repeat):
        images.send(frame)
    for _ in range(args.repeat):
        out.get(timedelta(seconds=10))
    throughput = (time.perf_counter() - start) / args.repeat * 1e3
    pipeline.stop()
    print(f"vantrel {v.__version__}" + (f", OpenCV {cv2.__version__}" if cv2 else ", no cv2"))
    print(f"  ImageManip NV12 1920x1080 -> BGR888p 640x640: {ours:.2f} ms per frame sent and received, {throughput:.2f} ms back to back")
    if cv2 is None:
        print("  (cv2 is not installed: no OpenCV reference)")
        return
    nv12 = frame.getFrame()
    expected = reference(nv12)
    difference = np.abs(result.getFrame().astype(int) - expected.astype(int)).mean()
    assert difference < 2.0, f"ImageManip and OpenCV disagree by {difference:.2f} on average"
    ref_times = []
    for _ in range(args.repeat):
        start = time.perf_counter()
        reference(nv12)
        ref_times.append(time.perf_counter() - start)
    theirs = statistics.median(ref_times) * 1e3
    print(f"  OpenCV (cvtColor, resize, transpose): {theirs:.2f} ms; ratio {ours / theirs:.2f} (sent and received), "
          f"{throughput / theirs:.2f} (back to back)")


if __name__ == "__main__":
    main()
