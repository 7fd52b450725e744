import gc

import numpy as np
import pytest
import vantrel as v

Family = v.AprilTagConfig.Family


def test_family_members():
    assert {name: int(m) for name, m in Family.__members__.items()} == {
        "TAG_36H11": 0,
        "TAG_36H10": 1,
        "TAG_25H9": 2,
        "TAG_16H5": 3,
        "TAG_CIR21H7": 4,
        "TAG_STAND41H12": 5,
    }


def test_config_defaults():
    c = v.AprilTagConfig()
    assert (c.family, c.quadDecimate, c.quadSigma, c.refineEdges, c.decodeSharpening, c.maxHammingDistance) == (
        Family.TAG_36H11,
        4,
        0.0,
        True,
        0.25,
        1,
    )
    q = c.quadThresholds
    assert (q.minClusterPixels, q.maxNmaxima, q.criticalDegree, q.maxLineFitMse, q.minWhiteBlackDiff, q.deglitch) == (
        5,
        10,
        10.0,
        10.0,
        5,
        False,
    )
    assert "TAG" not in dir(v.AprilTagConfig)


def test_set_family_chains_and_family_reads_are_copies():
    c = v.AprilTagConfig()
    assert c.setFamily(Family.TAG_16H5).setFamily(Family.TAG_25H9) is c
    read = c.family
    c.family = Family.TAG_CIR21H7
    assert read == Family.TAG_25H9 and c.family == Family.TAG_CIR21H7 and int(c.family) == 4
    assert "family=4" in repr(c)


@pytest.mark.parametrize(
    "field, value", [("family", 1), ("quadDecimate", 2**31), ("maxHammingDistance", 1.5), ("quadThresholds", None)]
)
def test_config_rejects_wrong_types(field, value):
    c = v.AprilTagConfig()
    before = getattr(c, field)
    with pytest.raises(TypeError):
        setattr(c, field, value)
    if field != "quadThresholds":
        assert getattr(c, field) == before
    with pytest.raises(TypeError):
        c.setFamily(0)


def test_tag_defaults():
    t = v.AprilTag()
    assert (t.id, t.hamming, t.decisionMargin) == (0, 0, 0.0)
    for corner in (t.topLeft, t.topRight, t.bottomRight, t.bottomLeft):
        assert (corner.x, corner.y) == (0.0, 0.0)
    assert repr(t).startswith("<vantrel.AprilTag object at")
    with pytest.raises(TypeError):
        t.id = 2**31


def test_corner_view():
    t = v.AprilTag()
    corner = t.topLeft
    corner.x = 3.5
    assert t.topLeft.x == 3.5
    t.bottomLeft = v.Point2f(1, 2)
    assert (t.bottomLeft.x, t.bottomLeft.y) == (1, 2)


def test_message_list_views():
    m = v.AprilTags()
    assert m.aprilTags == [] and m.getTransformation() is None
    tag = v.AprilTag()
    tag.id = 7
    m.aprilTags = [tag]
    m.aprilTags[0].id = 8
    m.aprilTags[0].topLeft.x = 2.0
    assert (m.aprilTags[0].id, m.aprilTags[0].topLeft.x) == (8, 2.0)
    items = m.aprilTags
    items.append(v.AprilTag())
    assert len(m.aprilTags) == 1
    m.aprilTags = items
    assert len(m.aprilTags) == 2
    view = m.aprilTags[0]
    m.aprilTags = []
    del m
    gc.collect()
    assert view.id == 8  # still valid after the list was replaced and the message dropped
    with pytest.raises(TypeError):
        v.AprilTags().aprilTags = [1]
    assert "id=8" in repr(_message_with([view]))


def _message_with(tags):
    m = v.AprilTags()
    m.aprilTags = tags
    return m


def test_transform_to(hooks):
    source = hooks.img_transformation(100, 100)
    target = hooks.img_transformation(50, 50, matrix=[[0.5, 0, 0], [0, 0.5, 0], [0, 0, 1]])
    tag = v.AprilTag()
    tag.id = 3
    tag.topLeft, tag.topRight = v.Point2f(10, 20, False), v.Point2f(30, 20, False)
    tag.bottomRight, tag.bottomLeft = v.Point2f(30, 40, False), v.Point2f(10, 40, False)
    m = _message_with([tag])
    m.setTransformation(source)
    out = m.transformTo(target)
    assert isinstance(out, v.AprilTags) and out is not m
    r = out.aprilTags[0]
    got = [(p.x, p.y) for p in (r.topLeft, r.topRight, r.bottomRight, r.bottomLeft)]
    np.testing.assert_allclose(got, [(5, 10), (15, 10), (15, 20), (5, 20)], atol=1e-4)
    assert r.id == 3 and out.getTransformation().getSize() == (50, 50)
    assert m.aprilTags[0].topRight.x == 30
    with pytest.raises(RuntimeError, match="no transformation"):
        v.AprilTags().transformTo(target)


def test_detection_parser_config():
    c = v.DetectionParserConfig()
    assert (c.confidenceThreshold, c.iouThreshold, c.getConfidenceThreshold(), c.getIouThreshold()) == (0, 0, 0, 0)
    c.confidenceThreshold = 0.3
    assert c.confidenceThreshold == 0.30000001192092896
    assert c.setConfidenceThreshold(threshold=1) is None and c.getConfidenceThreshold() == 1.0
    assert c.setIouThreshold(-2) is None and c.iouThreshold == -2.0
    c.iouThreshold = 5
    assert c.getIouThreshold() == 5.0
    with pytest.raises(TypeError):
        c.setIouThreshold("0.5")
