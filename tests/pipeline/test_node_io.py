import gc
import warnings
import weakref

import numpy as np
import pytest
import vantrel
from support import Source, Two, wait_until

Node = vantrel.Node
DT = vantrel.DatatypeEnum


@pytest.fixture
def two(host_pipeline):
    return host_pipeline.create(Two), host_pipeline.create(Two)


def test_node_cannot_be_constructed():
    with pytest.raises(TypeError):
        Node()


@pytest.mark.parametrize(
    "member, value",
    [
        (Node.Input.Type.SReceiver, 0),
        (Node.Input.Type.MReceiver, 1),
        (Node.Output.Type.MSender, 0),
        (Node.Output.Type.SSender, 1),
    ],
)
def test_endpoint_type_values(member, value):
    assert int(member) == value


def test_datatype_hierarchy_is_positional_and_takes_numpy_bools():
    h = Node.DatatypeHierarchy(DT.ImgFrame, np.bool_(True))
    assert (h.datatype, h.descendants) == (DT.ImgFrame, True)
    h.descendants = False
    assert not h.descendants
    with pytest.raises(TypeError):
        Node.DatatypeHierarchy(datatype=DT.ImgFrame, descendants=True)


def test_created_input_and_output_defaults(host_pipeline):
    node = host_pipeline.create(Source)
    i = node.createInput()
    o = node.createOutput()
    assert i.getMaxSize() == 3 and i.getBlocking() and i.getGroup() == ""
    assert i.getType() == Node.Input.Type.SReceiver
    assert not i.getWaitForMessage()
    assert [(h.datatype, h.descendants) for h in i.getPossibleDatatypes()] == [(DT.Buffer, True)]
    assert i.getName() and i.getName() != node.createInput().getName()
    assert o.getType() == Node.Output.Type.MSender
    assert [(h.datatype, h.descendants) for h in o.getPossibleDatatypes()] == [(DT.Buffer, True)]
    assert o.getName() and o.getName() != node.createOutput().getName()
    assert isinstance(i, vantrel.MessageQueue)
    assert i.getParent() is node and o.getParent() is node


@pytest.mark.parametrize(
    "cls, args, text",
    [
        (Node.Input, {}, "Constructing Input explicitly is deprecated, use createInput method instead."),
        (Node.Output, {}, "Constructing Output explicitly is deprecated, use createOutput method instead."),
    ],
)
def test_deprecated_constructors(host_pipeline, cls, args, text):
    node = host_pipeline.create(Source)
    with pytest.warns(DeprecationWarning) as record:
        endpoint = cls(node)
    assert [str(w.message) for w in record] == [text]
    assert endpoint.getParent() is node
    before = len(node.getInputRefs()) + len(node.getOutputRefs())
    with warnings.catch_warnings():
        warnings.simplefilter("error", DeprecationWarning)
        with pytest.raises(DeprecationWarning):
            cls(node, name="never")
    assert len(node.getInputRefs()) + len(node.getOutputRefs()) == before


def test_deprecated_input_defaults(host_pipeline):
    node = host_pipeline.create(Source)
    with pytest.warns(DeprecationWarning):
        i = Node.Input(node)
    assert (i.getMaxSize(), i.getBlocking(), i.getGroup(), i.getWaitForMessage()) == (3, True, "", False)
    assert i.getType() == Node.Input.Type.SReceiver
    assert [(h.datatype, h.descendants) for h in i.possibleDatatypes] == [(DT.Buffer, True)]


def test_dropped_endpoints_stay_with_their_node(host_pipeline):
    node = host_pipeline.create(Source)
    name = node.createInput("kept").getName()
    gc.collect()
    kept = node.getInputRef("kept")
    assert kept is not None and kept.getName() == name
    kept.send(vantrel.Buffer())
    assert kept.getSize() == 1
    node.createOutput("gone")
    gc.collect()
    assert node.getOutputRef("gone").getName() == "gone"


def test_endpoint_kept_after_its_node_refuses_the_node():
    with vantrel.Pipeline(False) as p:
        output = p.create(Two).output
    del p
    gc.collect()
    assert output.getName() == "out"
    with pytest.raises(RuntimeError, match="no longer exists"):
        output.getParent()


def test_possible_datatypes_from_pairs(host_pipeline):
    node = host_pipeline.create(Two)
    node.output.setPossibleDatatypes([(DT.ImgFrame, False), (DT.Buffer, True)])
    assert [(h.datatype, h.descendants) for h in node.output.getPossibleDatatypes()] == [
        (DT.ImgFrame, False),
        (DT.Buffer, True),
    ]
    node.input.setPossibleDatatypes([Node.DatatypeHierarchy(DT.NNData, True)])
    assert node.input.possibleDatatypes[0].datatype == DT.NNData
    node.input.possibleDatatypes = []
    assert node.input.getPossibleDatatypes() == []
    with pytest.raises(TypeError):
        node.input.setPossibleDatatypes([(DT.NNData,)])


def test_output_name_and_group(host_pipeline):
    o = host_pipeline.create(Two).output
    o.setName("renamed")
    o.setGroup("")
    assert (o.getName(), o.getGroup()) == ("renamed", "")


def test_queue_defaults(host_pipeline):
    node = host_pipeline.create(Two)
    q = node.output.createOutputQueue()
    assert (q.getMaxSize(), q.getBlocking()) == (16, False)
    iq = node.input.createInputQueue()
    assert isinstance(iq, vantrel.InputQueue)
    with pytest.raises(TypeError):
        node.output.createOutputQueue(-1)


