import datetime
import gc

import numpy as np
import pytest
import vantrel as v


def test_new_buffer():
    b = v.Buffer()
    data = b.getData()
    assert data.dtype == np.uint8 and data.shape == (0,)
    assert b.getTimestampSystem() is None
    assert b.getSequenceNum() == 0
    assert b.getTimestamp() == datetime.timedelta(0)
    assert b.getTimestampDevice() == datetime.timedelta(0)
    assert v.Buffer(5).getData().tolist() == [0] * 5
    assert repr(v.Buffer(3)) == "Buffer(sequenceNum=0, size=3)"


@pytest.mark.parametrize("size", [-1, 1.5, "3"])
def test_sized_constructor_refuses_bad_sizes(size):
    with pytest.raises(TypeError):
        v.Buffer(size)


def test_get_data_is_a_writable_zero_copy_view_that_outlives_the_message(hooks):
    b = v.Buffer()
    b.setData([1, 2, 3])
    view = b.getData()
    assert view.flags.writeable and not view.flags.owndata
    view[0] = 9
    assert b.getData()[0] == 9
    assert b.getData().ctypes.data == view.ctypes.data  # same bytes, no copy
    del b
    gc.collect()
    assert view.tolist() == [9, 2, 3]  # the view keeps the memory alive
    view[1] = 7
    assert view.tolist() == [9, 7, 3]


def test_set_data_installs_new_memory_old_views_keep_old_bytes():
    b = v.Buffer()
    b.setData(b"\x01\x02\x03")
    old = b.getData()
    b.setData(b"\x04\x05")
    assert old.tolist() == [1, 2, 3]
    assert b.getData().tolist() == [4, 5]
    old[0] = 99
    assert b.getData().tolist() == [4, 5]


@pytest.mark.parametrize(
    "source, expected",
    [
        ([1, 2, 3], [1, 2, 3]),
        (b"abc", [97, 98, 99]),
        (bytearray(b"abc"), [97, 98, 99]),
        ((4, 5), [4, 5]),
        (memoryview(b"xy"), [120, 121]),
        (np.arange(6, dtype=np.uint8).reshape(2, 3), [0, 1, 2, 3, 4, 5]),
        (np.arange(12, dtype=np.uint8).reshape(3, 4)[:, 1], [1, 5, 9]),
        (np.array([1.9, 250.0], dtype=np.float32), [1, 250]),
        (np.array(7, dtype=np.uint8), [7]),
    ],
)
def test_set_data_sources(source, expected):
    b = v.Buffer()
    b.setData(source)
    assert b.getData().tolist() == expected


def test_set_data_copies_the_source():
    src = np.zeros(4, dtype=np.uint8)
    b = v.Buffer()
    b.setData(src)
    src[0] = 5
    assert b.getData()[0] == 0


def test_set_data_refuses_values_outside_bytes():
    b = v.Buffer()
    b.setData([1])
    with pytest.raises(TypeError, match="incompatible function arguments"):
        b.setData([256, -1])
    with pytest.raises(TypeError, match="incompatible function arguments"):
        b.setData(object())
    assert b.getData().tolist() == [1]  # unchanged


def test_timestamps_and_sequence_number():
    b = v.Buffer()
    b.setTimestamp(datetime.timedelta(seconds=1.5))
    assert b.getTimestamp() == datetime.timedelta(seconds=1.5)
    b.setTimestampDevice(2.25)  # seconds
    assert b.getTimestampDevice() == datetime.timedelta(seconds=2.25)
    when = datetime.datetime(2024, 5, 6, 7, 8, 9, 123456)
    b.setTimestampSystem(when)
    assert b.getTimestampSystem() == when
    b.setTimestampSystem(None)
    assert b.getTimestampSystem() is None
    b.setSequenceNum(2**63 - 1)
    assert b.getSequenceNum() == 2**63 - 1
    with pytest.raises(TypeError):
        b.setSequenceNum(2**63)
    with pytest.raises(TypeError):
        b.setTimestamp("now")


def test_set_buffer_metadata_from():
    src = v.ImgFrame()
    src.setSequenceNum(11)
    src.setTimestamp(datetime.timedelta(seconds=3))
    src.setTimestampDevice(datetime.timedelta(seconds=4))
    src.setTimestampSystem(datetime.datetime(2023, 1, 2, 3, 4, 5))
    b = v.Buffer()
    b.setBufferMetadataFrom(src)
    assert b.getSequenceNum() == 11
    assert b.getTimestamp() == datetime.timedelta(seconds=3)
    assert b.getTimestampDevice() == datetime.timedelta(seconds=4)
    assert b.getTimestampSystem() == datetime.datetime(2023, 1, 2, 3, 4, 5)


@pytest.mark.parametrize("bad", [None, v.ADatatype(), 3])
def test_set_buffer_metadata_from_refuses_none_and_non_buffers(bad):
    b = v.Buffer()
    b.setSequenceNum(1)
    with pytest.raises(TypeError, match="incompatible function arguments"):
        b.setBufferMetadataFrom(bad)
    assert b.getSequenceNum() == 1


def test_base_visualization_message_is_none():
    assert v.Buffer().getVisualizationMessage() is None
