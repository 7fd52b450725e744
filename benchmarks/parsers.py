"""Throughput of the parser nodes on the host against the same decoding in NumPy.

Classification: 1000 raw scores (float32, not softmaxed) through a host-only
pipeline's ClassificationParser (softmax, names, scores sorted in descending
order), against NumPy doing the same per message (softmax, a stable
descending argsort, the names in that order). YOLO: a 1x84x8400 float32 head
(4 box values and 80 class scores per anchor, no objectness) through the
DetectionParser node, against NumPy decoding the same tensor (best class per
anchor, the confidence threshold, boxes to corners, non-maximum suppression per
class at IoU 0.5).

Messages per second: the pipeline figure sends many messages back to back and
receives every result (queue hops overlapped with the node's work); the NumPy
figure times the decoding of one tensor already in memory. "ratio" is vantrel
/ NumPy (target: at least 2).

    .venv/bin/python benchmarks/parsers.py [--messages N]

For figures, build an optimised module beside the lean test build (see
benchmarks/frames.py).
"""

import argparse
import time
from datetime import timedelta

import numpy as np

import vantrel as v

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
    rows = tensor[0].T  # (anchors, 4 + classes)
    scores = rows[:, 4:]
    labels = scores.argmax(axis=1)
    confidence = scores[np.arange(len(rows)), labels]
    keep = confidence > THRESHOLD
    boxes, confidence, labels = rows[keep, :4], confidence[keep], labels[keep]
    corners = np.concatenate([boxes[:, :2] - boxes[:, 2:] / 2, boxes[:, :2] + boxes[:, 2:] / 2], axis=1)
    kept = []
    for label in np.unique(labels):
        index = np.flatnonzero(labels == label)
        index = index[np.argsort(-confidence[index], kind="stable")]
        while index.size:
            best, rest = index[0], index[1:]
            kept.append(best)
            top_left = np.maximum(corners[best, :2], corners[rest, :2])
            bottom_right = np.minimum(corners[best, 2:], corners[rest, 2:])
            overlap = np.prod(np.clip(bottom_right - top_left, 0, None), axis=1)
            areas = np.prod(corners[rest, 2:] - corners[rest, :2], axis=1)
            area = np.prod(corners[best, 2:] - corners[best, :2])
            index = rest[overlap / (area + areas - overlap) <= IOU]
    return corners[kept], confidence[kept], labels[kept]


def yolo_tensor(rng):
    tensor = np.zeros((1, 4 + YOLO_CLASSES, ANCHORS), np.float32)
    tensor[0, 0:2] = rng.uniform(20, 620, (2, ANCHORS))
    tensor[0, 2:4] = rng.uniform(10, 80, (2, ANCHORS))
    tensor[0, 4:] = rng.uniform(0, 0.3, (YOLO_CLASSES, ANCHORS))
    hot = rng.choice(ANCHORS, 100, replace=False)  # a hundred confident anchors
    tensor[0, 4 + rng.integers(0, YOLO_CLASSES, 100), hot] = rng.uniform(0.6, 0.95, 100)
    return tensor


def pipeline_rate(make, message, count):
    pipeline = v.Pipeline(False)
    node = make(pipeline)
    inputs = node.input.createInputQueue(maxSize=8, blocking=True)
    out = node.out.createOutputQueue(maxSize=count + 8, blocking=True)
    pipeline.start()
    inputs.send(message)
    first = out.get(timedelta(seconds=10))  # warm up
    start = time.perf_counter()
    for _ in range(count):
        inputs.send(message)
    for _ in range(count):
        out.get(timedelta(seconds=10))
    rate = count / (time.perf_counter() - start)
    pipeline.stop()
    return rate, first


def numpy_rate(fn, count):
    fn()
    start = time.perf_counter()
    for _ in range(count):
        fn()
    return count / (time.perf_counter() - start)


def report(name, ours, theirs):
    print(f"  {name}: vantrel {ours:,.0f} msg/s, NumPy {theirs:,.0f} msg/s, ratio {ours / theirs:.2f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--messages", type=int, default=2000)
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

    ours, result = pipeline_rate(classification, message, args.messages)
    expected_names, expected_scores = classification_reference(scores, names)
    assert result.classes == expected_names and np.allclose(result.scores, expected_scores, atol=1e-6)
    report(f"ClassificationParser, {CLASSES} classes", ours, numpy_rate(lambda: classification_reference(scores, names), args.messages))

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
    ours, result = pipeline_rate(detection, message, count)
    corners, _, _ = yolo_reference(tensor)
    assert abs(len(result.detections) - len(corners)) <= 2, (len(result.detections), len(corners))
    report(f"DetectionParser, YOLO 1x{4 + YOLO_CLASSES}x{ANCHORS}", ours, numpy_rate(lambda: yolo_reference(tensor), count))


if __name__ == "__main__":
    main()
