import numpy as np
import pytest
import vantrel as v


def hand_made():
    # 6 x 4: value 0 a 2x2 block at (1, 1), value 1 a bar at row 3, columns 3-5; the rest background.
    a = np.full((4, 6), 255, np.uint8)
    a[1:3, 1:3] = 0
    a[3, 3:6] = 1
    return a


def test_default_mask():
    m = v.SegmentationMask()
    assert m.getMaskData().shape == (0,) and m.getCvMask() is None
    assert (m.getWidth(), m.getHeight()) == (0, 0) and not m.hasValidMask()
    assert m.getDatatype() == v.DatatypeEnum.SegmentationMask
    assert m.getTransformation() is None and m.getLabels() == [] and m.getContour(0) == []


@pytest.mark.parametrize("width, height, shape", [(3, 2, (2, 3)), (4, 2, (6,)), (0, 2, (6,))])
def test_mask_data_shape_follows_the_size(width, height, shape):
    m = v.SegmentationMask(bytes(range(6)), 3, 2)
    m.setSize(width, height)
    assert m.getMaskData().shape == shape
    assert m.getMaskByIndex(1).shape == shape


def test_size_set_without_data_is_checked_before_pixels_are_read():
    m = v.SegmentationMask(bytes(6), 3, 2)
    m.setSize(100, 100)
    for read in (m.getCvMask, m.getFrame, lambda: m.getContour(0), lambda: m.getCentroid(0)):
        with pytest.raises(RuntimeError, match="100x100 pixels but holds 6 bytes"):
            read()


def test_set_mask_checks_values_before_changing_anything():
    m = v.SegmentationMask([1, 2, 3], 3, 1)
    for bad in ([0, 255, 256], [-1]):
        with pytest.raises(ValueError, match=r"SegmentationMask.setMask: mask values must be in \[0, 255\]"):
            m.setMask(bad, len(bad), 1)
        assert m.getMaskData().tolist() == [[1, 2, 3]]
    m.setMask([0, 255, 1], 3, 1)
    assert m.getUniqueIndices() == [0, 1, 255]
    assert all(type(i) is int for i in m.getUniqueIndices())
    with pytest.raises(TypeError):
        m.getMaskByIndex(256)
    with pytest.raises(TypeError):
        m.setMask([2**40], 1, 1)


def test_set_mask_from_frame_takes_its_size():
    frame = v.ImgFrame()
    frame.setCvFrame(hand_made(), v.ImgFrame.Type.GRAY8)
    m = v.SegmentationMask()
    m.setMask(frame)
    assert (m.getWidth(), m.getHeight()) == (6, 4)
    np.testing.assert_array_equal(m.getCvMask(), hand_made())
    assert m.getFrame().getWidth() == 6


def test_rewrites_never_reach_earlier_views_or_copies():
    m = v.SegmentationMask([1, 2, 3], 3, 1)
    view = m.getData()
    copy = m.transformTo(v.ImgTransformation(3, 1))
    m.setMask([7, 8, 9], 3, 1)
    assert list(view) == [1, 2, 3] and list(m.getData()) == [7, 8, 9]
    copy.setMask([4, 4, 4], 3, 1)
    assert m.getMaskData().tolist() == [[7, 8, 9]]
    view = m.getData()
    m.setCvMask(np.full((1, 3), 6, np.uint8))
    assert list(view) == [7, 8, 9] and m.getMaskData().tolist() == [[6, 6, 6]]
    first = m.prepareMask(2, 2)
    first[:] = 5
    assert m.getMaskData().tolist() == [[5, 5], [5, 5]]
    second = m.prepareMask(2, 2)
    first[0] = 9
    second[3] = 3
    assert m.getMaskData().tolist() == [[0, 0], [0, 3]]


def test_cv_mask_round_trip_and_refusals():
    m = v.SegmentationMask()
    m.setCvMask(hand_made())
    out = m.getCvMask()
    np.testing.assert_array_equal(out, hand_made())
    out[0, 0] = 0
    assert m.getCvMask()[0, 0] == 255
    np.testing.assert_array_equal(m.getCvMaskByIndex(1), (hand_made() == 1).astype(np.uint8))
    with pytest.raises(TypeError):
        m.setCvMask("not an array")
    with pytest.raises(ValueError):
        m.setCvMask(np.zeros((2, 2, 3), np.uint8))


def test_regions_areas_and_labels():
    m = v.SegmentationMask()
    m.setCvMask(hand_made())
    assert m.getArea(0) == 4 and m.getArea(1) == 3 and m.getArea(9) is None
    c = m.getCentroid(0)
    assert (c.x, c.y) == pytest.approx((1.5 / 6, 1.5 / 4))
    (b,) = m.getBoundingBoxes(0)
    assert (b.center.x, b.center.y, b.size.width, b.size.height) == (2, 2, 2, 2)
    assert [(r.center.x, r.size.width) for r in m.getBoundingBoxes(1)] == [
        (r.center.x, r.size.width) for r in m.getBoundingBoxes(1, calculateRotation=False)
    ]
    (contour,) = m.getContour(0)
    assert sorted((p.x, p.y) for p in contour) == [(1, 1), (1, 2), (2, 1), (2, 2)]
    assert m.getMaskByLabel("car").shape == (0,)
    m.setLabels(["person", "car"])
    np.testing.assert_array_equal(m.getMaskByLabel("car"), (hand_made() == 1).astype(np.uint8))


def test_transformation_is_a_copy():
    m = v.SegmentationMask()
    t = v.ImgTransformation(6, 4)
    m.setTransformation(t)
    t.addScale(2, 2)
    assert m.getTransformation().getSize() == (6, 4)


def test_segmentation_parser_config():
    c = v.SegmentationParserConfig()
    assert c.getDatatype() == v.DatatypeEnum.SegmentationParserConfig
    assert (c.confidenceThreshold, c.stepSize) == (-1.0, 1)
    c.stepSize = 4
    c.confidenceThreshold = 0.5
    assert (c.getStepSize(), c.getConfidenceThreshold()) == (4, 0.5)
    c.setStepSize(2)
    assert c.stepSize == 2
    with pytest.raises(TypeError):
        c.stepSize = -1

    class Mine(v.SegmentationParserConfig):
        pass

    assert Mine().getDatatype() == v.DatatypeEnum.SegmentationParserConfig
