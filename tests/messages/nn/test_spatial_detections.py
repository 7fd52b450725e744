import warnings

import numpy as np
import pytest
import vantrel as v


def box(cx, cy, w, h, angle=0.0):
    return v.RotatedRect(v.Point2f(cx, cy), v.Size2f(w, h), angle)


def test_default_detection():
    d = v.SpatialImgDetection()
    assert (d.label, d.labelName, d.confidence) == (0, "", 0.0)
    assert (d.xmin, d.ymin, d.xmax, d.ymax) == (0.0, 0.0, 0.0, 0.0)
    assert d.boundingBox is None
    assert (d.spatialCoordinates.x, d.spatialCoordinates.y, d.spatialCoordinates.z) == (0, 0, 0)
    m = d.boundingBoxMapping
    assert (m.depthThresholds.lowerThreshold, m.depthThresholds.upperThreshold) == (100, 65535)
    assert m.calculationAlgorithm == v.SpatialLocationCalculatorAlgorithm.MEDIAN and m.stepSize == -1
    with pytest.raises(RuntimeError):
        d.getBoundingBox()
    with pytest.raises(RuntimeError):
        d.setEdges([[0, 1]])


@pytest.mark.parametrize(
    "extra, name",
    [
        ({}, ""),
        ({"labelName": "cup"}, "cup"),
        ({"keypoints": v.SpatialKeypointsList()}, ""),
        ({"keypoints": v.SpatialKeypointsList(), "labelName": "cup"}, "cup"),
    ],
)
def test_constructors(extra, name):
    d = v.SpatialImgDetection(
        boundingBox=box(50, 40, 20, 10),
        spatialCoordinates=v.Point3f(1, 2, 3),
        **extra,
        confidence=0.5,
        label=4294967295,
    )
    assert (d.label, d.labelName, d.confidence) == (4294967295, name, 0.5)
    assert d.getOuterBoundingBox() == [40.0, 35.0, 60.0, 45.0]
    assert d.spatialCoordinates.z == 3


@pytest.mark.parametrize("label", [-1, 1.0])
def test_constructor_refuses_bad_labels(label):
    with pytest.raises(TypeError):
        v.SpatialImgDetection(box(1, 1, 1, 1), v.Point3f(), 0.5, label)


def test_views_write_through_and_legacy_fields_stay_apart():
    d = v.SpatialImgDetection(box(50, 40, 20, 10), v.Point3f(1, 2, 3), 0.5, 1)
    d.spatialCoordinates.z = 900
    d.boundingBoxMapping.roi.width = 7
    d.boundingBox.angle = 30
    assert d.spatialCoordinates.z == 900 and d.boundingBoxMapping.roi.width == 7 and d.getAngle() == 30
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        d.xmin = 0.25
    assert d.boundingBox.center.x == 50
    d.boundingBox = None
    assert d.boundingBox is None and d.getOuterBoundingBox()[0] == 0.25


def test_keypoints():
    d = v.SpatialImgDetection()
    d.setKeypoints([])
    assert d.getKeypoints() == []
    d.setKeypoints([v.Point3f(1, 2, 3), v.Point3f(4, 5, 6)])
    d.setEdges([[0, 1]])
    assert [p.z for p in d.getKeypointSpatialCoordinates()] == [3, 6]
    assert d.getEdges() == [[0, 1]]
    assert d.getImgDetection().getEdges() == [[0, 1]]


def message_with(n):
    msg = v.SpatialImgDetections()
    msg.detections = [v.SpatialImgDetection(box(10 * i + 5, 5, 4, 4), v.Point3f(0, 0, 1000), 0.5, i) for i in range(n)]
    return msg


def test_default_message():
    msg = v.SpatialImgDetections()
    assert msg.unit == v.LengthUnit.MILLIMETER and msg.detections == [] and msg.getTransformation() is None
    assert (msg.getSegmentationMaskWidth(), msg.getSegmentationMaskHeight()) == (0, 0)
    assert msg.getDatatype() == v.DatatypeEnum.SpatialImgDetections
    for read in (
        msg.getMaskData,
        msg.getSegmentationMask,
        msg.getCvSegmentationMask,
        lambda: msg.getCvSegmentationMaskByIndex(0),
        lambda: msg.getCvSegmentationMaskByClass(0),
    ):
        assert read() is None


def test_detection_items_stay_valid_after_the_list_is_replaced():
    msg = message_with(2)
    items = msg.detections
    items[0].confidence = 0.9
    assert msg.detections[0].confidence == pytest.approx(0.9)
    items.append(v.SpatialImgDetection())
    assert len(msg.detections) == 2
    msg.detections = [v.SpatialImgDetection()] * 3
    assert items[0].confidence == pytest.approx(0.9)  # the old item, still readable
    assert len(msg.detections) == 3


def test_segmentation_mask_conversions():
    msg = message_with(2)
    mask = np.full((3, 4), 255, np.uint8)
    mask[1, 2] = 1
    msg.setCvSegmentationMask(mask[:, ::1])
    data = msg.getMaskData()
    assert data.shape == (12,) and data.dtype == np.uint8
    data[0] = 0
    assert msg.getMaskData()[0] == 255
    np.testing.assert_array_equal(msg.getCvSegmentationMask(), mask)
    assert msg.getCvSegmentationMaskByIndex(1).sum() == 1
    assert msg.getCvSegmentationMaskByClass(1)[1, 2] == 1
    assert msg.getSegmentationMask().getWidth() == 4
    view = msg.getData()
    msg.setCvSegmentationMask(np.zeros((3, 4), np.uint8))
    assert view[0] == 255  # the earlier view keeps the old mask
    msg.setCvSegmentationMask(np.ascontiguousarray(np.zeros((4, 6), np.uint8))[::2, ::2])  # non-contiguous: copied
    assert msg.getCvSegmentationMask().shape == (2, 3)
    for bad in ([[1, 2]],):
        with pytest.raises(TypeError):
            msg.setCvSegmentationMask(bad)
    for index in (256, -1, 1.0):
        with pytest.raises(TypeError):
            msg.getCvSegmentationMaskByIndex(index)
    assert msg.getCvSegmentationMaskByIndex(255) is not None
    with pytest.raises(ValueError):
        msg.setCvSegmentationMask(np.zeros((2, 2), np.uint16))


def test_transform_to_projects_at_depth_and_leaves_the_source():
    k = [[400.0, 0.0, 320.0], [0.0, 400.0, 240.0], [0.0, 0.0, 1.0]]
    source = v.ImgTransformation(640, 480, k)
    msg = message_with(1)
    msg.setTransformation(source)
    target = v.ImgTransformation(640, 480, k)
    target.addScale(0.5, 0.5)
    moved = msg.transformTo(target)
    assert isinstance(moved, v.SpatialImgDetections)
    assert moved.detections[0].getCenterX() == pytest.approx(2.5, abs=1e-3)
    assert msg.detections[0].getCenterX() == pytest.approx(5)
    d = v.SpatialImgDetection(box(100, 100, 10, 10), v.Point3f(0, 0, 1000), 0.5, 1)
    d.transform(source, target)
    assert d.getWidth() == pytest.approx(5, abs=1e-3)
