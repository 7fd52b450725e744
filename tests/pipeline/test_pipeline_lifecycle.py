import threading
import time

import pytest
import vantrel
from support import Plus, Source, wait_until


def test_host_only_pipeline_has_no_default_device(host_pipeline):
    assert host_pipeline.getDefaultDevice() is None
    assert host_pipeline.getDevices() == []
    assert host_pipeline.getAllNodes() == []
    assert not host_pipeline.isBuilt()
    assert not host_pipeline.isRunning()


def test_constructor_keyword_and_signature_errors():
    assert vantrel.Pipeline(createImplicitDevice=False).getDefaultDevice() is None
    with pytest.raises(TypeError):
        vantrel.Pipeline("no")
    with pytest.raises(TypeError):
        vantrel.Pipeline(defaultDevice=None)


@pytest.mark.timeout(60)
@pytest.mark.parametrize(
    "emulated, message",
    [("", "RuntimeError: No available devices"), ("1", "opened EMULATED-0000000001")],
)
def test_implicit_device_search(python_run, emulated, message):
    # The search honours VANTREL_SEARCH_TIMEOUT; without devices it fails with the core's text.
    result = python_run(
        """
        import vantrel
        try:
            print("opened", vantrel.Pipeline().getDefaultDevice().getDeviceId())
        except RuntimeError as e:
            print("RuntimeError:", e)
        """,
        env={"VANTREL_SEARCH_TIMEOUT": "200", "VANTREL_EMULATED_DEVICES": emulated},
    )
    assert result.returncode == 0, result.stderr
    assert message in result.stdout


def test_with_binds_the_same_object_and_stops_on_exit():
    p = vantrel.Pipeline(False)
    with p as entered:
        assert entered is p
        source = entered.create(Source)
        queue = source.output.createOutputQueue()
        p.start()
        assert wait_until(lambda: queue.getSize() == 3)
    assert not p.isRunning()
    # Leaving the block closed the host queues.
    assert queue.isClosed()


def test_with_block_exception_propagates_after_stop():
    p = vantrel.Pipeline(False)
    with pytest.raises(KeyError, match="inside"):
        with p:
            p.create(Source)
            p.start()
            raise KeyError("inside")
    assert not p.isRunning()


def test_leaving_with_stops_a_never_started_pipeline():
    with vantrel.Pipeline(False) as p:
        pass
    with pytest.raises(RuntimeError, match="cannot be started again"):
        p.start()


@pytest.mark.timeout(30)
def test_threaded_and_host_node_exchange_messages_end_to_end(host_pipeline):
    source = host_pipeline.create(Source, 50)
    plus = host_pipeline.create(Plus)
    plus.link_args(source.output)
    plus.inputs["item"].setBlocking(True)
    results = plus.out.createOutputQueue(maxSize=64, blocking=True)
    host_pipeline.start()
    assert host_pipeline.isRunning()
    got = [results.get().getSequenceNum() for _ in range(50)]
    assert got == list(range(100, 150))


@pytest.mark.timeout(30)
def test_run_returns_when_a_node_calls_stop_pipeline():
    class StopAfterOne(vantrel.node.ThreadedHostNode):
        def run(self):
            time.sleep(0.05)
            self.stopPipeline()
            while self.isRunning():
                time.sleep(0.01)

    with vantrel.Pipeline(False) as p:
        node = p.create(StopAfterOne)
        p.run()
        assert not p.isRunning()
        assert not node.isRunning()


@pytest.mark.timeout(30)
def test_run_returns_when_every_node_ended_by_itself():
    p = vantrel.Pipeline(False)
    p.create(Source)
    p.run()
    assert not p.isRunning()


@pytest.mark.timeout(30)
def test_wait_returns_after_stop_from_another_thread(host_pipeline):
    class Forever(vantrel.node.ThreadedHostNode):
        def run(self):
            while self.isRunning():
                time.sleep(0.01)

    host_pipeline.create(Forever)
    host_pipeline.start()
    timer = threading.Timer(0.1, host_pipeline.stop)
    timer.start()
    host_pipeline.wait()
    timer.join()
    assert not host_pipeline.isRunning()


@pytest.mark.timeout(30)
def test_stop_ends_a_run_blocked_in_get(host_pipeline):
    class Reader(vantrel.node.ThreadedHostNode):
        def __init__(self):
            super().__init__()
            self.input = self.createInput()
            self.entered = threading.Event()
            self.ended = threading.Event()

        def run(self):
            self.entered.set()
            try:
                self.input.get()
            finally:
                self.ended.set()

    reader = host_pipeline.create(Reader)
    host_pipeline.start()
    assert reader.entered.wait(5)
    time.sleep(0.05)
    host_pipeline.stop()
    assert reader.ended.is_set()
    assert reader.input.isClosed()


