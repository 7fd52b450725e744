import subprocess
import sys
import typing

import pytest
import vantrel
from support import Source

DT = vantrel.DatatypeEnum


def test_module_keeps_the_prelude_functions():
    assert vantrel.createSubnode is vantrel.node.HostNode.createSubnode
    assert vantrel.createSubnode is vantrel.node.ThreadedHostNode.createSubnode
    assert vantrel.node.HostNode.__dict__["__init_subclass__"].__func__ is vantrel.__init_subclass__


@pytest.mark.parametrize(
    "body, text",
    [
        ("pass", "Subclass of HostNode must define method 'process'"),
        ("def process():\n        pass", 'Please use "self" as the first parameter for process method'),
        ("def process(this, a):\n        pass", 'Please use "self" as the first parameter for process method'),
    ],
)
def test_subclass_checks(body, text):
    namespace = {}
    with pytest.raises(AssertionError, match=text):
        exec(f"import vantrel\nclass Bad(vantrel.node.HostNode):\n    {body}\n", namespace)


@pytest.mark.parametrize(
    ("flags", "raised"),
    [([], "AssertionError: Subclass of HostNode must define method 'process'"), (["-O"], "KeyError: 'process'")],
)
def test_the_prelude_runs_as_the_interpreter_would_compile_it(flags, raised):
    """The module runs the prelude compiled at build time; an optimizing interpreter, which drops the assertions,
    compiles the text instead, as it always did."""
    code = (
        "import traceback, vantrel\n"
        "class Good(vantrel.node.HostNode):\n"
        "    def process(self, a: vantrel.ImgFrame):\n"
        "        pass\n"
        "print(Good.input_desc == {'a': vantrel.ImgFrame}, callable(Good.link_args))\n"
        "try:\n"
        "    class Bad(vantrel.node.HostNode):\n"
        "        pass\n"
        "except Exception:\n"
        "    print(traceback.format_exc().strip().splitlines()[-1])\n"
    )
    done = subprocess.run([sys.executable, *flags, "-c", code], capture_output=True, text=True, timeout=60)
    assert done.returncode == 0, done.stderr
    assert done.stdout.splitlines() == ["True True", raised]


def test_threaded_host_node_subclasses_are_not_checked():
    class Free(vantrel.node.ThreadedHostNode):
        pass

    assert not hasattr(Free, "input_desc")


def test_descriptions_from_the_process_signature():
    class Described(vantrel.node.HostNode):
        def process(self, a: vantrel.ImgFrame, b):
            pass

    assert Described.input_desc == {"a": vantrel.ImgFrame, "b": None}
    assert Described.output_desc is None

    class Returns(vantrel.node.HostNode):
        def process(self) -> vantrel.Buffer:
            pass

    assert Returns.input_desc == {} and Returns.output_desc is vantrel.Buffer


def test_process_group_passes_messages_by_input_name(host_pipeline):
    calls = []

    class Ordered(vantrel.node.HostNode):
        def process(self, a, b):
            calls.append((a, b))
            return b

    node = host_pipeline.create(Ordered)
    group = vantrel.MessageGroup()
    first, second = vantrel.Buffer(), vantrel.Buffer()
    group["b"] = second
    group["a"] = first
    assert node.processGroup(group) is second
    assert calls == [(first, second)]


def test_process_group_uses_the_process_of_class_creation(host_pipeline):
    class Early(vantrel.node.HostNode):
        def process(self, a):
            return a

    Early.process = lambda self, a: None
    node = host_pipeline.create(Early)
    group = vantrel.MessageGroup()
    message = vantrel.Buffer()
    group["a"] = message
    assert node.processGroup(group) is message


class Frames(vantrel.node.HostNode):
    def process(self, frame: vantrel.ImgFrame, anything):
        pass


class Digits(vantrel.node.HostNode):
    def process(self, x: type("Frame2", (), {})):
        pass


class Ints(vantrel.node.HostNode):
    def process(self, x: int):
        pass


class Tensors(vantrel.node.HostNode):
    def process(self, x: vantrel.NNData if hasattr(vantrel, "NNData") else type("NNData", (), {})):
        pass


@pytest.fixture
def output(host_pipeline):
    return host_pipeline.create(Source).output


def test_link_args_links_and_returns_the_node(host_pipeline, output):
    output.setPossibleDatatypes([(DT.ImgFrame, True)])
    other = host_pipeline.create(Source).output
    node = host_pipeline.create(Frames)
    assert node.link_args(output, other) is node
    assert node.inputs["frame"].isConnected() and node.inputs["anything"].isConnected()


def test_link_args_accepts_descendant_outputs(host_pipeline, output):
    output.setPossibleDatatypes([(DT.Buffer, False)])

    class AnyBuffer(vantrel.node.HostNode):
        def process(self, x: vantrel.Buffer):
            pass

    node = host_pipeline.create(AnyBuffer)
    node.link_args(output)
    assert node.inputs["x"].isConnected()


@pytest.mark.parametrize(
    "annotation",
    [
        vantrel.ImgFrame | None,
        typing.Optional[vantrel.ImgFrame],  # noqa: UP045
        typing.Annotated[vantrel.ImgFrame, "a camera frame"],
        "vantrel.ImgFrame | None",
    ],
    ids=["union", "optional", "annotated", "string"],
)
def test_link_args_reads_typed_annotations(host_pipeline, output, annotation):
    def process(self, frame):
        pass

    process.__annotations__ = {"frame": annotation}
    Typed = type("Typed", (vantrel.node.HostNode,), {"process": process})
    output.setPossibleDatatypes([(DT.ImgFrame, True)])
    node = host_pipeline.create(Typed)
    assert Typed.input_desc == {"frame": annotation}
    assert node.link_args(output) is node and node.inputs["frame"].isConnected()


def test_link_args_argument_count(host_pipeline, output):
    node = host_pipeline.create(Frames)
    with pytest.raises(AssertionError, match="Number of arguments doesn't match the `process` method"):
        node.link_args(output)
    assert len(node.inputs) == 0


@pytest.mark.parametrize(
    "cls, error, text",
    [
        (Digits, AssertionError, "Security check failed"),
        (Ints, AttributeError, "int"),
    ],
)
def test_link_args_annotation_errors(host_pipeline, output, cls, error, text):
    with pytest.raises(error, match=text):
        host_pipeline.create(cls).link_args(output)


@pytest.mark.parametrize("types", [[(DT.ImgFrame, True)], []])
def test_link_args_type_mismatch(host_pipeline, output, types):
    output.setPossibleDatatypes(types)
    with pytest.raises(TypeError) as error:
        host_pipeline.create(Tensors).link_args(output)
    text = str(error.value)
    assert text.startswith(
        "Input 'x' cannot be linked due to incompatible message types. Input type: DatatypeEnum.NNData Output type: "
    )
    assert text.endswith("DatatypeEnum.ImgFrame" if types else "None")


def test_create_subnode_moves_the_child_under_the_node(host_pipeline):
    class Parent(vantrel.node.ThreadedHostNode):
        def run(self):
            pass

    parent = host_pipeline.create(Parent)
    child = parent.createSubnode(Source, 5)
    assert child.count == 5 and child.getName() == "Source"
    assert host_pipeline.getAllNodes() == [parent]
    assert parent.getAllNodes() == [child]
    assert child.getParentPipeline().getAllNodes() == [parent]
