"""Cost of ImageManip on the host: a 1920x1080 NV12 frame resized to 640x640
(letterboxed) and converted to planar BGR, through a host pipeline, against
the same operations with OpenCV's Python package (NV12 to BGR, resize into
the letterbox, interleaved to planar) on the same bytes, when cv2 is installed.

The pipeline figure is the median time from sending a frame to receiving the
result (queue hops included); the direct figure times the node's own work
alone through the same pipeline fed many frames back to back. Each is run in
turns with the OpenCV reference over --rounds rounds of --repeat frames after a
warm-up round. Times in milliseconds (medians); "ratio" is the time ratio
vantrel / OpenCV, min/median/max over the rounds (target: at most 1.5).

    .venv/bin/python benchmarks/image_manip.py [--repeat N] [--rounds R]

For figures, build an optimised module beside the lean test build (see
benchmarks/frames.py).
"""

import argparse
import functools
import statistics
import time
from datetime import timedelta

import numpy as np
import vantrel as v
from timing import alternate, medians, spread, through, timed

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
    parser.add_argument("--repeat", type=int, default=30)
    parser.add_argument("--rounds", type=int, default=10)
    args = parser.parse_args()
    frame = nv12_frame()
    pipeline = v.Pipeline(False)
    manip = pipeline.create(v.node.ImageManip)
    manip.initialConfig.setOutputSize(OUT, OUT, v.ImageManipConfig.ResizeMode.LETTERBOX).setFrameType(
        v.ImgFrame.Type.BGR888p
    )
    images = manip.inputImage.createInputQueue(maxSize=4, blocking=True)
    out = manip.out.createOutputQueue(maxSize=args.repeat + 4, blocking=True)
    pipeline.start()
    images.send(frame)
    result = out.get(timedelta(seconds=10))
    assert result.getType() == v.ImgFrame.Type.BGR888p and result.getWidth() == OUT
    print(f"vantrel {v.__version__}" + (f", OpenCV {cv2.__version__}" if cv2 else ", no cv2"))

    def sent_and_received():
        times = []
        for _ in range(args.repeat):
            start = time.perf_counter()
            images.send(frame)
            out.get(timedelta(seconds=10))
            times.append(time.perf_counter() - start)
        return statistics.median(times)

    # Back to back: the node's throughput, queue hops overlapped with its work.
    back_to_back = functools.partial(
        through, lambda: images.send(frame), lambda: out.get(timedelta(seconds=10)), args.repeat
    )
    if cv2 is None:
        print(
            f"  ImageManip NV12 1920x1080 -> BGR888p 640x640: {sent_and_received() * 1e3:.2f} ms per frame sent and received, "
            f"{back_to_back() * 1e3:.2f} ms back to back"
        )
        print("  (cv2 is not installed: no OpenCV reference)")
        pipeline.stop()
        return
    nv12 = frame.getFrame()
    expected = reference(nv12)
    difference = np.abs(result.getFrame().astype(int) - expected.astype(int)).mean()
    assert difference < 2.0, f"ImageManip and OpenCV disagree by {difference:.2f} on average"
    opencv = timed(lambda: reference(nv12), args.repeat)
    latency = alternate(sent_and_received, opencv, args.rounds)
    stream = alternate(back_to_back, opencv, args.rounds)
    pipeline.stop()
    print(
        f"  ImageManip NV12 1920x1080 -> BGR888p 640x640 against OpenCV (cvtColor, resize, transpose), {args.rounds} rounds in turns:"
    )
    for label, pairs in (("sent and received", latency), ("back to back", stream)):
        ours, theirs = medians(pairs)
        print(
            f"  {label:<18} {ours * 1e3:6.2f} ms, OpenCV {theirs * 1e3:6.2f} ms, time ratio {spread([a / b for a, b in pairs])}"
        )


if __name__ == "__main__":
    main()
