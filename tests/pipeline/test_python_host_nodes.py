import threading

import pytest
import vantrel
from support import Plus, Source, wait_until


def test_host_node_classes_live_in_the_node_module():
    assert vantrel.node.ThreadedHostNode.__module__ == "vantrel.node"
    assert issubclass(vantrel.node.HostNode, vantrel.node.ThreadedHostNode)
    assert issubclass(vantrel.node.ThreadedHostNode, vantrel.ThreadedNode)


def test_create_input_and_output_defaults_and_arguments(host_pipeline):
    node = host_pipeline.create(Source)
    i = node.createInput(
        name="x",
        group="g",
        blocking=False,
        queueSize=7,
        types=[vantrel.Node.DatatypeHierarchy(vantrel.DatatypeEnum.NNData, False)],
        waitForMessage=True,
    )
    assert (i.getName(), i.getGroup(), i.getBlocking(), i.getMaxSize(), i.getWaitForMessage()) == (
        "x",
        "g",
        False,
        7,
        True,
    )
    o = node.createOutput(name="y", group="h", possibleDatatypes=[])
    assert (o.getName(), o.getGroup(), o.getPossibleDatatypes()) == ("y", "h", [])
    with pytest.raises(ValueError, match="must not be negative"):
        node.createInput(queueSize=-1)


def test_host_node_members(host_pipeline):
    plus = host_pipeline.create(Plus)
    assert isinstance(plus.inputs, vantrel.Node.InputMap)
    assert plus.out.getName() == "out"
    assert plus.runOnHost() and not plus.isBuiltInNode()
    sync = plus.getAllNodes()[0]
    assert sync.getName() == "Sync" and sync.getAlias() == "sync"
    plus.runSyncingOnHost()
    plus.runSyncingOnDevice()
    plus.sendProcessingToPipeline(False)


@pytest.mark.timeout(30)
def test_groups_are_synchronised_by_input_name(host_pipeline):
    class Pair(vantrel.node.HostNode):
        def process(self, left, right):
            result = vantrel.Buffer()
            result.setSequenceNum(left.getSequenceNum() * 10 + right.getSequenceNum())
            return result

    a = host_pipeline.create(Source, 3)
    b = host_pipeline.create(Source, 3)
    pair = host_pipeline.create(Pair)
    pair.link_args(a.output, b.output)
    for name in ("left", "right"):
        pair.inputs[name].setBlocking(True)
    out = pair.out.createOutputQueue(8, True)
    host_pipeline.start()
    assert [out.get().getSequenceNum() for _ in range(3)] == [0, 11, 22]


@pytest.mark.timeout(30)
@pytest.mark.parametrize("replaced", [False, True], ids=["prelude processGroup", "processGroup replaced on the class"])
def test_one_input_process_gets_the_message_and_a_replaced_process_group_is_kept(host_pipeline, replaced):
    seen = []

    class One(vantrel.node.HostNode):
        def process(self, item):
            seen.append(type(item))
            result = vantrel.Buffer()
            result.setSequenceNum(item.getSequenceNum() + 100)
            return result

    if replaced:

        def processGroup(self, group):  # noqa: N802  the name the core calls
            seen.append(type(group))
            result = vantrel.Buffer()
            result.setSequenceNum(group["item"].getSequenceNum() + 200)
            return result

        One.processGroup = processGroup
    source = host_pipeline.create(Source, 3)
    one = host_pipeline.create(One)
    one.link_args(source.output)
    one.inputs["item"].setBlocking(True)
    out = one.out.createOutputQueue(8, True)
    host_pipeline.start()
    offset = 200 if replaced else 100
    assert [out.get().getSequenceNum() for _ in range(3)] == [offset, offset + 1, offset + 2]
    assert seen == [vantrel.MessageGroup if replaced else vantrel.Buffer] * 3


@pytest.mark.timeout(30)
def test_process_group_returning_none_sends_nothing(host_pipeline):
    calls = []

    class Quiet(vantrel.node.HostNode):
        def process(self, item):
            calls.append(item.getSequenceNum())

    source = host_pipeline.create(Source, 3)
    quiet = host_pipeline.create(Quiet)
    quiet.link_args(source.output)
    quiet.inputs["item"].setBlocking(True)
    out = quiet.out.createOutputQueue()
    host_pipeline.start()
    assert wait_until(lambda: len(calls) == 3)
    assert out.getSize() == 0


@pytest.mark.timeout(30)
def test_on_start_and_on_stop_run_once(host_pipeline):
    events = []

    class Lifecycle(vantrel.node.ThreadedHostNode):
        def onStart(self):
            events.append(("start", threading.current_thread() is threading.main_thread()))
            super().onStart()  # the core default: nothing, and no recursion

        def onStop(self):
            events.append(("stop", None))

        def run(self):
            events.append(("run", threading.current_thread() is threading.main_thread()))

    host_pipeline.create(Lifecycle)
    host_pipeline.start()
    host_pipeline.stop()
    assert events == [("start", True), ("run", False), ("stop", None)]


