import pickle

import pytest
import vantrel as v

D = v.DatatypeEnum


@pytest.mark.parametrize(
    "name, value",
    [
        ("ADatatype", 0),
        ("Buffer", 1),
        ("ImgFrame", 2),
        ("SystemInformationZQV4", 12),
        ("MessageGroup", 28),
        ("MapData", 29),
        ("Transformable", 52),
        ("DetectionParserConfig", 74),
        ("COUNT", 78),
        ("CoverageData", 45),
    ],
)
def test_member_values(name, value):
    assert int(getattr(D, name)) == value
    assert D(value) == getattr(D, name)


def test_members_registration_order_and_values():
    names = list(D.__members__)
    assert len(names) == 79
    assert names[:9] == [
        "CalibrationMetrics",
        "GateControl",
        "NeuralDepthConfig",
        "ObjectTrackerConfig",
        "PacketizedData",
        "PipelineEventAggregationConfig",
        "COUNT",
        "ADatatype",
        "Buffer",
    ]
    assert names[-1] == "CoverageData"
    assert sorted(int(m) for m in D.__members__.values()) == list(range(79))


def test_enum_conventions():
    assert D(28) == D.MessageGroup
    assert [1, 2, 3][D.Buffer] == 2  # usable as an index
    assert pickle.loads(pickle.dumps(D.ImgFrame)) == D.ImgFrame
    # Members are not exported (the module name CoverageData is the message class).
    assert not hasattr(v, "COUNT") and v.CoverageData is not D.CoverageData
    unnamed = D(500)  # not refused: a value without a member name
    assert int(unnamed) == 500


@pytest.mark.parametrize(
    "parent, child, expected",
    [
        (D.ADatatype, D.ImgFrame, True),
        (D.Buffer, D.MessageGroup, True),
        (D.Transformable, D.ImgDetections, True),
        (D.Buffer, D.Buffer, True),
        (D.ImgFrame, D.Buffer, False),
        (D.Transformable, D.ImgFrame, False),
    ],
)
def test_is_datatype_subclass_of(parent, child, expected):
    assert v.isDatatypeSubclassOf(parent, child) is expected


@pytest.mark.parametrize("args, kwargs", [((1, 2), {}), ((), {"parent": D.Buffer, "child": D.ImgFrame})])
def test_is_datatype_subclass_of_refuses_ints_and_keywords(args, kwargs):
    with pytest.raises(TypeError, match="incompatible function arguments"):
        v.isDatatypeSubclassOf(*args, **kwargs)
