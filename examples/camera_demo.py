"""A first camera program: open a device, request a camera output, process the
frames in a Python host node, read the results from a queue, show progress
and the frame rate, and save an annotated frame as a PNG.

Without camera hardware, run it on an emulated device, whose camera sends a
moving test pattern: scripts/demo.sh sets up, builds and runs it with emulated
devices turned on; once built, VANTREL_EMULATED_DEVICES=1 does the same:

    scripts/demo.sh [--frames N] [--width W] [--height H] [--fps F] [--png PATH]
    VANTREL_EMULATED_DEVICES=1 .venv/bin/python examples/camera_demo.py [--frames N] [--png PATH]
"""

import argparse
import struct
import time
import zlib

import numpy as np
import numpy.typing
import vantrel


class SquareFinder(vantrel.node.HostNode):
    """Finds the grey square that moves across the test pattern and sends back
    the frame with a red box around it; the box is in the frame's category
    (x * 10000 + y), or 0 when no square is in view."""

    def process(self, frame: vantrel.ImgFrame) -> vantrel.ImgFrame | None:
        source = frame.getCvFrame()  # BGR, born in NumPy without a second copy
        if source is None:  # a frame of zero width or height: no result
            return None
        image = source.copy()
        ys, xs = np.nonzero((image == 128).all(axis=2))
        result = vantrel.ImgFrame()
        result.setSequenceNum(frame.getSequenceNum())
        result.setTimestamp(frame.getTimestamp())
        if len(xs):
            x0, x1, y0, y1 = xs.min(), xs.max(), ys.min(), ys.max()
            for ya, yb, xa, xb in (
                (y0, y0 + 2, x0, x1),
                (y1 - 2, y1, x0, x1),
                (y0, y1, x0, x0 + 2),
                (y0, y1, x1 - 2, x1),
            ):
                image[max(ya, 0) : yb + 1, max(xa, 0) : xb + 1] = (0, 0, 255)
            result.setCategory(int((x0 + x1) // 2) * 10000 + int((y0 + y1) // 2))
        result.setCvFrame(image, vantrel.ImgFrame.Type.BGR888i)
        return result


def save_png(path: str, bgr: numpy.typing.NDArray[numpy.uint8]) -> None:
    """Writes an 8-bit BGR image as an RGB PNG (standard library only)."""
    height, width = bgr.shape[:2]
    rows = np.ascontiguousarray(bgr[:, :, ::-1])
    raw = b"".join(b"\x00" + rows[y].tobytes() for y in range(height))

    def chunk(kind: bytes, data: bytes) -> bytes:
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(
            b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b"")
        )


def main() -> None:
    parser = argparse.ArgumentParser(description="Camera pipeline demo")
    parser.add_argument("--frames", type=int, default=150, help="number of frames to process")
    parser.add_argument("--width", type=int, default=640)
    parser.add_argument("--height", type=int, default=400)
    parser.add_argument("--fps", type=float, default=30.0)
    parser.add_argument("--png", default="camera_demo.png", help="where to save the last annotated frame")
    args = parser.parse_args()

    with vantrel.Pipeline() as pipeline:  # opens the first device found
        device = pipeline.getDefaultDevice()
        assert device is not None  # Pipeline() opened one or raised
        print(f"vantrel {vantrel.__version__}: device {device.getDeviceName()}, cameras {device.getConnectedCameras()}")
        camera = pipeline.create(vantrel.node.Camera).build(vantrel.CameraBoardSocket.CAM_A)
        frames = camera.requestOutput((args.width, args.height), vantrel.ImgFrame.Type.BGR888i, fps=args.fps)
        finder = pipeline.create(SquareFinder)
        finder.link_args(frames)
        results = finder.out.createOutputQueue(maxSize=8, blocking=True)

        pipeline.start()
        start = time.perf_counter()
        last: vantrel.ImgFrame | None = None
        for received in range(1, args.frames + 1):
            message = results.get()
            # A queue hands out messages of any type: make sure of the one this output sends.
            assert isinstance(message, vantrel.ImgFrame)
            last = message
            if received % (args.frames // 5 or 1) == 0:
                rate = received / (time.perf_counter() - start)
                where = last.getCategory()
                square = f"square at ({where // 10000}, {where % 10000})" if where else "no square in view"
                print(
                    f"  frame {last.getSequenceNum():5d}: {last.getWidth()}x{last.getHeight()}, {square}, {rate:.1f} frames/s"
                )
        elapsed = time.perf_counter() - start
    image = last.getCvFrame() if last is not None else None
    if image is None:
        raise SystemExit("no annotated frame to save")
    save_png(args.png, image)
    print(f"processed {args.frames} frames in {elapsed:.2f} s: {args.frames / elapsed:.1f} frames/s")
    print(f"saved the last annotated frame to {args.png}")


if __name__ == "__main__":
    main()
