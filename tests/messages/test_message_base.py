import gc
import weakref

import pytest
import vantrel as v


def test_plain_adatatype_and_python_subclass_datatypes(hooks):
    class Mine(v.ADatatype):
        def getDatatype(self):
            return v.DatatypeEnum.ImgFrame

    assert v.ADatatype().getDatatype() == v.DatatypeEnum.ADatatype
    mine = Mine()
    assert mine.getDatatype() == v.DatatypeEnum.ImgFrame  # Python sees the override
    assert hooks.native_datatype(mine) == 0  # the core never asks Python


@pytest.mark.parametrize(
    "cls, expected",
    [
        (v.ADatatype, v.DatatypeEnum.ADatatype),
        (v.Buffer, v.DatatypeEnum.Buffer),
        (v.TransformableBuffer, v.DatatypeEnum.Transformable),
        (v.MessageGroup, v.DatatypeEnum.MessageGroup),
        (v.MapData, v.DatatypeEnum.Buffer),
        (v.GateControl, v.DatatypeEnum.GateControl),
        (v.ImgFrame, v.DatatypeEnum.ImgFrame),
    ],
)
def test_datatype_of_class_and_of_its_python_subclass(hooks, cls, expected):
    sub = type("Sub" + cls.__name__, (cls,), {})
    for obj in (cls(), sub()):
        assert obj.getDatatype() == expected
        assert hooks.native_datatype(obj) == int(expected)


def test_class_bases():
    assert v.TransformableBuffer.__bases__ == (v.Buffer, v.Transformable)
    assert v.Buffer.__bases__ == (v.ADatatype,)
    assert v.ImgFrame.__bases__ == (v.Buffer, v.ProtoSerializable)


@pytest.mark.parametrize("cls", [v.ProtoSerializable, v.Transformable])
def test_interfaces_cannot_be_instantiated(cls):
    with pytest.raises(TypeError, match="No constructor defined"):
        cls()


class Annotated(v.Buffer):
    def getVisualizationMessage(self):
        frame = v.ImgFrame()
        frame.setWidth(len(self.tag))
        return frame

    def __init__(self, tag):
        super().__init__()
        self.tag = tag


def test_visualization_override_is_called_by_the_core_from_another_thread(hooks):
    result = hooks.visualization_on_thread(Annotated("abcd"))
    assert isinstance(result, v.ImgFrame)
    assert result.getWidth() == 4
    assert hooks.visualization_on_thread(v.Buffer()) is None
    assert hooks.visualization_on_thread(type("Plain", (v.Buffer,), {})()) is None


def test_visualization_override_of_wrong_type_fails_in_the_native_caller(hooks):
    class Wrong(v.Buffer):
        def getVisualizationMessage(self):
            return 42

    with pytest.raises(RuntimeError, match="cast"):
        hooks.visualization_on_thread(Wrong())


def test_visualization_override_calling_base_gets_native_result(hooks):
    class Delegating(v.Buffer):
        calls = 0

        def getVisualizationMessage(self):
            Delegating.calls += 1
            return super().getVisualizationMessage()

    assert hooks.visualization_on_thread(Delegating()) is None
    assert Delegating.calls == 1


def test_visualization_override_exception_reaches_the_caller(hooks):
    class Raising(v.Buffer):
        def getVisualizationMessage(self):
            raise ValueError("no picture")

    with pytest.raises(RuntimeError, match="no picture"):
        hooks.visualization_on_thread(Raising())


def test_transformable_buffer_visualization_is_not_forwarded(hooks):
    class T(v.TransformableBuffer):
        def getVisualizationMessage(self):
            return v.ImgFrame()

    assert hooks.visualization_on_thread(T()) is None


def test_transform_to_base_fails():
    with pytest.raises(RuntimeError, match="Override transformTo"):
        v.TransformableBuffer().transformTo(v.ImgTransformation(4, 4))


def test_transform_to_without_override_fails_also_for_subclass(hooks):
    sub = type("NoOverride", (v.TransformableBuffer,), {})()
    with pytest.raises(RuntimeError, match="Override transformTo"):
        hooks.transform_to(sub, v.ImgTransformation(4, 4))


