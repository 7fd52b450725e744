"""A node's failure stops its pipeline and reaches the caller of wait, run and processTasks."""

import re

import pytest
import vantrel
from support import Source, wait_until


class FailingRun(vantrel.node.ThreadedHostNode):
    def run(self):
        raise ValueError("from run")


class Consumer(vantrel.node.ThreadedHostNode):
    """Reads its input until the pipeline stops it."""

    def __init__(self):
        super().__init__()
        self.input = self.createInput()

    def run(self):
        while self.isRunning():
            self.input.get()


def failing_host_node(body):
    namespace = {"vantrel": vantrel, "MessageQueue": vantrel.MessageQueue}
    exec(f"class Fails(vantrel.node.HostNode):\n    def process(self, item):\n        {body}\n", namespace)
    return namespace["Fails"]


def node_error_text(name):
    return rf"^Node '{name}' \(id \d+\) failed: "


@pytest.mark.timeout(30)
@pytest.mark.parametrize(
    "body, cause_type, cause_text",
    [
        ("raise ValueError('bad value')", ValueError, "bad value"),
        (
            "import numpy; return numpy.zeros(3)",
            RuntimeError,
            "The process of HostNode 'Fails' returned an object of type numpy.ndarray; it may return a message "
            "(vantrel.Buffer or a subclass such as vantrel.ImgFrame) or None",
        ),
        ("raise MessageQueue.QueueException('closed early')", vantrel.MessageQueue.QueueException, "closed early"),
    ],
)
def test_a_failing_host_node_stops_the_pipeline_and_wait_raises(host_pipeline, body, cause_type, cause_text):
    source = host_pipeline.create(Source)
    fails = host_pipeline.create(failing_host_node(body))
    fails.link_args(source.output)
    consumer = host_pipeline.create(Consumer)
    host_pipeline.start()
    with pytest.raises(RuntimeError, match=node_error_text("Fails")) as raised:
        host_pipeline.wait()
    assert f"(id {fails.id})" in str(raised.value)
    cause = raised.value.__cause__
    assert type(cause) is cause_type
    assert cause_text in str(cause)
    assert not host_pipeline.isRunning()
    assert not consumer.isRunning()
    # The failure stays: later waits raise it again; stop() ends quietly.
    with pytest.raises(RuntimeError, match=node_error_text("Fails")):
        host_pipeline.wait()
    host_pipeline.stop()


@pytest.mark.timeout(30)
def test_a_queue_closed_by_a_stop_has_no_note(host_pipeline):
    source = host_pipeline.create(Source)
    results = source.output.createOutputQueue()
    host_pipeline.start()
    host_pipeline.stop()
    with pytest.raises(vantrel.MessageQueue.QueueException, match="^MessageQueue was closed$") as raised:
        results.get()
    assert not hasattr(raised.value, "__notes__")


# Leaving the block stops the pipeline: a get() after it keeps the text and says why the queue closed.
@pytest.mark.timeout(30)
def test_a_queue_closed_by_leaving_the_with_block_says_so():
    with vantrel.Pipeline(False) as pipeline:
        source = pipeline.create(Source)
        results = source.output.createOutputQueue()
        pipeline.start()
        assert results.get(5.0).getSequenceNum() == 0
    with pytest.raises(vantrel.MessageQueue.QueueException) as raised:
        results.get()
    assert str(raised.value) == "MessageQueue was closed"
    assert raised.value.__notes__ == [
        f"Queue '{results.getName()}' was closed when the pipeline stopped: "
        "leaving the pipeline's `with` block stops it; take the messages inside the block"
    ]


@pytest.mark.timeout(30)
def test_the_python_exception_object_itself_is_the_cause(host_pipeline):
    error = KeyError("the very object")

    class Raises(vantrel.node.ThreadedHostNode):
        def run(self):
            raise error

    host_pipeline.create(Raises)
    host_pipeline.start()
    with pytest.raises(RuntimeError) as raised:
        host_pipeline.wait()
    assert raised.value.__cause__ is error
    assert raised.value.__cause__.__traceback__ is not None


