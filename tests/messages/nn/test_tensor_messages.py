"""The message classes of this area as messages: construction, datatype, subclassing, repr."""

import pytest
import vantrel as v

MESSAGES = [
    (v.NNData, v.DatatypeEnum.NNData, 6),
    (v.ImgDetections, v.DatatypeEnum.ImgDetections, 9),
    (v.AprilTagConfig, v.DatatypeEnum.AprilTagConfig, 16),
    (v.AprilTags, v.DatatypeEnum.AprilTags, 17),
    (v.DetectionParserConfig, v.DatatypeEnum.DetectionParserConfig, 74),
]


@pytest.mark.parametrize("cls, member, value", MESSAGES)
def test_datatype_plain_and_subclass(hooks, cls, member, value):
    sub = type("Sub" + cls.__name__, (cls,), {})
    for message in (cls(), sub()):
        assert message.getDatatype() == member
        assert int(message.getDatatype()) == value
        assert hooks.native_datatype(message) == value
        assert isinstance(message, v.Buffer)
        assert isinstance(repr(message), str)


def test_python_bases():
    assert v.NNData.__bases__ == (v.Buffer, v.ProtoSerializable)
    assert v.ImgDetections.__bases__ == (v.Buffer, v.ProtoSerializable, v.Transformable)
    assert v.AprilTags.__bases__ == (v.Buffer, v.Transformable)
    assert v.AprilTagConfig.__bases__ == (v.Buffer,)
    assert v.DetectionParserConfig.__bases__ == (v.Buffer,)


def test_message_in_a_queue_is_the_same_object():
    q = v.MessageQueue(maxSize=4)
    m = v.NNData()
    q.send(m)
    assert q.get() is m


@pytest.mark.parametrize("cls", [v.NNData, v.ImgDetections])
def test_serialized_round_trip(cls, tmp_path):
    import numpy as np

    source = cls()
    source.setSequenceNum(11)
    if cls is v.NNData:
        source.addTensor("a", np.arange(6, dtype=np.float32).reshape(2, 3))
        source.addTensor("b", np.arange(3, dtype=np.uint8))
    else:
        d = v.ImgDetection(v.RotatedRect(v.Point2f(10, 20), v.Size2f(4, 6), 30), "cat", 0.75, 2)
        d.setKeypoints([v.Keypoint(v.Point3f(1, 2, 3))])
        source.detections = [d]
        source.setCvSegmentationMask(np.zeros((2, 3), np.uint8))
    source.save(str(tmp_path / "message.bin"))
    copy = cls()
    copy.load(str(tmp_path / "message.bin"))
    assert copy.getSequenceNum() == 11
    assert repr(copy) == repr(source)
    assert bytes(copy.getData()) == bytes(source.getData())


@pytest.mark.parametrize("cls", [v.ImgDetections, v.AprilTags])
def test_inherited_buffer_and_transformable_members(cls, hooks):
    m = cls()
    m.setSequenceNum(5)
    assert m.getSequenceNum() == 5 and m.transformation is None
    m.setTransformation(hooks.img_transformation(30, 20))
    assert m.transformation.getSize() == (30, 20) and m.getTransformation().getSize() == (30, 20)
    m.transformation = hooks.img_transformation(7, 8)
    assert m.getTransformation().getSize() == (7, 8)
