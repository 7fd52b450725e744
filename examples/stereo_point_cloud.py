"""Stereo depth to a point cloud.

Two mono cameras (CAM_B, CAM_C) feed StereoDepth; its depth goes to a PointCloud
node. The program saves one depth frame, colourised, as a PNG and the point
cloud of the same moment as an ASCII PLY file, and prints the depth at the
image centre.

    python examples/stereo_point_cloud.py [--png depth.png] [--ply cloud.ply]
"""

import argparse
from datetime import timedelta

import numpy as np
import vantrel
from camera_demo import save_png
from vantrel import node

WAIT = timedelta(seconds=30)


def save_ply(path, points):
    """Writes the points with a depth (z > 0), in millimetres, as an ASCII PLY file; returns how many."""
    kept = points[points[:, 2] > 0]
    with open(path, "w") as f:
        f.write(
            f"ply\nformat ascii 1.0\nelement vertex {len(kept)}\nproperty float x\nproperty float y\nproperty float z\nend_header\n"
        )
        np.savetxt(f, kept, fmt="%.1f")
    return len(kept)


def main():
    parser = argparse.ArgumentParser(description="Stereo depth to a point cloud")
    parser.add_argument("--png", default="depth.png", help="where to save the colourised depth")
    parser.add_argument("--ply", default="cloud.ply", help="where to save the point cloud")
    args = parser.parse_args()

    with vantrel.Pipeline() as pipeline:  # the first device found (an emulated one by default)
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

    image = depth.getFrame()
    save_png(args.png, vantrel.utility.colorizeDepthFrame(image, 300.0, 4000.0))
    count = save_ply(args.ply, points.getPoints())
    centre = image[image.shape[0] // 2, image.shape[1] // 2]
    print(f"depth {image.shape[1]}x{image.shape[0]}, {centre} mm at the centre; saved {args.png}")
    print(f"point cloud of {count} points; saved {args.ply}")


if __name__ == "__main__":
    main()