def test_methods_called_from_python(host_pipeline):
    class Runs(vantrel.node.ThreadedHostNode):
        def run(self):
            self.ran = True

    node = host_pipeline.create(Runs)
    node.run()
    assert node.ran
    plus = host_pipeline.create(Plus)
    group = vantrel.MessageGroup()
    item = vantrel.Buffer()
    item.setSequenceNum(5)
    group["item"] = item
    assert plus.processGroup(group).getSequenceNum() == 105
    with pytest.raises(RuntimeError, match='Tried to call pure virtual function "ThreadedHostNode::run"'):
        host_pipeline.create(type("NoRun", (vantrel.node.ThreadedHostNode,), {})).run()


def test_host_node_base_process_group_is_pure_virtual():
    with vantrel.Pipeline(False):
        with pytest.warns(DeprecationWarning):
            node = vantrel.node.HostNode()
        with pytest.raises(RuntimeError, match='Tried to call pure virtual function "HostNode::processGroup"'):
            node.processGroup(vantrel.MessageGroup())


def test_set_python_node_name_only_names_python_nodes(host_pipeline):
    node = host_pipeline.create(Source)
    node._setPythonNodeName("Renamed")
    assert node.getName() == "Renamed"


NODE_FAILURES = """
from support import wait_for_stop
import vantrel

class Source(vantrel.node.ThreadedHostNode):
    def __init__(self):
        super().__init__()
        self.output = self.createOutput()
    def run(self):
        self.output.send(vantrel.Buffer())

class Fails(vantrel.node.HostNode):
    def process(self, item):
        {process}

try:
    with vantrel.Pipeline(False) as p:
        source = p.create(Source)
        node = p.create(Fails)
        node.link_args(source.output)
        p.start()
        wait_for_stop(p)  # a failing node stops the pipeline
        print("still running:", p.isRunning())
except RuntimeError as error:
    print("raised:", error)
print("done")
"""


@pytest.mark.timeout(60)
@pytest.mark.parametrize(
    "process, logged",
    [
        ("raise ValueError('bad value')", "ValueError: bad value"),
        ("return 42", "The process of HostNode 'Fails' returned an object of type int; it may return a message"),
        (
            "raise vantrel.MessageQueue.QueueException('closed early')",
            "Node threw an exception and stopped: closed early",
        ),
    ],
)
def test_errors_in_process_group_stop_the_pipeline_are_logged_and_raised(python_run, process, logged):
    result = python_run(NODE_FAILURES.format(process=process))
    assert result.returncode == 0, result.stderr
    assert "still running: False" in result.stdout
    assert "raised: Node 'Fails'" in result.stdout
    assert "done" in result.stdout
    assert logged in result.stderr


@pytest.mark.timeout(60)
@pytest.mark.parametrize(
    "body, logged",
    [
        ("pass", 'Tried to call pure virtual function \\"ThreadedHostNode::run\\"'),
        ("def run(self):\n        raise ValueError('from run')", "ValueError: from run"),
    ],
)
def test_errors_in_run_are_logged_and_raised(python_run, body, logged):
    result = python_run(
        f"""
from support import wait_for_stop
import vantrel

class Node(vantrel.node.ThreadedHostNode):
    {body}

try:
    with vantrel.Pipeline(False) as p:
        p.create(Node)
        p.start()
        wait_for_stop(p)  # a failing node stops the pipeline
except RuntimeError as error:
    print("raised:", error)
"""
    )
    assert result.returncode == 0, result.stderr
    assert "raised: Node 'Node'" in result.stdout
    assert logged.replace("\\\\", "\\").replace('\\"', '"') in result.stderr


@pytest.mark.timeout(60)
def test_a_run_blocked_in_get_ends_quietly_on_stop(python_run):
    # The queue exception raised in Python reaches the core as its own queue
    # exception: the node ends without an error being logged.
    result = python_run(
        """
import time
import vantrel

class Reader(vantrel.node.ThreadedHostNode):
    def __init__(self):
        super().__init__()
        self.input = self.createInput()
    def run(self):
        self.input.get()

with vantrel.Pipeline(False) as p:
    p.create(Reader)
    p.start()
    time.sleep(0.2)
print("done")
"""
    )
    assert result.returncode == 0, result.stderr
    assert "done" in result.stdout
    assert "error" not in result.stderr.lower()


@pytest.mark.timeout(60)
def test_host_node_without_process_group_fails_at_run_time(python_run):
    result = python_run(
        """
import warnings
from support import wait_for_stop
import vantrel
warnings.simplefilter("ignore")

class Source(vantrel.node.ThreadedHostNode):
    def __init__(self):
        super().__init__()
        self.output = self.createOutput()
    def run(self):
        self.output.send(vantrel.Buffer())

try:
    with vantrel.Pipeline(False) as p:
        source = p.create(Source)
        node = vantrel.node.HostNode()
        source.output.link(node.inputs["x"])
        p.start()
        wait_for_stop(p)  # a failing node stops the pipeline
except RuntimeError as error:
    print("raised:", error)
"""
    )
    assert result.returncode == 0, result.stderr
    assert 'Tried to call pure virtual function "HostNode::processGroup"' in result.stderr
    assert (
        "raised: Node 'HostNode' (id 1) failed: Tried to call pure virtual function \"HostNode::processGroup\""
        in result.stdout
    )
