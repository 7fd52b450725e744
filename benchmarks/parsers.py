"""Throughput of the parser nodes on the host against the same decoding in NumPy.

Classification: 1000 raw scores (float32, not softmaxed) through a host-only
pipeline's ClassificationParser (softmax, names, scores sorted in descending
order), against NumPy doing the same per message (softmax, a stable
descending argsort, the names in that order). YOLO: a 1x84x8400 float32 head
(4 box values and 80 class scores per anchor, no objectness) through the
DetectionParser node, against the vectorised decoding a Python user writes
(argmax and max over the class axis, the confidence threshold, boxes to
corners) followed by OpenCV's batched non-maximum suppression
(cv2.dnn.NMSBoxesBatched, IoU 0.5), both on one thread.

The pipeline figure sends many messages back to back and receives every
result (queue hops overlapped with the node's work); the NumPy figure times
the decoding of one tensor already in memory. Both sides run in turns over
--rounds rounds after a warm-up round; "ratio" is the message rate vantrel /
NumPy per round, min/median/max (targets: at least 2 for classification, 1.5
for YOLO). Without OpenCV's Python package (the free-threaded interpreter has
none) the YOLO figure gives the node's times alone.

    .venv/bin/python benchmarks/parsers.py [--messages N] [--rounds R]

For figures, build an optimised module beside the lean test build (see
benchmarks/frames.py).
"""

import argparse
import statistics
from datetime import timedelta

import numpy as np

try:
    import cv2
except ImportError:  # no wheel for the free-threaded interpreter: the YOLO figure runs without its reference
    cv2 = None

import vantrel as v
from timing import alternate, medians, spread, through, timed

CLASSES = 1000
ANCHORS, YOLO_CLASSES = 8400, 80
THRESHOLD, IOU = 0.5, 0.5


def classification_reference(scores, names):
    flat = scores.reshape(-1)
    exp = np.exp(flat - flat.max())
    probabilities = exp / exp.sum()
    order = np.argsort(-probabilities, kind="stable")
    return [names[i] for i in order], probabilities[order]


def yolo_reference(tensor):
    rows = tensor[0]  # (4 + classes, anchors)
    scores = rows[4:]
    labels = scores.argmax(axis=0)
    confidence = scores.max(axis=0)
    keep = np.flatnonzero(confidence > THRESHOLD)
    boxes = rows[:4, keep].T
    xywh = np.column_stack([boxes[:, 0] - boxes[:, 2] / 2, boxes[:, 1] - boxes[:, 3] / 2, boxes[:, 2], boxes[:, 3]])
    kept = np.asarray(cv2.dnn.NMSBoxesBatched(xywh, confidence[keep], labels[keep], THRESHOLD, IOU), dtype=int).reshape(
        -1
    )
    corners = np.column_stack([xywh[kept, :2], xywh[kept, :2] + xywh[kept, 2:]])
    return corners, confidence[keep][kept], labels[keep][kept]


def yolo_tensor(rng):
    tensor = np.zeros((1, 4 + YOLO_CLASSES, ANCHORS), np.float32)
    tensor[0, 0:2] = rng.uniform(20, 620, (2, ANCHORS))
    tensor[0, 2:4] = rng.uniform(10, 80, (2, ANCHORS))
    tensor[0, 4:] = rng.uniform(0, 0.3, (YOLO_CLASSES, ANCHORS))
    hot = rng.choice(ANCHORS, 100, replace=False)  # a hundred confident anchors
    tensor[0, 4 + rng.integers(0, YOLO_CLASSES, 100), hot] = rng.uniform(0.6, 0.95, 100)
    return tensor


def started(make, count):
    """A running host pipeline with the node `make` creates, its input queue and an output queue for `count` results."""
    pipeline = v.Pipeline(False)
    node = make(pipeline)
    inputs = node.input.createInputQueue(maxSize=8, blocking=True)
    out = node.out.createOutputQueue(maxSize=count + 8, blocking=True)
    pipeline.start()
    return pipeline, inputs, out