def test_start_twice_and_nodes_after_start_are_refused(host_pipeline):
    host_pipeline.create(Source)
    host_pipeline.start()
    with pytest.raises(RuntimeError, match="already running"):
        host_pipeline.start()
    with pytest.raises(RuntimeError, match="Cannot add nodes"):
        host_pipeline.create(Source)


def test_build_and_node_lookup(host_pipeline):
    source = host_pipeline.create(Source)
    plus = host_pipeline.create(Plus)
    plus.link_args(source.output)
    assert [n.id for n in host_pipeline.getAllNodes()] == [source.id, plus.id]
    assert host_pipeline.getNode(source.id) is source
    assert host_pipeline.getNode(9999) is None
    (connection,) = host_pipeline.getConnections()
    host_pipeline.build()
    assert host_pipeline.isBuilt()
    # Building links the host node's sync subnode to its group input.
    assert len(host_pipeline.getConnections()) == 2
    assert (connection.outputId, connection.outputName) == (source.id, source.output.getName())
    assert (connection.inputId, connection.inputName, connection.inputGroup) == (
        plus.getAllNodes()[0].id,
        "item",
        "inputs",
    )
    document = host_pipeline.serializeToJson()
    assert {node["name"] for node in document["pipeline"]["nodes"]} >= {"Source", "Plus", "Sync"}
    assert "assets" in document and "assets" not in host_pipeline.serializeToJson(includeAssets=False)


def test_remove_unlinks_and_get_node_is_positional_only(host_pipeline):
    source = host_pipeline.create(Source)
    plus = host_pipeline.create(Plus)
    plus.link_args(source.output)
    host_pipeline.remove(plus)
    assert host_pipeline.getAllNodes() == [source]
    assert host_pipeline.getConnections() == []
    with pytest.raises(TypeError):
        host_pipeline.getNode(id=0)


def test_add_keeps_a_python_node_of_another_pipeline_out(host_pipeline):
    with vantrel.Pipeline(False) as other:
        node = other.create(Source)
        with pytest.raises(ValueError, match="already part of a pipeline"):
            host_pipeline.add(node)


@pytest.mark.timeout(30)
def test_process_tasks_returns_at_once_and_times_out(host_pipeline):
    start = time.monotonic()
    host_pipeline.processTasks()
    host_pipeline.processTasks(waitForTasks=True, timeoutSeconds=0.0)
    host_pipeline.processTasks(True, 0.2)
    assert 0.15 < time.monotonic() - start < 3


@pytest.mark.timeout(30)
def test_processing_sent_to_the_pipeline_runs_in_process_tasks(host_pipeline):
    source = host_pipeline.create(Source, 5)
    plus = host_pipeline.create(Plus)
    plus.sendProcessingToPipeline(True)
    plus.link_args(source.output)
    plus.inputs["item"].setBlocking(True)
    results = plus.out.createOutputQueue(16, True)
    host_pipeline.start()
    deadline = time.monotonic() + 10
    while results.getSize() < 5 and time.monotonic() < deadline:
        host_pipeline.processTasks(True, 0.05)
    assert [results.get().getSequenceNum() for _ in range(5)] == [100, 101, 102, 103, 104]


@pytest.mark.timeout(30)
def test_run_processes_tasks_until_the_pipeline_stops():
    seen = []

    class Record(vantrel.node.HostNode):
        def process(self, item):
            seen.append((threading.current_thread() is threading.main_thread(), item.getSequenceNum()))
            if len(seen) == 3:
                self.stopPipeline()

    with vantrel.Pipeline(False) as p:
        source = p.create(Source, 3)
        record = p.create(Record)
        record.sendProcessingToPipeline(True)
        record.link_args(source.output)
        record.inputs["item"].setBlocking(True)
        p.run()
    # Tasks ran on the thread that called run().
    assert seen == [(True, 0), (True, 1), (True, 2)]


