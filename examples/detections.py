"""A neural network and its detections: a DetectionNetwork runs a model
archive on a camera's frames, its parser turns each result into ImgDetections,
and the program prints each detection's label, confidence and box (as
fractions of the frame's width and height).

The model is an NN archive (a .tar, .tar.gz or .tar.xz holding config.json,
whose head names the parser and the classes, and the model itself) given by
its path; `vantrel.NNArchive(path)` opens it, where a plain string given to
`build` would be read as a model-zoo name. Without a camera, run it on an
emulated device:

    VANTREL_EMULATED_DEVICES=1 .venv/bin/python examples/detections.py --model MODEL.tar [--frames N]
"""

import argparse
from datetime import timedelta

import vantrel
from vantrel import node

WAIT = timedelta(seconds=10)


def describe(detection: vantrel.ImgDetection) -> str:
    box = f"({detection.xmin:.2f}, {detection.ymin:.2f})-({detection.xmax:.2f}, {detection.ymax:.2f})"
    return f"{detection.labelName or detection.label} {detection.confidence:.2f} at {box}"


def main() -> None:
    parser = argparse.ArgumentParser(description="Detections of a neural network on camera frames")
    parser.add_argument("--model", required=True, help="path of an NN archive (.tar, .tar.gz, .tar.xz)")
    parser.add_argument("--frames", type=int, default=5, help="number of results to print")
    args = parser.parse_args()

    archive = vantrel.NNArchive(args.model)
    with vantrel.Pipeline() as pipeline:  # the first device found (an emulated one with VANTREL_EMULATED_DEVICES=1)
        camera = pipeline.create(node.Camera).build(vantrel.CameraBoardSocket.CAM_A)
        # The camera is asked for frames of the model's input size and type.
        network = pipeline.create(node.DetectionNetwork).build(camera, archive)
        print(f"classes {network.getClasses()}, confidence threshold {network.getConfidenceThreshold():.2f}")
        results = network.out.createOutputQueue(4, False)
        pipeline.start()
        for _ in range(args.frames):
            message = results.get(WAIT)
            if message is None:
                raise SystemExit(f"no detections within {WAIT.total_seconds():g} s")
            # A queue hands out messages of any type: make sure of the one this output sends.
            assert isinstance(message, vantrel.ImgDetections)
            found = ", ".join(describe(detection) for detection in message.detections) or "nothing"
            print(f"frame {message.getSequenceNum()}: {found}")


if __name__ == "__main__":
    main()
