"""A host-only image pipeline: a Python ThreadedHostNode renders a moving
test pattern into ImgFrames, a Python HostNode processes each frame with
NumPy (finds the bright spot and marks it on a grey copy), and the main thread
reads the results from an output queue. Prints what was found and the rate.
It needs no device, real or emulated:

    .venv/bin/python examples/host_pipeline_demo.py [--frames N] [--width W] [--height H]
"""

import argparse
import math
import time

import numpy as np
import vantrel


class PatternSource(vantrel.node.ThreadedHostNode):
    """Renders `count` BGR frames: a colour gradient with a bright disc that
    circles the centre, one ImgFrame each, numbered by sequence."""

    def __init__(self, count: int, width: int, height: int) -> None:
        super().__init__()
        self.count, self.width, self.height = count, width, height
        self.output = self.createOutput(
            possibleDatatypes=[vantrel.Node.DatatypeHierarchy(vantrel.DatatypeEnum.ImgFrame, True)]
        )
        ys, xs = np.mgrid[0:height, 0:width]
        self.xs, self.ys = xs, ys
        self.background = (
            np.dstack([(xs * 255 // max(width - 1, 1)), (ys * 255 // max(height - 1, 1)), np.full_like(xs, 64)]).astype(
                np.uint8
            )
            // 2
        )

    def spot(self, index: int) -> tuple[float, float]:
        angle = index / 15.0
        return (self.width / 2 + math.cos(angle) * self.width / 3, self.height / 2 + math.sin(angle) * self.height / 3)

    def run(self) -> None:
        radius2 = (min(self.width, self.height) / 12) ** 2
        for index in range(self.count):
            if not self.isRunning():
                break
            cx, cy = self.spot(index)
            image = self.background.copy()
            image[(self.xs - cx) ** 2 + (self.ys - cy) ** 2 <= radius2] = 255
            frame = vantrel.ImgFrame()
            frame.setSequenceNum(index)
            frame.setCvFrame(image, vantrel.ImgFrame.Type.BGR888i)
            self.output.send(frame)


class SpotFinder(vantrel.node.HostNode):
    """Finds the brightest region of each frame with NumPy and sends back a
    grey frame with the spot's centre marked, its position in the data name."""

    def process(self, frame: vantrel.ImgFrame) -> vantrel.ImgFrame | None:
        image = frame.getCvFrame()  # BGR, born in NumPy without a second copy
        if image is None:  # a frame of zero width or height: no result
            return None
        grey = image.mean(axis=2).astype(np.uint8)
        ys, xs = np.nonzero(grey == 255)
        result = vantrel.ImgFrame()
        result.setSequenceNum(frame.getSequenceNum())
        if len(xs):
            cx, cy = int(xs.mean()), int(ys.mean())
            grey[max(cy - 1, 0) : cy + 2, :] = 0
            grey[:, max(cx - 1, 0) : cx + 2] = 0
            result.setInstanceNum(cx * 10000 + cy)
        result.setCvFrame(grey, vantrel.ImgFrame.Type.GRAY8)
        return result


def main() -> None:
    parser = argparse.ArgumentParser(description="Host-only image pipeline demo")
    parser.add_argument("--frames", type=int, default=300, help="number of frames to render")
    parser.add_argument("--width", type=int, default=640)
    parser.add_argument("--height", type=int, default=480)
    args = parser.parse_args()

    print(
        f"vantrel {vantrel.__version__}: host-only image pipeline, {args.frames} frames of {args.width}x{args.height}"
    )
    with vantrel.Pipeline(createImplicitDevice=False) as pipeline:
        source = pipeline.create(PatternSource, args.frames, args.width, args.height)
        finder = pipeline.create(SpotFinder)
        finder.link_args(source.output)
        finder.inputs["frame"].setBlocking(True)  # nothing is dropped
        results = finder.out.createOutputQueue(maxSize=8, blocking=True)

        print("nodes:", ", ".join(f"{node.getName()}#{node.id}" for node in pipeline.getAllNodes()))
        pipeline.start()
        start = time.perf_counter()
        for received in range(1, args.frames + 1):
            last = results.get()
            # A queue hands out messages of any type: make sure of the one this output sends.
            assert isinstance(last, vantrel.ImgFrame)
            if received % (args.frames // 5 or 1) == 0:
                position = last.getInstanceNum()
                print(
                    f"  frame {last.getSequenceNum():5d}: {last.getWidth()}x{last.getHeight()} "
                    f"{last.getType().name}, spot at ({position // 10000}, {position % 10000})"
                )
        elapsed = time.perf_counter() - start
    # Leaving the with block stopped the pipeline and waited for its threads.
    print(f"processed {args.frames} frames in {elapsed:.2f} s: {args.frames / elapsed:.1f} frames/s")
    print(f"pipeline running: {pipeline.isRunning()}")


if __name__ == "__main__":
    main()
