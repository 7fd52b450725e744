"""Pieces every test area and the benchmarks share (imported by them; not a test module).

The tests find it because tests/ holds the top conftest.py; a benchmark puts
tests/ on its path first.
"""

import hashlib
import json
import re
import threading
import time
from datetime import timedelta

import vantrel

WAIT = timedelta(seconds=10)
# How long a pipeline whose node fails may take to stop: under load the failing node's first message may take a while.
STOP_WAIT = timedelta(seconds=20)


def take(queue, wait=WAIT):
    """The next message of queue; fails the test when none comes within wait."""
    message = queue.get(wait)
    assert message is not None, f"no message within {wait.total_seconds():g} s"
    return message


def wait_until(predicate, timeout=5.0):
    """Polls until predicate() is true; returns its last value."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(0.005)


def wait_for_stop(pipeline, wait=STOP_WAIT, meanwhile=lambda: time.sleep(0.01)):
    """Calls meanwhile() until pipeline stops running or wait has passed; returns whether it stopped."""
    deadline = time.monotonic() + wait.total_seconds()
    while pipeline.isRunning() and time.monotonic() < deadline:
        meanwhile()
    return not pipeline.isRunning()


def ticks_during(call, margin=0.02):
    """Runs call() while another Python thread ticks; returns (result, seconds, ticks well inside the call).

    Only ticks more than `margin` seconds after the call began and before it returned count: a call holding
    the interpreter lock throughout lets none happen there, and a single one shows the other thread ran.
    How many is not a test: a loaded machine runs the other thread as seldom as it likes.
    """
    stop = threading.Event()
    ticks = []

    def tick():
        while not stop.is_set():
            ticks.append(time.monotonic())
            time.sleep(0.001)

    thread = threading.Thread(target=tick)
    thread.start()
    start = time.monotonic()
    try:
        result = call()
    finally:
        end = time.monotonic()
        stop.set()
        thread.join()
    return result, end - start, sum(start + margin < t < end - margin for t in ticks)


def until_applied(exchange, applied, wait=WAIT):
    """Repeats exchange() (send one input, take its result) until applied(result) holds.

    A configuration travels on a link of its own and takes effect from some
    later message on; the bound is time, not a count of messages, so that a
    loaded machine does not run out of messages first. Returns the last result.
    """
    deadline = time.monotonic() + wait.total_seconds()
    while True:
        result = exchange()
        if applied(result) or time.monotonic() > deadline:
            return result


class Source(vantrel.node.ThreadedHostNode):
    """Sends buffers with sequence numbers 0..count-1, then returns."""

    def __init__(self, count=3):
        super().__init__()
        self.count = count
        self.output = self.createOutput()

    def run(self):
        for i in range(self.count):
            message = vantrel.Buffer()
            message.setSequenceNum(i)
            self.output.send(message)


class Plus(vantrel.node.HostNode):
    """Answers each message with its sequence number plus 100."""

    def process(self, item):
        result = vantrel.Buffer()
        result.setSequenceNum(item.getSequenceNum() + 100)
        return result


class Two(vantrel.node.ThreadedHostNode):
    """One input "in" and one output "out", and no work."""

    def __init__(self):
        super().__init__()
        self.input = self.createInput("in")
        self.output = self.createOutput("out")

    def run(self):
        pass


def benchmark_through_sync(pipeline, per_report):
    """Two BenchmarkOut nodes feeding the two inputs of a Sync (threshold wide enough
    to pair any two) into a BenchmarkIn reporting every per_report groups; returns
    the BenchmarkIn and the two BenchmarkOut input queues that seed the sources."""
    sources = [pipeline.create(vantrel.node.BenchmarkOut) for _ in range(2)]
    sync = pipeline.create(vantrel.node.Sync)
    sync.setSyncThreshold(timedelta(seconds=1))
    sink = pipeline.create(vantrel.node.BenchmarkIn)
    sink.sendReportEveryNMessages(per_report)
    sink.measureIndividualLatencies(False)
    feeds = []
    for name, source in zip("ab", sources, strict=True):
        source.out.link(sync.inputs[name])
        feeds.append(source.input.createInputQueue())
    sync.out.link(sink.input)
    return sink, feeds


def plant_zoo_model(cache, model, platform, name, data):
    """Puts a model file in the model zoo's cache `cache` as a download of `model` for `platform` would leave it:
    an entry named by the model and the SHA-256 of its description's JSON, private to this user."""
    description = {
        "model": model,
        "platform": platform,
        "optimization_level": "",
        "compression_level": "",
        "snpe_version": "",
        "model_precision_type": "",
    }
    digest = hashlib.sha256(json.dumps(description, sort_keys=True, separators=(",", ":")).encode()).hexdigest()
    folder = cache / f"{re.sub(r'[^A-Za-z0-9._-]', '_', model)[:48]}-{digest}"
    folder.mkdir(parents=True)
    cache.chmod(0o700)
    folder.chmod(0o700)
    (folder / name).write_bytes(data)
    (folder / ".complete").write_text(name + "\n")
