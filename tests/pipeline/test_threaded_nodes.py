import datetime
import gc
import time

import pytest
import vantrel
from support import wait_until

Event = vantrel.PipelineEvent


class Idle(vantrel.node.ThreadedHostNode):
    def run(self):
        while self.mainLoop():
            time.sleep(0.005)


@pytest.fixture
def traced(host_pipeline):
    """A node whose pipeline events arrive on a queue (debugging on)."""
    host_pipeline.enablePipelineDebugging(True)
    node = host_pipeline.create(Idle)
    queue = node.pipelineEventOutput.createOutputQueue(64, False)
    host_pipeline.start()
    return node, queue


def drain(queue):
    events = []
    while (event := queue.tryGet()) is not None:
        events.append(event)
    return events


def custom(events, source):
    return [e for e in events if e.type == Event.Type.CUSTOM and e.source == source]


def test_classes_cannot_be_constructed():
    for cls in (
        vantrel.NodeGroup,
        vantrel.ThreadedNode,
        vantrel.DeviceNode,
        vantrel.DeviceNodeGroup,
        vantrel.BlockPipelineEvent,
    ):
        with pytest.raises(TypeError):
            cls()
    assert issubclass(vantrel.DeviceNodeGroup, vantrel.DeviceNode)
    assert issubclass(vantrel.DeviceNode, vantrel.ThreadedNode)


def test_running_state_and_log_level(host_pipeline):
    node = host_pipeline.create(Idle)
    assert not node.isRunning()
    node.setLogLevel(vantrel.LogLevel.DEBUG)
    assert node.getLogLevel() == vantrel.LogLevel.DEBUG
    host_pipeline.start()
    assert node.isRunning() and node.mainLoop()
    host_pipeline.stop()
    assert not node.isRunning()
    with pytest.raises(TypeError):
        node.setLogLevel(level=vantrel.LogLevel.INFO)


@pytest.mark.timeout(60)
def test_logging_writes_text_unchanged(python_run):
    result = python_run(
        """
import vantrel
class N(vantrel.node.ThreadedHostNode):
    def run(self): pass
with vantrel.Pipeline(False) as p:
    n = p.create(N)
    n.setLogLevel(vantrel.LogLevel.TRACE)
    n.info("value {x} {}")
    n.critical("critical text")
    n.setLogLevel(vantrel.LogLevel.ERR)
    n.warn("not shown")
"""
    )
    assert result.returncode == 0, result.stderr
    assert "[N] [info] value {x} {}" in result.stderr
    assert "critical text" in result.stderr
    assert "not shown" not in result.stderr


@pytest.mark.timeout(30)
def test_block_event_reports_start_and_end(traced):
    node, queue = traced
    event = node.blockEvent(Event.Type.CUSTOM, "work")
    with event as entered:
        assert entered is event
    reports = custom(drain(queue), "work")
    assert [r.interval for r in reports] == [Event.Interval.START, Event.Interval.END]
    end = reports[1]
    assert end.status == Event.Status.SUCCESS and end.queueSize is None
    assert end.nodeId == node.id and end.getSequenceNum() == reports[0].getSequenceNum()
    del event, entered
    gc.collect()
    (second,) = custom(drain(queue), "work")
    assert second.status == Event.Status.CANCELLED


@pytest.mark.timeout(30)
def test_block_event_cancel_queue_size_and_end_time(traced):
    node, queue = traced
    with node.blockEvent(Event.Type.CUSTOM, "c") as event:
        event.cancel()
        event.setQueueSize(3)
        event.setEndTimestamp(datetime.timedelta(seconds=1.5))
    end = custom(drain(queue), "c")[-1]
    assert end.status == Event.Status.CANCELLED
    assert end.queueSize == 3
    assert end.getTimestamp() == datetime.timedelta(seconds=1.5)
    with pytest.raises(TypeError):
        event.setQueueSize(-1)
    with pytest.raises(TypeError):
        event.setEndTimestamp(2)
    event.setEndTimestamp(1.5)


@pytest.mark.timeout(30)
def test_unentered_event_reports_only_its_end(traced):
    node, queue = traced
    drain(queue)
    event = node.blockEvent(Event.Type.CUSTOM, "lone")
    del event
    gc.collect()
    reports = custom(drain(queue), "lone")
    assert [(r.interval, r.status) for r in reports] == [(Event.Interval.END, Event.Status.SUCCESS)]


@pytest.mark.timeout(30)
def test_exception_in_block_propagates_and_reports_success(traced):
    node, queue = traced
    with pytest.raises(KeyError):
        with node.inputBlockEvent():
            raise KeyError("x")
    ends = [e for e in drain(queue) if e.type == Event.Type.INPUT_BLOCK and e.interval == Event.Interval.END]
    assert ends and ends[0].status == Event.Status.SUCCESS
    with node.outputBlockEvent():
        pass


@pytest.mark.timeout(30)
def test_main_loop_reports_loop_events(traced):
    node, queue = traced
    assert wait_until(lambda: queue.getSize() > 4)
    assert any(e.type == Event.Type.LOOP for e in drain(queue))


def test_no_events_without_debugging(host_pipeline):
    node = host_pipeline.create(Idle)
    queue = node.pipelineEventOutput.createOutputQueue()
    assert not host_pipeline.isPipelineDebuggingEnabled()
    with node.blockEvent(Event.Type.CUSTOM, "quiet"):
        pass
    assert queue.getSize() == 0
