import pytest
import vantrel as v

MESSAGE_CLASSES = [
    v.ImgFrame,
    v.EncodedFrame,
    v.ImageManipConfig,
    v.FeatureTrackerConfig,
    v.EdgeDetectorConfig,
    v.MessageGroup,
    v.MapData,
    v.TransformableBuffer,
    v.GateControl,
    v.NNData,
    v.ImgDetections,
    v.AprilTags,
    v.AprilTagConfig,
    v.DetectionParserConfig,
]


def test_message_bases_take_the_direct_conversion(hooks):
    # Every registered message holds ADatatype and Buffer at offset 0, so pybind11
    # may convert `self` for inherited methods without trying each derived class.
    assert hooks.is_simple_base_type(v.ADatatype)
    assert hooks.is_simple_base_type(v.Buffer)
    assert not hooks.is_simple_base_type(v.ProtoSerializable)  # not at offset 0 in ImgFrame


@pytest.mark.parametrize("cls", MESSAGE_CLASSES, ids=lambda c: c.__name__)
def test_inherited_methods_reach_the_instance_itself(cls):
    for obj in (cls(), type("Sub", (cls,), {})()):
        obj.setSequenceNum(41)
        obj.setData(b"\x01\x02\x03")
        assert obj.getSequenceNum() == 41
        assert obj.getData().tolist() == [1, 2, 3]
        assert obj.getDatatype() == type(obj)().getDatatype()
