import gc

import numpy as np
import pytest
import vantrel as v


def test_new_map_data():
    m = v.MapData()
    assert m.minX == 0.0 and m.minY == 0.0
    assert isinstance(m.map, v.ImgFrame)
    assert m.map.getWidth() == 0
    assert m.getDatatype() == v.DatatypeEnum.Buffer
    assert repr(m) == "MapData(sequenceNum=0, map=0x0, minX=0, minY=0)"


def test_minima_are_32_bit_floats():
    m = v.MapData()
    m.minX = 0.1
    m.minY = 3
    assert m.minX == pytest.approx(0.10000000149011612, abs=1e-15) and m.minX != 0.1
    assert m.minY == 3.0
    with pytest.raises(TypeError):
        m.minX = "x"


def test_map_is_the_members_own_frame_and_outlives_the_message():
    m = v.MapData()
    frame = m.map
    frame.setWidth(640)
    assert m.map.getWidth() == 640
    del m
    gc.collect()
    assert frame.getWidth() == 640


def test_writing_map_copies_fields_and_shares_bytes():
    src = v.ImgFrame()
    src.setData(np.zeros(4, dtype=np.uint8))
    src.setWidth(2)
    m = v.MapData()
    m.map = src
    src.getData()[0] = 42
    src.setSequenceNum(7)
    assert m.map.getData()[0] == 42  # one memory for both
    assert m.map.getSequenceNum() == 0  # metadata was copied, not shared
    assert m.map.getWidth() == 2
    for bad in (None, v.Buffer(), 1):
        with pytest.raises(TypeError):
            m.map = bad


@pytest.mark.parametrize(
    "make, expected",
    [
        (v.GateControl, (True, -1, -1)),
        (v.GateControl.openGate, (True, -1, -1)),
        (v.GateControl.closeGate, (False, -1, -1)),
        (lambda: v.GateControl.openGate(10), (True, 10, -1)),
        (lambda: v.GateControl.openGate(10, 30), (True, 10, 30)),
        (lambda: v.GateControl(False, 3, 5), (False, 3, 5)),
        (lambda: v.GateControl(np.bool_(True), numMessages=1, fps=2), (True, 1, 2)),
    ],
)
def test_gate_control_values(make, expected):
    g = make()
    assert (g.open, g.numMessages, g.fps) == expected
    assert g.getDatatype() == v.DatatypeEnum.GateControl


@pytest.mark.parametrize("args", [(True,), (True, 1)])
def test_gate_control_needs_all_three_arguments(args):
    with pytest.raises(TypeError):
        v.GateControl(*args)


def test_gate_control_fields_are_32_bit():
    g = v.GateControl()
    g.numMessages = 2**31 - 1
    with pytest.raises(TypeError):
        g.numMessages = 2**31
    assert g.numMessages == 2**31 - 1


def test_gate_control_subclass():
    class MyGate(v.GateControl):
        pass

    q = v.MessageQueue()
    gate = MyGate()
    assert gate.getDatatype() == v.DatatypeEnum.GateControl
    q.send(gate)
    assert q.get() is gate