def in_turns(make, message, reference, count, rounds):
    """The node (a running pipeline, `count` messages back to back) and `reference` (`count` calls) in turns over
    `rounds` rounds after a warm-up round: the pairs of seconds per message, and the node's first result."""
    pipeline, inputs, out = started(make, count)
    inputs.send(message)
    first = out.get(timedelta(seconds=10))

    def ours():
        return through(lambda: inputs.send(message), lambda: out.get(timedelta(seconds=10)), count)

    pairs = alternate(ours, timed(reference, count), rounds)
    pipeline.stop()
    return pairs, first


def report(name, pairs, reference="NumPy"):
    mine, theirs = medians(pairs)
    print(
        f"  {name}: vantrel {mine * 1e3:.3f} ms/msg, {reference} {theirs * 1e3:.3f} ms/msg, "
        f"ratio vantrel / {reference} (rate) {spread([b / a for a, b in pairs])}"
    )


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--messages", type=int, default=2000)
    parser.add_argument("--rounds", type=int, default=10)
    args = parser.parse_args()
    rng = np.random.default_rng(7)
    print(f"vantrel {v.__version__}, NumPy {np.__version__}")

    names = [f"class {i}" for i in range(CLASSES)]
    scores = rng.normal(0, 3, (1, CLASSES)).astype(np.float32)
    message = v.NNData()
    message.addTensor("logits", scores, dataType=v.TensorInfo.DataType.FP32)

    def classification(pipeline):
        node = pipeline.create(v.beta.node.ClassificationParser)
        node.setClasses(names)
        node.setSoftmax(False)
        return node

    pairs, result = in_turns(
        classification, message, lambda: classification_reference(scores, names), args.messages, args.rounds
    )
    expected_names, expected_scores = classification_reference(scores, names)
    assert result.classes == expected_names and np.allclose(result.scores, expected_scores, atol=1e-6)
    report(f"ClassificationParser, {CLASSES} classes", pairs)

    tensor = yolo_tensor(rng)
    message = v.NNData()
    message.addTensor("output0", tensor, dataType=v.TensorInfo.DataType.FP32)

    def detection(pipeline):
        node = pipeline.create(v.node.DetectionParser)
        node.setNNFamily(v.DetectionNetworkType.YOLO)
        node.setNumClasses(YOLO_CLASSES)
        node.setConfidenceThreshold(THRESHOLD)
        node.setIouThreshold(IOU)
        return node

    count = max(args.messages // 10, 20)
    pipeline, inputs, out = started(detection, count)
    inputs.send(message)
    result = out.get(timedelta(seconds=10))

    def ours():
        return through(lambda: inputs.send(message), lambda: out.get(timedelta(seconds=10)), count)

    if cv2 is None:
        times = [ours() for _ in range(args.rounds + 1)][1:]
        pipeline.stop()
        print(
            f"  DetectionParser, YOLO 1x{4 + YOLO_CLASSES}x{ANCHORS}: vantrel {statistics.median(times) * 1e3:.2f} ms/msg "
            f"(min {min(times) * 1e3:.2f}, max {max(times) * 1e3:.2f}); no cv2, so no reference"
        )
        return
    cv2.setNumThreads(1)  # the node decodes on its one thread
    corners, _, _ = yolo_reference(tensor)
    assert abs(len(result.detections) - len(corners)) <= 2, (len(result.detections), len(corners))
    pairs = alternate(ours, timed(lambda: yolo_reference(tensor), count), args.rounds)
    pipeline.stop()
    ratios = [theirs / mine for mine, theirs in pairs]
    mine, theirs = medians(pairs)
    print(
        f"  DetectionParser, YOLO 1x{4 + YOLO_CLASSES}x{ANCHORS}: vantrel {mine * 1e3:.2f} ms/msg, NumPy + NMSBoxesBatched "
        f"{theirs * 1e3:.2f} ms/msg, ratio {spread(ratios)}"
    )


if __name__ == "__main__":
    main()
