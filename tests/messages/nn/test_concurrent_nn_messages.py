"""Tensors and detections used from several threads at once: no crash, and
readers see whole old or new state."""

import numpy as np
import pytest
import vantrel as v


def test_add_tensor_against_get_tensor(hammer):
    data = v.NNData()
    values = np.arange(100, dtype=np.float32)
    data.addTensor("a", values)

    def write():
        data.addTensor("a", values)
        data.addTensor("b", values.reshape(10, 10))

    def read():
        assert np.array_equal(data.getTensor("a"), values)
        data.getFirstTensor()
        data.getAllLayers()
        repr(data)

    hammer(write, write, write, read, read, read)
    assert np.array_equal(data.getTensor("b"), values.reshape(10, 10))


def test_nndata_transformation_replaced_while_read(hammer):
    data = v.NNData()

    def write():
        data.setTransformation(v.ImgTransformation(4, 3))
        data.setTransformation(None)

    def read():
        t = data.getTransformation()
        assert t is None or t.getSize() == (4, 3)

    hammer(write, write, read, read)
    assert data.getTransformation() is None  # each writer ends with None


def _detections(n, label):
    return [
        v.ImgDetection(v.RotatedRect(v.Point2f(0.5, 0.5), v.Size2f(0.2, 0.2), 0), f"label{label}", 0.5, label)
        for _ in range(n)
    ]


def test_detections_replaced_while_iterated(hammer):
    message = v.ImgDetections()
    first, second = _detections(20, 1), _detections(5, 2)

    def write():
        message.detections = first
        message.detections = second

    def read():
        labels = {(d.label, d.labelName) for d in message.detections}
        assert labels <= {(1, "label1"), (2, "label2")}
        repr(message)

    hammer(write, write, write, read, read, read)
    assert [d.label for d in message.detections] == [2] * 5


def test_one_detection_view_written_from_several_threads(hammer):
    message = v.ImgDetections()
    message.detections = _detections(1, 1)
    view = message.detections[0]

    def write():
        view.labelName = "x" * 100
        view.labelName = "short"
        view.label = 3

    def read():
        assert message.detections[0].labelName in ("label1", "x" * 100, "short")

    hammer(write, write, read, read)
    assert (message.detections[0].labelName, message.detections[0].label) == ("short", 3)


@pytest.mark.parametrize(
    "read",
    [
        lambda m: m.getCvSegmentationMask(),
        lambda m: m.getCvSegmentationMaskByClass(1),
        lambda m: m.getSegmentationMask(),
        lambda m: m.getMaskData(),
        lambda m: m.transformTo(v.ImgTransformation(8, 8)),
    ],
    ids=["mask", "byClass", "maskFrame", "maskData", "transformTo"],
)
def test_segmentation_mask_and_transformation_replaced_while_read(hammer, read):
    message = v.ImgDetections()
    message.setTransformation(v.ImgTransformation(8, 8))
    message.detections = _detections(3, 1)
    masks = np.zeros((4, 4), np.uint8), np.ones((8, 2), np.uint8)
    message.setCvSegmentationMask(masks[0])

    def write():
        message.setCvSegmentationMask(masks[1])
        message.setTransformation(v.ImgTransformation(8, 8))
        message.setCvSegmentationMask(masks[0])
        message.detections = _detections(2, 1)

    hammer(write, write, lambda: read(message), lambda: read(message))
    assert message.getCvSegmentationMask().shape == (4, 4)
    assert message.getTransformation().getSize() == (8, 8) and len(message.detections) == 2


def test_keypoints_of_one_detection_replaced_while_read(hammer):
    detection = v.ImgDetection()
    few = [v.Keypoint(v.Point3f(0.1, 0.1, 0.0))]
    many = [v.Keypoint(v.Point3f(0.2, 0.2, 0.0)) for _ in range(30)]

    def write():
        detection.setKeypoints(many)
        detection.setKeypoints(few)

    def read():
        assert len(detection.getKeypoints()) in (0, 1, 30)
        detection.getKeypoints2f()
        detection.getEdges()
        repr(detection)

    hammer(write, write, read, read)
    assert len(detection.getKeypoints()) == 1
