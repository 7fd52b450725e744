"""Time-of-flight depth with its filters: the ToF node decodes the sensor
(here with a 5x5 median and phase unwrapping, the mid-range profile), its
host image filters smooth the result, and a confidence filter with the same
mid-range preset drops pixels that returned too little light. (The stricter
low-range preset keeps only bright, near returns: it would drop the 2 m wall
too.) Prints the median distance of the centre and of the left edge of the
view.

Without a camera it runs on an emulated device, whose time-of-flight module
sees a panel 1 m away in front of a wall 2 m away:

    VANTREL_EMULATED_DEVICES=1 .venv/bin/python examples/tof_depth.py [--frames N]
"""

import argparse
from datetime import timedelta

import numpy as np
import numpy.typing
import vantrel
from vantrel import node


def median_mm(region: numpy.typing.NDArray[np.uint16]) -> float | None:
    """The median of the pixels with a depth (non-zero), None where there are none."""
    valid = region[region > 0]
    return float(np.median(valid)) if valid.size else None


def main() -> None:
    parser = argparse.ArgumentParser(description="Time-of-flight depth with its filters")
    parser.add_argument("--frames", type=int, default=5)
    args = parser.parse_args()

    with vantrel.Pipeline() as pipeline:
        tof = pipeline.create(node.ToF).build(
            vantrel.CameraBoardSocket.AUTO, vantrel.ImageFiltersPresetMode.TOF_MID_RANGE, 15
        )
        config = tof.getInitialConfig()
        config.median = vantrel.filters.params.MedianFilter.KERNEL_5x5
        tof.setInitialConfig(config)
        confidence = pipeline.create(node.ToFDepthConfidenceFilter).build(
            tof.depth, tof.amplitude, vantrel.ImageFiltersPresetMode.TOF_MID_RANGE
        )
        depth = confidence.filteredDepth.createOutputQueue(4, False)
        pipeline.start()
        for _ in range(args.frames):
            frame = depth.get(timedelta(seconds=10))
            if frame is None:
                raise SystemExit("no depth frame within 10 s")
            # A queue hands out messages of any type: make sure of the one this output sends.
            assert isinstance(frame, vantrel.ImgFrame)
            image = frame.getFrame()
            if image is None:  # a frame of zero width or height
                continue
            h, w = image.shape
            centre = median_mm(image[h // 3 : 2 * h // 3, w // 3 : 2 * w // 3])
            edge = median_mm(image[h // 3 : 2 * h // 3, : w // 6])
            edge_text = "too dark" if edge is None else f"{edge:.0f} mm"
            print(f"frame {frame.getSequenceNum()}: centre {centre or 0.0:.0f} mm, left edge {edge_text}")


if __name__ == "__main__":
    main()
