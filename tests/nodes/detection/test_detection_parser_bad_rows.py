"""DetectionParser on model outputs with unusable rows: a bad box or label costs its own row, never the pipeline,
and a label is kept exactly or dropped. Through the node, from a host input queue, on the host and on an
emulated device."""

import math

import numpy as np
import pytest
import vantrel as v
from support import take
from vantrel import node

pytestmark = pytest.mark.timeout(60)

NAN = math.nan
GOOD = (0.1, 0.1, 0.4, 0.5)  # corners, normalized


def ssd_data(rows):
    """Mobilenet-SSD rows: (image, label, confidence, xmin, ymin, xmax, ymax)."""
    data = v.NNData()
    data.addTensor("out", np.array(rows, dtype=np.float32).reshape(1, 1, len(rows), 7), v.TensorInfo.DataType.FP32)
    return data


def yolo_data(boxes):
    """YOLO rows with objectness and two classes over a 100 x 100 input; each box given by its corners."""
    rows = []
    for x0, y0, x1, y1 in boxes:
        rows.append([50 * (x0 + x1), 50 * (y0 + y1), 100 * (x1 - x0), 100 * (y1 - y0), 0.9, 0.1, 0.95])
    data = v.NNData()
    data.addTensor("out", np.array(rows, dtype=np.float32).reshape(1, len(rows), 7), v.TensorInfo.DataType.FP32)
    return data


def start_parser(pipeline, family):
    parser = pipeline.create(node.DetectionParser)
    parser.setNNFamily(family)
    parser.setConfidenceThreshold(0.5)
    parser.setIouThreshold(0.5)
    if family == v.DetectionNetworkType.YOLO:
        parser.setNumClasses(2)
        parser.setInputImageSize(100, 100)
    inputs = parser.input.createInputQueue()
    out = parser.out.createOutputQueue()
    pipeline.start()
    return inputs, out


def boxes(detections):
    """The corners of each detection, sorted."""
    return sorted((d.xmin, d.ymin, d.xmax, d.ymax) for d in detections)


def assert_boxes(detections, expected):
    got = boxes(detections)
    assert len(got) == len(expected) and np.allclose(got, sorted(expected), atol=1e-5), got


BAD_BOXES = {
    "inverted": ((0.6, 0.6, 0.5, 0.8), None),
    "inverted-vertically": ((0.6, 0.8, 0.8, 0.6), None),
    "zero-area": ((0.6, 0.6, 0.6, 0.9), None),
    "nan": ((NAN, 0.6, 0.8, 0.9), None),
    "infinite": ((0.6, 0.6, math.inf, 0.9), None),
    "outside-the-image": ((1.2, 1.2, 1.5, 1.6), None),
    "left-of-the-image": ((-0.5, 0.6, -0.1, 0.9), None),
    "partly-outside": ((-0.2, 0.6, 0.3, 1.25), (0.0, 0.6, 0.3, 1.0)),  # clipped to the image
}


@pytest.mark.parametrize("family", [v.DetectionNetworkType.MOBILENET, v.DetectionNetworkType.YOLO], ids=["ssd", "yolo"])
@pytest.mark.parametrize("box, kept", list(BAD_BOXES.values()), ids=list(BAD_BOXES))
def test_a_bad_box_is_dropped_or_clipped_and_the_node_goes_on(host_or_device_pipeline, family, box, kept):
    inputs, out = start_parser(host_or_device_pipeline, family)
    if family == v.DetectionNetworkType.MOBILENET:
        make = lambda boxes: ssd_data([[0, 1, 0.9, *b] for b in boxes])  # noqa: E731
    else:
        make = yolo_data
    inputs.send(make([box, GOOD]))
    result = take(out)
    assert_boxes(result.detections, [GOOD] if kept is None else [GOOD, kept])
    # The node is still running: the next message is decoded too.
    inputs.send(make([GOOD]))
    assert_boxes(take(out).detections, [GOOD])
    assert host_or_device_pipeline.isRunning()


LABELS = {
    "two-to-the-31": (2.0**31, 2**31),
    "largest-float-below-two-to-the-32": (4294967040.0, 4294967040),
    "one": (1.0, 1),
    "zero": (0.0, 0),
    "negative": (-5.0, None),
    "two-to-the-32": (2.0**32, None),
    "fraction": (2.5, None),
    "nan": (NAN, None),
}


@pytest.mark.parametrize("label, kept", list(LABELS.values()), ids=list(LABELS))
def test_labels_are_kept_exactly_or_dropped(host_or_device_pipeline, label, kept):
    inputs, out = start_parser(host_or_device_pipeline, v.DetectionNetworkType.MOBILENET)
    # Disjoint boxes, so suppression keeps both whatever their labels.
    inputs.send(ssd_data([[0, label, 0.9, *GOOD], [0, 3, 0.8, 0.6, 0.6, 0.9, 0.9]]))
    labels = [d.label for d in take(out).detections]
    assert labels == ([3] if kept is None else [kept, 3])
