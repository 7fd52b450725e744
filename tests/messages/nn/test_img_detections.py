import gc

import numpy as np
import pytest
import vantrel as v


def box(cx, cy, w, h, angle=0.0):
    return v.RotatedRect(v.Point2f(cx, cy), v.Size2f(w, h), angle)


def test_default_detection():
    d = v.ImgDetection()
    assert (d.label, d.labelName, d.confidence) == (0, "", 0.0)
    assert (d.xmin, d.ymin, d.xmax, d.ymax) == (0.0, 0.0, 0.0, 0.0)
    assert d.getKeypoints() == [] and d.getEdges() == [] and list(d.getKeypoints2f()) == []
    with pytest.raises(RuntimeError):
        d.getOuterBoundingBox()


def test_constructors_by_keyword():
    kp = v.KeypointsList()
    kp.setKeypoints([v.Keypoint(v.Point3f(1, 2, 0))])
    made = [
        v.ImgDetection(boundingBox=box(50, 40, 20, 10), confidence=0.5, label=3),
        v.ImgDetection(boundingBox=box(50, 40, 20, 10), labelName="cat", confidence=0.5, label=3),
        v.ImgDetection(boundingBox=box(50, 40, 20, 10), keypoints=kp, confidence=0.5, label=3),
        v.ImgDetection(boundingBox=box(50, 40, 20, 10), keypoints=kp, labelName="cat", confidence=0.5, label=3),
    ]
    for d in made:
        assert (d.label, d.confidence) == (3, 0.5)
        assert d.getOuterBoundingBox() == [40.0, 35.0, 60.0, 45.0]
        assert (d.getCenterX(), d.getCenterY(), d.getWidth(), d.getHeight(), d.getAngle()) == (50, 40, 20, 10, 0)
    assert made[1].labelName == "cat" and len(made[2].getKeypoints()) == 1
    with pytest.raises(TypeError):
        v.ImgDetection(box(1, 1, 1, 1), 0.5, -1)


def test_bounding_box_and_legacy_coordinates():
    d = v.ImgDetection()
    d.setBoundingBox(box(0.5, 0.5, 0.2, 0.4, 90), 200, 100)  # outer rectangle in a 200x100 frame
    np.testing.assert_allclose(d.getOuterBoundingBox(), [0.4, 0.3, 0.6, 0.7], atol=1e-6)
    d.xmin = 0.1  # a legacy coordinate alone; the box is untouched
    assert d.getOuterBoundingBox()[0] == pytest.approx(0.1)
    assert d.getBoundingBox().angle == 90
    d.setOuterBoundingBox(10, 20, 30, 60)
    b = d.getBoundingBox()
    assert (b.center.x, b.center.y, b.size.width, b.size.height) == (20, 40, 20, 40)


def test_keypoints_and_edges():
    d = v.ImgDetection()
    d.setKeypoints([v.Point2f(1, 2), v.Point2f(3, 4)])
    assert [(p.x, p.y) for p in d.getKeypoints2f()] == [(1, 2), (3, 4)]
    d.setEdges([[0, 1]])
    assert d.getEdges() == [[0, 1]]
    with pytest.raises(ValueError, match="Edge index out of range."):
        d.setEdges([[0, 2]])
    assert d.getEdges() == [[0, 1]]
    d.setKeypoints([v.Keypoint(v.Point3f(1, 2, 3)), v.Keypoint(v.Point3f(4, 5, 6))], [[1, 0]])
    assert [(p.x, p.y, p.z) for p in d.getKeypoints3f()] == [(1, 2, 3), (4, 5, 6)]
    assert d.getEdges() == [[1, 0]]
    d.setKeypoints([v.Point3f(7, 8, 9)])
    assert d.getEdges() == [] and d.getKeypoints()[0].imageCoordinates.z == 9
    with pytest.raises(TypeError):
        d.setEdges([[0, 1, 2]])
    with pytest.raises(ValueError):
        v.ImgDetection().setEdges([[0, 1]])


def test_new_message():
    m = v.ImgDetections()
    assert m.detections == [] and (m.segmentationMaskWidth, m.segmentationMaskHeight) == (0, 0)
    assert m.getTransformation() is None and m.getMaskData() is None
    assert m.getCvSegmentationMask() is None and m.getSegmentationMask() is None
    assert m.getCvSegmentationMaskByIndex(0) is None and m.getCvSegmentationMaskByClass(0) is None


def test_detections_are_views_and_assignment_copies():
    m = v.ImgDetections()
    d = v.ImgDetection(box(5, 5, 2, 2), 0.5, 1)
    m.detections = [d]
    d.confidence = 0.9
    assert m.detections[0].confidence == 0.5
    items = m.detections
    items.append(v.ImgDetection())
    assert len(m.detections) == 1
    items[0].confidence = 0.25
    assert m.detections[0].confidence == 0.25
    # a view outlives a replacement of the list and the message itself
    view = m.detections[0]
    m.detections = (x for x in [v.ImgDetection(), v.ImgDetection()])
    del m
    gc.collect()
    assert view.confidence == 0.25
    with pytest.raises(TypeError):
        v.ImgDetections().detections = "ab"