@pytest.mark.timeout(60)
def test_a_stop_goes_on_past_nodes_that_do_not_drain_or_do_not_end(python_run):
    # Flood is blocked on an input Idle never takes from: the stop gives up draining it and stopping Idle frees
    # Flood. Slow ignores the stop and ends by itself: it is named in a warning and the stop waits for it. Slow ends
    # once the warning has been written (the process's stderr is relayed through a pipe that watches for it), so it
    # outlasts the stop's deadline however long that is.
    result = python_run(
        """
        import os
        import sys
        import threading
        import time
        import vantrel

        warned = threading.Event()
        relayed, stderr = os.pipe()
        original = os.dup(2)
        os.dup2(stderr, 2)
        os.close(stderr)

        def relay():
            with os.fdopen(relayed, "rb") as lines:
                for line in lines:
                    os.write(original, line)
                    if b"did not end within the stop's deadline" in line:
                        warned.set()

        relaying = threading.Thread(target=relay, daemon=True)
        relaying.start()

        class Flood(vantrel.node.ThreadedHostNode):
            def __init__(self):
                super().__init__()
                self.output = self.createOutput()
            def run(self):
                while True:
                    self.output.send(vantrel.Buffer())

        class Idle(vantrel.node.ThreadedHostNode):
            def __init__(self):
                super().__init__()
                self.input = self.createInput(blocking=True, queueSize=1)
            def run(self):
                while self.isRunning():
                    time.sleep(0.01)

        class Slow(vantrel.node.ThreadedHostNode):
            def run(self):
                warned.wait(30)
                print("slow ended")

        with vantrel.Pipeline(False) as p:
            idle = p.create(Idle)
            p.create(Flood).output.link(idle.input)
            p.create(Slow)
            p.start()
            time.sleep(0.2)
        print("stopped")
        sys.stderr.flush()
        os.dup2(original, 2)  # the pipe's last writer closed: the relay writes what is left and ends
        relaying.join(10)
        """
    )
    assert result.returncode == 0, result.stderr
    assert result.stdout.split() == ["slow", "ended", "stopped"]
    warnings = [line for line in result.stderr.splitlines() if "did not end within the stop's deadline" in line]
    assert len(warnings) == 1 and "Slow" in warnings[0], result.stderr


class SlowHostNode(vantrel.node.HostNode):
    """Records each message's sequence number, slowly."""

    def __init__(self):
        super().__init__()
        self.seen = []

    def process(self, item):
        time.sleep(0.05)
        self.seen.append(item.getSequenceNum())


class SlowThreadedHostNode(vantrel.node.ThreadedHostNode):
    """The same work in a loop of its own."""

    def __init__(self):
        super().__init__()
        self.input = self.createInput(blocking=True, queueSize=10)
        self.seen = []

    def link_args(self, output):
        output.link(self.input)

    def run(self):
        while self.isRunning():
            try:
                item = self.input.get()
            except vantrel.MessageQueue.QueueException:
                return
            time.sleep(0.05)
            self.seen.append(item.getSequenceNum())


@pytest.mark.timeout(60)
@pytest.mark.parametrize("slow", [SlowHostNode, SlowThreadedHostNode], ids=["HostNode", "ThreadedHostNode"])
def test_stop_processes_what_waits_in_front_of_a_host_node(host_pipeline, slow):
    # Source has sent all five and ended; most of them still wait for the slow node when the stop comes.
    source = host_pipeline.create(Source, 5)
    node = host_pipeline.create(slow)
    node.link_args(source.output)
    host_pipeline.start()
    assert wait_until(lambda: not source.isRunning() and len(node.seen) >= 1)
    host_pipeline.stop()
    assert node.seen == [0, 1, 2, 3, 4]


# A receive on a pipeline nobody started would wait for ever without a word: once it has waited the warning delay
# (shortened here) the log says so once, naming the queue and start(), and the receive goes on waiting.
@pytest.mark.timeout(30)
def test_a_get_on_a_pipeline_never_started_warns_once_and_goes_on(host_pipeline, monkeypatch, capfd):
    monkeypatch.setenv("VANTREL_QUEUE_WAIT_WARNING", "0.2")
    source = host_pipeline.create(Source)
    results = source.output.createOutputQueue()
    ended = []

    def receive():
        try:
            results.get()
        except vantrel.MessageQueue.QueueException as error:
            ended.append(str(error))

    reader = threading.Thread(target=receive)
    reader.start()
    log = []

    def warned():
        log.append(capfd.readouterr().err)
        return "has waited" in "".join(log)

    try:
        assert wait_until(warned, timeout=20), "".join(log)
        time.sleep(0.5)  # more slices of the same wait
        log.append(capfd.readouterr().err)
        assert reader.is_alive()
    finally:
        results.close()
        reader.join(10)
    assert ended == ["MessageQueue was closed"]
    (line,) = [line for line in "".join(log).splitlines() if "has waited" in line]
    assert f"MessageQueue '{results.getName()}' has waited" in line
    assert (
        f"but the pipeline of Node 'Source' (id {source.id}) was never started: nothing is sent before its start(); "
        "the wait goes on"
    ) in line
