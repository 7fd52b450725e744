"""Stereo depth to a point cloud.

Two mono cameras (CAM_B, CAM_C) feed StereoDepth; its depth goes to a PointCloud
node. The program saves one depth frame, colourised, as a PNG and the point
cloud of the same moment as an ASCII PLY file, and prints the depth at the
image centre: the median of the valid pixels of a window there, with the share
of holes (pixels without a depth), since any one pixel may be a hole. Without
cameras, run it on an emulated device, whose mono cameras see a textured panel
1 m away in front of a wall 2 m away:

    VANTREL_EMULATED_DEVICES=1 .venv/bin/python examples/stereo_point_cloud.py [--png depth.png] [--ply cloud.ply]
"""

import argparse
import struct
import zlib
from datetime import timedelta

import numpy as np
import numpy.typing
import vantrel
from vantrel import node

WAIT = timedelta(seconds=30)


def save_png(path: str, bgr: numpy.typing.NDArray[np.uint8]) -> None:
    """Writes an 8-bit BGR image as an RGB PNG (standard library only; the same as camera_demo.py's, so that
    each example runs on its own)."""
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


def save_ply(path: str, points: numpy.typing.NDArray[np.float32]) -> int:
    """Writes the points with a depth (z > 0), in millimetres, as an ASCII PLY file; returns how many."""
    kept = points[points[:, 2] > 0]
    with open(path, "w") as f:
        f.write(
            f"ply\nformat ascii 1.0\nelement vertex {len(kept)}\nproperty float x\nproperty float y\nproperty float z\nend_header\n"
        )
        np.savetxt(f, kept, fmt="%.1f")
    return len(kept)


def centre_depth(image: numpy.typing.NDArray[np.uint16]) -> str:
    """The median depth of the valid (non-zero) pixels of the central tenth of
    each side, and the share of holes there."""
    h, w = image.shape
    window = image[h // 2 - h // 20 : h // 2 + h // 20, w // 2 - w // 20 : w // 2 + w // 20]
    valid = window[window > 0]
    holes = 100.0 * (window.size - valid.size) / window.size
    figure = f"{np.median(valid):.0f} mm" if valid.size else "no depth"
    return f"{figure} at the centre (median of {window.shape[1]}x{window.shape[0]} pixels, {holes:.0f}% holes)"


def main() -> None:
    parser = argparse.ArgumentParser(description="Stereo depth to a point cloud")
    parser.add_argument("--png", default="depth.png", help="where to save the colourised depth")
    parser.add_argument("--ply", default="cloud.ply", help="where to save the point cloud")
    args = parser.parse_args()

    with vantrel.Pipeline() as pipeline:  # the first device found (an emulated one with VANTREL_EMULATED_DEVICES=1)
        left = pipeline.create(node.Camera).build(vantrel.CameraBoardSocket.CAM_B).requestOutput((640, 400), fps=15)
        right = pipeline.create(node.Camera).build(vantrel.CameraBoardSocket.CAM_C).requestOutput((640, 400), fps=15)
        stereo = pipeline.create(node.StereoDepth)
        stereo.build(left, right)
        cloud = pipeline.create(node.PointCloud)
        stereo.depth.link(cloud.inputDepth)
        depths = stereo.depth.createOutputQueue(4, False)
        clouds = cloud.outputPointCloud.createOutputQueue(4, False)
        pipeline.start()
        depth = depths.get(WAIT)
        points = clouds.get(WAIT)
        if depth is None or points is None:
            raise SystemExit("no depth arrived in time")
        # A queue hands out messages of any type: make sure of the ones these outputs send.
        assert isinstance(depth, vantrel.ImgFrame) and isinstance(points, vantrel.PointCloudData)

    image = depth.getFrame()
    if image is None:
        raise SystemExit("the depth frame is empty")
    save_png(args.png, vantrel.utility.colorizeDepthFrame(image, 300.0, 4000.0))
    count = save_ply(args.ply, points.getPoints())
    print(f"depth {image.shape[1]}x{image.shape[0]}, {centre_depth(image)}; saved {args.png}")
    print(f"point cloud of {count} points; saved {args.ply}")


if __name__ == "__main__":
    main()