def test_link_send_and_unlink(two):
    a, b = two
    assert a.output.canConnect(b.input) and a.output.isSamePipeline(b.input)
    a.output.link(b.input)
    assert b.input.isConnected()
    with pytest.raises(ValueError, match="already linked"):
        a.output.link(b.input)
    message = vantrel.Buffer()
    a.output.send(message)
    assert b.input.tryGet() is message
    for _ in range(3):
        assert a.output.trySend(vantrel.Buffer())
    assert not a.output.trySend(vantrel.Buffer())
    a.output.unlink(b.input)
    assert not b.input.isConnected()
    with pytest.raises(ValueError, match="not linked"):
        a.output.unlink(b.input)
    with pytest.raises(TypeError):
        a.output.send(None)


@pytest.mark.parametrize(
    "produced, accepted, text",
    [
        ([(DT.ImgFrame, False)], [(DT.IMUData, False)], "output produces [ImgFrame], input accepts [IMUData]"),
        (
            [(DT.Buffer, True)],
            [(DT.ImgFrame, False), (DT.NNData, True)],
            "output produces [Buffer and its descendants], input accepts [ImgFrame, NNData and its descendants]",
        ),
    ],
)
def test_link_errors_name_the_message_types(two, produced, accepted, text):
    a, b = two
    a.output.setPossibleDatatypes(produced)
    b.input.setPossibleDatatypes(accepted)
    with pytest.raises(ValueError) as caught:
        a.output.link(b.input)
    assert str(caught.value).endswith(f"incompatible message types ({text})")


def test_link_checks_types_and_pipelines(two):
    a, b = two
    b.input.setPossibleDatatypes([(DT.ImgFrame, False)])
    assert not a.output.canConnect(b.input)
    with pytest.raises(ValueError, match="incompatible message types"):
        a.output.link(b.input)
    with vantrel.Pipeline(False) as other:
        c = other.create(Two)
    assert not a.output.isSamePipeline(c.input)
    with pytest.raises(ValueError, match="different pipelines"):
        a.output.link(c.input)


def test_refs_are_the_nodes_own_objects_and_copies_are_not(host_pipeline):
    node = host_pipeline.create(Two)
    assert node.getInputRef("in") is node.input
    assert node.getInputRefs() == [node.input]
    assert node.getInputRefs()[0] is node.getInputRefs()[0]
    assert node.getOutputRef("nothing") is None
    assert node.getInputRef("", "in") is node.input
    copies = node.getInputs()
    assert copies[0] is not node.input and copies[0].getName() == "in"
    assert node.getInputs()[0] is not copies[0]
    names = {o.getName() for o in node.getOutputs()}
    assert {"out", "pipelineEventOutput"} <= names


def test_input_copies_hold_the_queued_messages(host_pipeline):
    node = host_pipeline.create(Two)
    first, second = vantrel.Buffer(), vantrel.Buffer()
    node.input.send(first)
    node.input.send(second)
    (copy,) = node.getInputs()
    assert copy.getSize() == 2
    assert copy.tryGet() is first
    assert node.input.getSize() == 2


def test_input_queue_sends_into_the_input(host_pipeline):
    node = host_pipeline.create(Two)
    queue = node.input.createInputQueue(maxSize=4, blocking=True)
    host_pipeline.start()
    for i in range(3):
        message = vantrel.Buffer()
        message.setSequenceNum(i)
        queue.send(message)
    assert wait_until(lambda: node.input.getSize() == 3)
    assert [node.input.get().getSequenceNum() for _ in range(3)] == [0, 1, 2]
    assert queue.trySend(vantrel.Buffer())


def test_alias_id_and_questions(host_pipeline):
    node = host_pipeline.create(Two)
    node.setAlias("first")
    assert node.getAlias() == "first" and node.getName() == "Two"
    assert node.id == 0
    with pytest.raises(AttributeError):
        node.id = 3
    assert not node.isSourceNode()
    assert node.getAllNodes() == []
    assert node.getParentPipeline().getAllNodes() == [node]
    assert isinstance(node.getAssetManager(), vantrel.AssetManager)


def test_connection_records(two, host_pipeline):
    a, b = two
    a.output.link(b.input)
    (c,) = host_pipeline.getConnections()
    assert (c.outputId, c.outputName, c.outputGroup, c.inputId, c.inputName, c.inputGroup) == (
        a.id,
        "out",
        "",
        b.id,
        "in",
        "",
    )
    c.inputName = "x"
    assert c.inputName == "x"
    with pytest.raises(TypeError):
        Node.Connection()


def test_bridges_and_source_devices_are_empty_on_the_host(host_pipeline):
    node = host_pipeline.create(Two)
    assert node.input.getXLinkBridge() is None
    assert node.output.getXLinkBridge() is None
    assert node.input.getSourceDevice() is None


def test_getParent_keeps_node_alive():
    with vantrel.Pipeline(False) as p:
        node = p.create(Two)
    ref = weakref.ref(node)
    parent = node.input.getParent()
    del node, p
    gc.collect()
    assert ref() is parent


def test_endpoints_stored_on_their_node_leave_no_cycle():
    class Holder(vantrel.node.ThreadedHostNode):
        def __init__(self):
            super().__init__()
            with warnings.catch_warnings():
                warnings.simplefilter("ignore", DeprecationWarning)
                self.legacy = Node.Input(self)
            self.created = self.createOutput()

        def run(self):
            pass

    p = vantrel.Pipeline(False)
    ref = weakref.ref(p.create(Holder))
    del p
    gc.collect()
    assert ref() is None