@pytest.fixture
def masked():
    m = v.ImgDetections()
    cat = v.ImgDetection(box(1, 1, 2, 2), 0.9, 7)
    dog = v.ImgDetection(box(3, 1, 2, 2), 0.8, 4)
    m.detections = [cat, dog, v.ImgDetection(box(1, 3, 2, 2), 0.7, 7)]
    mask = np.full((4, 5), 255, np.uint8)
    mask[0:2, 0:2] = 0
    mask[0:2, 2:4] = 1
    mask[2:4, 0:2] = 2
    m.setCvSegmentationMask(mask)
    return m, mask


def test_mask_round_trip(masked):
    m, mask = masked
    assert (m.getSegmentationMaskWidth(), m.getSegmentationMaskHeight()) == (5, 4)
    assert (m.segmentationMaskWidth, m.segmentationMaskHeight) == (5, 4)
    out = m.getCvSegmentationMask()
    assert out.dtype == np.uint8 and out.shape == (4, 5)
    np.testing.assert_array_equal(out, mask)
    data = m.getMaskData()
    assert data.shape == (20,) and data.flags.owndata
    np.testing.assert_array_equal(data, mask.ravel())
    np.testing.assert_array_equal(m.getCvSegmentationMaskByIndex(1), (mask == 1).astype(np.uint8))
    np.testing.assert_array_equal(m.getCvSegmentationMaskByIndex(255), (mask == 255).astype(np.uint8))
    np.testing.assert_array_equal(m.getCvSegmentationMaskByClass(7), np.isin(mask, [0, 2]).astype(np.uint8))
    np.testing.assert_array_equal(m.getCvSegmentationMaskByClass(3), np.zeros((4, 5), np.uint8))
    frame = m.getSegmentationMask()
    assert (frame.getWidth(), frame.getHeight(), frame.getType()) == (5, 4, v.ImgFrame.Type.GRAY8)
    np.testing.assert_array_equal(frame.getData(), mask.ravel())
    out[0, 0] = 9  # results are copies
    assert m.getCvSegmentationMask()[0, 0] == 0


def test_mask_from_frame(masked):
    m, mask = masked
    copy = v.ImgDetections()
    frame = m.getSegmentationMask()
    copy.setSegmentationMask(frame)
    np.testing.assert_array_equal(copy.getCvSegmentationMask(), mask)
    assert frame.getWidth() == 5  # the frame stays usable
    wrong = v.ImgFrame()
    wrong.setType(v.ImgFrame.Type.BGR888i)
    with pytest.raises(ValueError, match="GRAY8"):
        copy.setSegmentationMask(wrong)
    short = v.ImgFrame(10)
    short.setType(v.ImgFrame.Type.GRAY8).setWidth(5).setHeight(4)
    with pytest.raises(ValueError):
        copy.setSegmentationMask(short)


def test_mask_from_non_contiguous_array():
    m = v.ImgDetections()
    big = np.arange(60, dtype=np.uint8).reshape(6, 10)
    m.setCvSegmentationMask(big[1:5, ::2])
    np.testing.assert_array_equal(m.getCvSegmentationMask(), big[1:5, ::2])


@pytest.mark.parametrize(
    "bad", [np.zeros((2, 2), np.float32), np.zeros((2, 2, 3), np.uint8), np.zeros((2, 2), np.int16)]
)
def test_mask_must_be_single_channel_8_bit(bad):
    with pytest.raises(ValueError, match="CV_8UC1"):
        v.ImgDetections().setCvSegmentationMask(bad)


def test_mask_argument_mismatch():
    with pytest.raises(TypeError):
        v.ImgDetections().setCvSegmentationMask("mask")


@pytest.mark.parametrize("width, height", [(10, 4), (5, 5), (1, 21), (0, 0), (2**40, 2**30), (2**63, 2)])
def test_mask_size_written_from_python_is_checked_before_reads(masked, width, height):
    m, mask = masked
    m.segmentationMaskWidth = width
    m.segmentationMaskHeight = height
    text = f"Segmentation mask is {width}x{height} pixels but holds 20 bytes"
    for call in (
        m.getCvSegmentationMask,
        m.getSegmentationMask,
        lambda: m.getCvSegmentationMaskByIndex(0),
        lambda: m.getCvSegmentationMaskByClass(7),
    ):
        with pytest.raises(RuntimeError) as e:
            call()
        assert str(e.value) == text
    np.testing.assert_array_equal(m.getMaskData(), mask.ravel())  # the raw bytes stay reachable
    m.segmentationMaskWidth, m.segmentationMaskHeight = 5, 4
    np.testing.assert_array_equal(m.getCvSegmentationMask(), mask)


