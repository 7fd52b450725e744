"""Host nodes as typed code writes them: string annotations (this module's future import) and optional messages."""

from __future__ import annotations

import pytest
import vantrel
from support import Source
from vantrel import ImgFrame

DT = vantrel.DatatypeEnum


class Qualified(vantrel.node.HostNode):
    def process(self, frame: vantrel.ImgFrame) -> vantrel.ImgFrame:
        return frame


class ImportedName(vantrel.node.HostNode):
    def process(self, frame: ImgFrame | None) -> None:
        pass


class LaterName(vantrel.node.HostNode):
    # Resolved when linked, so a class defined further down the module is found.
    def process(self, frame: DefinedLater) -> None:  # noqa: F821
        pass


DefinedLater = vantrel.ImgFrame


class Unknown(vantrel.node.HostNode):
    def process(self, frame: NoSuchName) -> None:  # noqa: F821
        pass


class TwoTypes(vantrel.node.HostNode):
    def process(self, frame: ImgFrame | vantrel.NNData) -> None:
        pass


class NotAMessage(vantrel.node.HostNode):
    def process(self, count: int) -> None:
        pass


@pytest.fixture
def output(host_pipeline):
    output = host_pipeline.create(Source).output
    output.setPossibleDatatypes([(DT.ImgFrame, True)])
    return output


@pytest.mark.parametrize("cls", [Qualified, ImportedName, LaterName])
def test_string_annotations_link(host_pipeline, output, cls):
    assert cls.input_desc == {"frame": cls.process.__annotations__["frame"]}
    node = host_pipeline.create(cls)
    assert node.link_args(output) is node
    assert node.inputs["frame"].isConnected()


def test_string_annotations_keep_the_type_check(host_pipeline, output):
    class Tensors(vantrel.node.HostNode):
        def process(self, tensors: vantrel.NNData | None) -> None:
            pass

    with pytest.raises(TypeError, match="Input 'tensors' cannot be linked due to incompatible message types"):
        host_pipeline.create(Tensors).link_args(output)


@pytest.mark.parametrize(
    "cls, text",
    [
        (Unknown, r"Input 'frame' of Unknown.process has the annotation 'NoSuchName', which cannot be resolved"),
        (TwoTypes, r"Input 'frame' of TwoTypes.process is annotated with .*: an input takes one message type"),
    ],
)
def test_unusable_annotations_name_the_input(host_pipeline, output, cls, text):
    node = host_pipeline.create(cls)
    with pytest.raises(TypeError, match=text) as error:
        node.link_args(output)
    assert "annotate it with a message class such as vantrel.ImgFrame" in str(error.value)
    assert not node.inputs["frame"].isConnected()


def test_a_class_that_is_no_message_keeps_its_error_with_a_note(host_pipeline, output):
    with pytest.raises(AttributeError, match="int") as error:
        host_pipeline.create(NotAMessage).link_args(output)
    assert error.value.__notes__ == [
        "Input 'count' of NotAMessage.process is annotated with int, which is no message type: "
        "annotate it with a message class such as vantrel.ImgFrame"
    ]
