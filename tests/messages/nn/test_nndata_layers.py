import numpy as np
import pytest
import vantrel as v

DT = v.TensorInfo.DataType


def test_new_message_has_no_layers():
    m = v.NNData()
    assert m.getAllLayerNames() == [] and m.getAllLayers() == []
    assert m.hasLayer("x") is False
    assert m.getLayerDatatype("x") is None
    assert m.getTensorInfo("x") is None
    assert m.getTransformation() is None
    assert len(v.NNData(1000).getData()) == 0


def test_layer_queries():
    m = v.NNData()
    m.addTensor("a", np.zeros(3, np.float32))
    m.addTensor("b", np.zeros(3, np.int8))
    assert m.getAllLayerNames() == ["a", "b"]
    assert [t.name for t in m.getAllLayers()] == ["a", "b"]
    assert m.hasLayer("b")
    assert m.getLayerDatatype("a") == DT.FP32
    assert m.getTensorDatatype("b") == DT.I8
    assert m.getFirstTensorDatatype() == DT.FP32
    layers = m.getAllLayers()
    layers[0].name = "changed"
    layers[0].dims = [9]
    assert m.getAllLayerNames() == ["a", "b"] and m.getTensorInfo("a").dims == [3]
    assert "a: FP32 [3]" in repr(m)


def test_two_argument_layer_datatype_writes_into_the_callers_object():
    m = v.NNData()
    m.addTensor("a", np.zeros(3, np.float32))
    mine = DT(0)
    assert m.getLayerDatatype("a", mine) is True
    assert mine == DT.FP32
    other = DT(6)
    assert m.getLayerDatatype("missing", other) is False
    assert other == DT.U16F


@pytest.mark.parametrize("member", list(DT.__members__.values()))
def test_two_argument_layer_datatype_refuses_enumeration_members(member):
    m = v.NNData()
    m.addTensor("a", np.zeros(3, np.float32))
    before = int(member)
    with pytest.raises(TypeError, match="would change the enumeration member"):
        m.getLayerDatatype("a", member)
    with pytest.raises(TypeError):
        m.getLayerDatatype("a", getattr(DT, member.name))
    assert int(member) == before and int(getattr(DT, member.name)) == before
    with pytest.raises(TypeError):
        m.getLayerDatatype("a", 0)


def test_transformation_is_copied(hooks):
    m = v.NNData()
    t = hooks.img_transformation(640, 480)
    m.setTransformation(t)
    got = m.getTransformation()
    assert got is not t and got.getSize() == (640, 480)
    assert m.getTransformation() is not got
    m.setTransformation(None)
    assert m.getTransformation() is None
