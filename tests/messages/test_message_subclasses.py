"""Python subclasses of messages, one table: an instance keeps its message type,
its Python overrides and its identity through a queue."""

import pytest
import vantrel as v
from vantrel import beta


def annotations():
    return v.ImgAnnotations([v.ImgAnnotation()])


# (message class, constructor arguments, what the subclass's getVisualizationMessage returns, a check of it)
MESSAGES = [
    (v.SegmentationMask, (), v.ImgFrame, lambda m: isinstance(m, v.ImgFrame)),
    (v.SpatialImgDetections, (), v.ImgFrame, lambda m: isinstance(m, v.ImgFrame)),
    (v.MapData, (), v.ImgFrame, lambda m: isinstance(m, v.ImgFrame)),
    (v.CameraControl, (), v.ImgFrame, lambda m: isinstance(m, v.ImgFrame)),
    (v.PointCloudData, (), v.ImgFrame, lambda m: isinstance(m, v.ImgFrame)),
    (v.Odometry, (), v.ImgFrame, lambda m: isinstance(m, v.ImgFrame)),
    (v.PipelineEvent, (), lambda: None, lambda m: m is None),
    (beta.MultiDeviceCalibrationResult, ("x",), annotations, lambda m: len(m.annotations) == 1),
]


@pytest.mark.parametrize("cls, args, visualization, check", MESSAGES, ids=[cls.__name__ for cls, *_ in MESSAGES])
def test_a_subclass_keeps_its_type_overrides_and_identity_through_a_queue(cls, args, visualization, check):
    class Mine(cls):
        def getVisualizationMessage(self):
            return visualization()

    mine = Mine(*args)
    # MapData declares no datatype of its own: it is a Buffer's.
    datatype = v.DatatypeEnum.Buffer if cls is v.MapData else getattr(v.DatatypeEnum, cls.__name__)
    assert mine.getDatatype() == datatype
    queue = v.MessageQueue(maxSize=2)
    queue.send(mine)
    got = queue.get()
    assert got is mine and type(got) is Mine and got.getDatatype() == datatype
    assert check(got.getVisualizationMessage())


def test_plain_messages_come_out_of_a_queue_as_the_objects_sent():
    queue = v.MessageQueue(maxSize=4)
    sent = [v.PointCloudData(), v.Odometry()]
    for message in sent:
        queue.send(message)
    for message in sent:
        assert queue.get() is message