def test_mask_size_checked_after_data_replaced(masked):
    m, _ = masked
    m.setData([1, 2, 3])
    with pytest.raises(RuntimeError, match="holds 3 bytes"):
        m.getCvSegmentationMask()


@pytest.mark.parametrize("value", [256, -1, 1.0])
def test_mask_index_is_one_byte(masked, value):
    m, _ = masked
    with pytest.raises(TypeError):
        m.getCvSegmentationMaskByIndex(value)
    with pytest.raises(TypeError):
        m.getCvSegmentationMaskByClass(value)


def test_mask_size_fields_reject_negative():
    with pytest.raises(TypeError):
        v.ImgDetections().segmentationMaskWidth = -1


def test_transformation_accessors(hooks):
    m = v.ImgDetections()
    t = hooks.img_transformation(640, 480)
    m.setTransformation(t)
    got = m.getTransformation()
    assert got.getSize() == (640, 480) and got is not t
    m.setTransformation(None)
    assert m.getTransformation() is None


# Hand-computed remapping: the source image is the sensor itself; the target is
# the sensor image under a 3x3 pixel transformation.
TRANSFORMS = [
    # scale x by 2 and y by 0.5, then shift by (-10, 5)
    ([[2, 0, -10], [0, 0.5, 5], [0, 0, 1]], (100, 100), (90.0, 25.0, 40.0, 5.0, 0.0), [70.0, 22.5, 110.0, 27.5]),
    # crop at (30, 20): a pure shift
    ([[1, 0, -30], [0, 1, -20], [0, 0, 1]], (40, 60), (20.0, 20.0, 20.0, 10.0, 0.0), [10.0, 15.0, 30.0, 25.0]),
    # rotate 90 degrees clockwise in a 100-high image: (x, y) -> (99 - y, x)
    ([[0, -1, 99], [1, 0, 0], [0, 0, 1]], (100, 100), (59.0, 50.0, 20.0, 10.0, 90.0), [54.0, 40.0, 64.0, 60.0]),
]


@pytest.mark.parametrize("matrix, size, expected_box, expected_outer", TRANSFORMS)
def test_transform_to_hand_computed(hooks, matrix, size, expected_box, expected_outer):
    source = hooks.img_transformation(100, 100)
    target = hooks.img_transformation(size[0], size[1], matrix=matrix)
    m = v.ImgDetections()
    m.setTransformation(source)
    d = v.ImgDetection(box(50, 40, 20, 10), "thing", 0.6, 5)
    d.setKeypoints([v.Point2f(50, 40)])
    m.detections = [d]
    m.setCvSegmentationMask(np.zeros((3, 3), np.uint8))
    out = m.transformTo(target)
    assert isinstance(out, v.ImgDetections) and out is not m
    r = out.detections[0]
    b = r.getBoundingBox()
    np.testing.assert_allclose([b.center.x, b.center.y, b.size.width, b.size.height, b.angle], expected_box, atol=1e-3)
    np.testing.assert_allclose(r.getOuterBoundingBox(), expected_outer, atol=1e-3)
    kp = r.getKeypoints()[0].imageCoordinates
    np.testing.assert_allclose([kp.x, kp.y], expected_box[:2], atol=1e-3)
    assert (r.label, r.labelName, r.confidence) == (5, "thing", pytest.approx(0.6))
    assert out.getTransformation().getSize() == size
    np.testing.assert_array_equal(out.getCvSegmentationMask(), np.zeros((3, 3)))  # not transformed
    # the message it was called on is unchanged
    assert m.detections[0].getBoundingBox().center.x == 50
    assert m.getTransformation().getSize() == (100, 100)


def test_transform_to_keeps_normalized_boxes_normalized(hooks):
    source = hooks.img_transformation(200, 100)
    target = hooks.img_transformation(200, 100, matrix=[[0.5, 0, 0], [0, 0.5, 0], [0, 0, 1]])
    m = v.ImgDetections()
    m.setTransformation(source)
    m.detections = [v.ImgDetection(v.RotatedRect(v.Point2f(0.5, 0.5, True), v.Size2f(0.2, 0.4, True), 0), 0.5, 1)]
    b = m.transformTo(target).detections[0].getBoundingBox()
    np.testing.assert_allclose([b.center.x, b.center.y, b.size.width, b.size.height], [0.25, 0.25, 0.1, 0.2], atol=1e-6)


def test_transform_to_without_transformation():
    m = v.ImgDetections()
    with pytest.raises(RuntimeError, match="no transformation"):
        m.transformTo(v.ImgTransformation(10, 10))


def test_detection_transform_in_place(hooks):
    source = hooks.img_transformation(100, 100)
    target = hooks.img_transformation(40, 60, matrix=[[1, 0, -30], [0, 1, -20], [0, 0, 1]])
    d = v.ImgDetection(box(50, 40, 20, 10), 0.5, 1)
    d.transform(source, target)
    assert (d.getCenterX(), d.getCenterY()) == (20, 20)
