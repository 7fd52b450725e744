import datetime
import gc

import pytest
import vantrel as v

Source = v.SyncProperties.TimestampSource


def test_empty_group():
    g = v.MessageGroup()
    assert list(g) == []
    assert g.getNumMessages() == 0
    assert g.getMessageNames() == []
    assert g.getTimestampSource() == Source.DEVICE
    assert g.getDatatype() == v.DatatypeEnum.MessageGroup
    assert v.MessageGroup.__doc__ is None
    with pytest.raises(TypeError):
        len(g)


def test_items_are_shared_and_iterated_in_name_order():
    g = v.MessageGroup()
    b, a = v.Buffer(), v.ImgFrame()
    g["b"] = b
    g["a"] = a
    assert g["b"] is b
    assert [name for name, _ in g] == ["a", "b"]
    assert [msg for _, msg in g] == [a, b]
    assert g.getMessageNames() == ["a", "b"]
    assert g.getNumMessages() == 2
    g["a"].setSequenceNum(9)  # no copy: the change is in the group's message
    assert a.getSequenceNum() == 9
    assert g["missing"] is None
    assert repr(g) == "MessageGroup(sequenceNum=0, messages=[a: 2, b: 1])"


@pytest.mark.timeout(90)
def test_threads_reading_one_message_at_once_get_one_object(read_together):
    # The group shares its message with Python: threads that read it at once,
    # while no Python object of it is alive, must all get the same one.
    groups = [v.MessageGroup() for _ in range(600)]
    for group in groups:
        group["frame"] = v.ImgFrame()  # the group holds the only share
    for seen in read_together(groups, lambda group: group["frame"]):
        assert all(message is seen[0] for message in seen)


def test_contains_answers_by_name():
    g = v.MessageGroup()
    g["x"] = v.Buffer()
    assert "x" in g
    assert "y" not in g
    assert 3 not in g


def test_frames_come_back_as_frames_and_subclasses_keep_identity():
    class Note(v.Buffer):
        pass

    g = v.MessageGroup()
    g["frame"] = v.ImgFrame()
    note = Note()
    note.text = "hello"
    g["note"] = note
    del note
    gc.collect()
    assert type(g["frame"]) is v.ImgFrame
    back = g["note"]
    assert type(back) is Note and back.text == "hello"


@pytest.mark.parametrize("key, value", [("a", None), ("a", 5), (1, v.Buffer()), (None, v.Buffer())])
def test_setitem_refuses_bad_arguments(key, value):
    g = v.MessageGroup()
    with pytest.raises(TypeError, match="incompatible function arguments"):
        g[key] = value
    assert g.getNumMessages() == 0


def test_iterator_keeps_group_alive_and_walks_live_map():
    g = v.MessageGroup()
    g["a"] = v.Buffer()
    it = iter(g)
    del g
    gc.collect()
    assert next(it)[0] == "a"
    with pytest.raises(StopIteration):
        next(it)
    with pytest.raises(StopIteration):
        next(it)


def test_interval_and_sync_by_timestamp_source():
    g = v.MessageGroup()
    for name, device, host in (("a", 10, 1), ("b", 13, 5)):
        b = v.Buffer()
        b.setTimestampDevice(datetime.timedelta(milliseconds=device))
        b.setTimestamp(datetime.timedelta(milliseconds=host))
        g[name] = b
    assert g.getIntervalNs() == 3_000_000
    assert g.isSynced(3_000_000) and not g.isSynced(2_999_999)
    g.setTimestampSource(Source.HOST)
    assert g.getTimestampSource() == Source.HOST
    assert g.getIntervalNs() == 4_000_000
    with pytest.raises(TypeError):
        g.setTimestampSource(2)
    with pytest.raises(TypeError):
        g.isSynced("1")


def test_timestamp_source_enum():
    assert [int(m) for m in Source.__members__.values()] == [0, 1, 2, 3]
    assert list(Source.__members__) == ["DEFAULT", "DEVICE", "HOST", "SYSTEM"]
    with pytest.raises(TypeError):
        v.SyncProperties()
