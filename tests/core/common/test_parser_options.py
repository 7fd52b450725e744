import pytest
import vantrel as v


def test_defaults():
    o = v.DetectionParserOptions()
    assert o.strides == [8, 16, 32]
    assert o.nnFamily == v.DetectionNetworkType.YOLO and o.decodingFamily == v.YoloDecodingFamily.TLBR
    assert (o.confidenceThreshold, o.iouThreshold, o.classes, o.coordinates, o.subtype) == (0.0, 0.0, 0, 0, "")
    assert o.classNames is None and o.nKeypoints is None and o.numKeypoints is None
    assert (o.decodeKeypoints, o.decodeSegmentation) == (False, False)
    for name in ("anchors", "outputNamesToUse", "outputNames", "anchorsV2", "keypointEdges", "keypointLabelNames"):
        assert getattr(o, name) == []
    assert o.anchorMasks == {}


def test_second_names_share_storage():
    o = v.DetectionParserOptions()
    o.numKeypoints = 17
    assert o.nKeypoints == 17
    o.nKeypoints = None
    assert o.numKeypoints is None
    o.outputNames = ["a", "b"]
    assert o.outputNamesToUse == ["a", "b"]
    o.outputNamesToUse = ["c"]
    assert o.outputNames == ["c"]


def test_containers_convert_on_every_access():
    o = v.DetectionParserOptions()
    o.strides.append(64)
    assert o.strides == [8, 16, 32]
    o.strides = o.strides + [64]
    assert o.strides == [8, 16, 32, 64]
    o.anchorMasks = {"side80": [3, 4], "side40": [1], "side20": [0]}
    assert list(o.anchorMasks) == ["side20", "side40", "side80"]
    o.anchorMasks["side20"].append(9)
    assert o.anchorMasks["side20"] == [0]
    o.classNames = ["person", "car"]
    o.classNames.append("dog")
    assert o.classNames == ["person", "car"]
    o.classNames = None
    assert o.classNames is None
    o.anchorsV2 = [[[10, 13], [16, 30]], [[30, 61]]]
    assert o.anchorsV2 == [[[10.0, 13.0], [16.0, 30.0]], [[30.0, 61.0]]]
    o.keypointEdges = [(0, 1), [1, 2]]
    assert o.keypointEdges == [[0, 1], [1, 2]]
    o.anchors = [1.5, 2]
    assert o.anchors == [1.5, 2.0]


@pytest.mark.parametrize(
    "field, bad",
    [
        ("keypointEdges", [[0, 1, 2]]),
        ("keypointEdges", [[-1, 0]]),
        ("nnFamily", 0),
        ("decodingFamily", 1),
        ("strides", [1.5]),
        ("classes", 2**31),
        ("anchorMasks", {1: [0]}),
        ("nKeypoints", 1.5),
    ],
)
def test_refused_values_leave_the_member_unchanged(field, bad):
    o = v.DetectionParserOptions()
    before = getattr(o, field)
    with pytest.raises(TypeError):
        setattr(o, field, bad)
    assert getattr(o, field) == before


def test_scalar_members():
    o = v.DetectionParserOptions()
    o.nnFamily, o.decodingFamily = v.DetectionNetworkType.MOBILENET, v.YoloDecodingFamily(2)
    o.confidenceThreshold, o.iouThreshold, o.classes, o.coordinates = 0.5, 0.45, 80, 4
    o.subtype, o.decodeKeypoints, o.decodeSegmentation = "yolov8", True, True
    assert o.decodingFamily == v.YoloDecodingFamily.v5AB and o.decodingFamily.name == "v5AB"
    assert (o.nnFamily, o.confidenceThreshold, o.classes, o.subtype) == (
        v.DetectionNetworkType.MOBILENET,
        0.5,
        80,
        "yolov8",
    )
    assert v.YoloDecodingFamily.R1AF.value == 1


def test_members_are_not_module_attributes():
    for name in ("YOLO", "MOBILENET", "TLBR", "v5AB", "v3AB", "R1AF"):
        assert not hasattr(v, name)