def test_transform_to_override_gets_a_copy_and_its_result_reaches_the_core(hooks):
    seen = []

    class Scaled(v.TransformableBuffer):
        def transformTo(self, target):
            seen.append(target)
            out = Scaled()
            out.setTransformation(target)
            out.note = "made in Python"
            return out

    target = v.ImgTransformation(10, 20, 30, 40)
    result = hooks.transform_to(Scaled(), target)
    assert isinstance(result, Scaled) and result.note == "made in Python"
    assert result.getTransformation().getSize() == (30, 40)
    assert seen[0] is not target and seen[0].getSize() == (30, 40)


def test_transform_to_override_returning_wrong_type_or_none(hooks):
    class Wrong(v.TransformableBuffer):
        def transformTo(self, target):
            return v.Buffer()

    class Nothing(v.TransformableBuffer):
        def transformTo(self, target):
            return None

    with pytest.raises(RuntimeError, match="cast"):
        hooks.transform_to(Wrong(), v.ImgTransformation())
    assert hooks.transform_to(Nothing(), v.ImgTransformation()) is None


def test_transformation_property_view_and_copies():
    t = v.TransformableBuffer()
    assert t.transformation is None and t.getTransformation() is None
    t.setTransformation(v.ImgTransformation(1, 2, 3, 4))
    view = t.transformation
    copy = t.getTransformation()
    t.setTransformation(v.ImgTransformation(5, 6))
    assert view.getSize() == (5, 6)  # refers to the message's own transformation
    assert copy.getSize() == (3, 4)  # independent
    t.transformation = v.ImgTransformation(7, 8)
    assert view.getSize() == (7, 8)
    t.transformation = None
    assert t.transformation is None
    assert view.getSize() == (7, 8)  # still valid after clearing
    with pytest.raises(TypeError):
        t.transformation = 5


def test_transformation_view_keeps_working_after_message_is_gone():
    t = v.TransformableBuffer()
    t.setTransformation(v.ImgTransformation(9, 9))
    view = t.transformation
    del t
    gc.collect()
    assert view.getSize() == (9, 9)


def test_subclass_instance_kept_alive_and_returned_by_the_core(hooks):
    class Tagged(v.Buffer):
        pass

    q = v.MessageQueue("q")
    msg = Tagged()
    msg.payload = {"answer": 42}
    ref = weakref.ref(msg)
    q.send(msg)
    del msg
    gc.collect()
    assert ref() is not None  # the core's share keeps the Python object alive
    back = q.get()
    assert back is ref() and type(back) is Tagged and back.payload == {"answer": 42}
    del back
    gc.collect()
    assert ref() is None  # and nothing else does


def test_subclass_released_on_a_native_thread(hooks):
    class Tagged(v.Buffer):
        pass

    msg = Tagged()
    ref = weakref.ref(msg)
    hooks.hold(msg)
    del msg
    gc.collect()
    assert ref() is not None
    hooks.release_held()  # the last share is dropped on a thread without the interpreter lock
    gc.collect()
    assert ref() is None


def test_proto_save_and_load_through_imgframe(tmp_path):
    frame = v.ImgFrame()
    frame.setData(bytes(range(6)))
    frame.setWidth(3).setHeight(2).setType(v.ImgFrame.Type.GRAY8)
    frame.setSequenceNum(5)
    path = tmp_path / "frame.bin"
    frame.save(path)
    back = v.ImgFrame()
    back.load(str(path))
    assert (back.getWidth(), back.getHeight(), back.getType(), back.getSequenceNum()) == (
        3,
        2,
        v.ImgFrame.Type.GRAY8,
        5,
    )
    assert bytes(back.getData()) == bytes(range(6))
    frame.save(bytes(path), metadataOnly=True)
    meta = v.ImgFrame()
    meta.load(path)
    assert meta.getWidth() == 3 and len(meta.getData()) == 0
    with pytest.raises(RuntimeError, match="Cannot open"):
        back.load(tmp_path / "missing.bin")
    (tmp_path / "junk.bin").write_bytes(b"junk")
    with pytest.raises(RuntimeError, match="Not a serialized message"):
        back.load(tmp_path / "junk.bin")
    with pytest.raises(TypeError):
        frame.save(path, metadataOnly="yes")