@pytest.mark.timeout(30)
def test_run_raises_when_its_last_node_fails(host_pipeline):
    host_pipeline.create(FailingRun)
    with pytest.raises(RuntimeError, match=node_error_text("FailingRun") + "ValueError: from run$") as raised:
        host_pipeline.run()
    assert isinstance(raised.value.__cause__, ValueError)
    assert not host_pipeline.isRunning()


@pytest.mark.timeout(30)
def test_run_raises_and_stops_while_other_nodes_keep_going(host_pipeline):
    consumer = host_pipeline.create(Consumer)
    host_pipeline.create(FailingRun)
    with pytest.raises(RuntimeError, match=node_error_text("FailingRun")):
        host_pipeline.run()
    assert not consumer.isRunning()


@pytest.mark.timeout(30)
def test_a_missing_run_is_the_node_failure(host_pipeline):
    class NoRun(vantrel.node.ThreadedHostNode):
        pass

    host_pipeline.create(NoRun)
    host_pipeline.start()
    with pytest.raises(
        RuntimeError,
        match=node_error_text("NoRun") + re.escape('Tried to call pure virtual function "ThreadedHostNode::run"'),
    ):
        host_pipeline.wait()


@pytest.mark.timeout(30)
def test_process_tasks_raises_the_failure_of_processing_sent_to_the_pipeline(host_pipeline):
    source = host_pipeline.create(Source)
    fails = host_pipeline.create(failing_host_node("raise ValueError('in a task')"))
    fails.sendProcessingToPipeline(True)
    fails.link_args(source.output)
    host_pipeline.start()
    with pytest.raises(RuntimeError, match=node_error_text("Fails") + "ValueError: in a task$") as raised:
        for _ in range(200):
            host_pipeline.processTasks(True, 0.05)
    assert isinstance(raised.value.__cause__, ValueError)
    assert not host_pipeline.isRunning()


@pytest.mark.timeout(30)
def test_the_pipeline_state_shows_the_failed_node(host_pipeline):
    consumer = host_pipeline.create(Consumer)
    failing = host_pipeline.create(FailingRun)
    host_pipeline.start()
    assert wait_until(lambda: not host_pipeline.isRunning())
    nodes = host_pipeline.getPipelineState().nodes()
    states = nodes.summary().nodeStates
    assert states[failing.id].state == vantrel.NodeState.State.FAILED
    assert states[consumer.id].state != vantrel.NodeState.State.FAILED
    assert int(vantrel.NodeState.State.FAILED) == 4


# A reader waiting on an output queue meets the failure before wait() or the
# end of a `with` block would raise it: the queue's exception keeps its text
# and names the failed node and its error in a note.
@pytest.mark.timeout(30)
def test_consumers_of_a_failed_node_see_the_end_instead_of_waiting(host_pipeline):
    source = host_pipeline.create(Source)
    fails = host_pipeline.create(failing_host_node("raise ValueError('no output')"))
    fails.link_args(source.output)
    queue = fails.out.createOutputQueue()
    host_pipeline.start()
    with pytest.raises(vantrel.MessageQueue.QueueException) as raised:
        queue.get()
    assert str(raised.value) == "MessageQueue was closed"
    assert raised.value.__notes__ == [
        f"Node 'Fails' (id {fails.id}) failed: ValueError: no output; the pipeline stopped and closed its queues"
    ]


@pytest.mark.timeout(30)
def test_leaving_a_with_block_raises_the_failure():
    with pytest.raises(RuntimeError, match=node_error_text("FailingRun")):
        with vantrel.Pipeline(False) as p:
            p.create(FailingRun)
            p.start()
            assert wait_until(lambda: not p.isRunning())


class RaisesWhenStopped(vantrel.node.ThreadedHostNode):
    """Turns the stop into an exception of its own."""

    def __init__(self):
        super().__init__()
        self.input = self.createInput()

    def run(self):
        try:
            self.input.get()
        except vantrel.MessageQueue.QueueException:
            raise ValueError("stopped while reading")  # noqa: B904 (the node fails with an error of its own)


@pytest.mark.timeout(30)
def test_a_stopped_pipeline_ends_quietly():
    with vantrel.Pipeline(False) as p:
        p.create(RaisesWhenStopped)
        p.start()
        assert wait_until(lambda: p.getAllNodes()[0].isRunning())
        p.stop()
        p.wait()
        assert not p.isRunning()
