import pytest
import vantrel

Event = vantrel.PipelineEvent


def test_defaults():
    e = Event()
    assert (e.nodeId, e.status, e.queueSize, e.interval, e.type, e.source) == (
        -1,
        Event.Status.SUCCESS,
        None,
        Event.Interval.NONE,
        Event.Type.CUSTOM,
        "",
    )
    assert isinstance(e, vantrel.Buffer)


@pytest.mark.parametrize(
    "member, value",
    [
        (Event.Type.CUSTOM, 0),
        (Event.Type.LOOP, 1),
        (Event.Type.INPUT, 2),
        (Event.Type.OUTPUT, 3),
        (Event.Type.INPUT_BLOCK, 4),
        (Event.Type.OUTPUT_BLOCK, 5),
        (Event.Interval.NONE, 0),
        (Event.Interval.START, 1),
        (Event.Interval.END, 2),
        (Event.Status.SUCCESS, 0),
        (Event.Status.BLOCKED, -1),
        (Event.Status.CANCELLED, -2),
    ],
)
def test_enumeration_values(member, value):
    assert int(member) == value
    assert type(member)(value) == member


def test_fields_round_trip_and_conversions():
    e = Event()
    e.nodeId = 2**62
    e.queueSize = 5
    assert e.queueSize == 5
    e.queueSize = None
    assert e.queueSize is None
    e.source = "src"
    e.type = Event.Type.INPUT
    assert (e.nodeId, e.source, e.type) == (2**62, "src", Event.Type.INPUT)
    for field, value in [
        ("queueSize", -1),
        ("queueSize", 2**32),
        ("queueSize", 1.5),
        ("nodeId", 2**63),
        ("nodeId", 1.0),
        ("status", 0),
    ]:
        with pytest.raises(TypeError):
            setattr(e, field, value)
    assert "INPUT" in repr(e) and "src" in repr(e)
