"""Ctrl-C and the end of the process, each in a fresh interpreter: a hang
fails one test, not the suite."""

import signal
import time

import pytest

FOREVER_NODE = """
import time
import vantrel

class Forever(vantrel.node.ThreadedHostNode):
    def run(self):
        while self.isRunning():
            time.sleep(0.01)
"""


@pytest.mark.timeout(60)
@pytest.mark.parametrize("call", ["p.run()", "p.wait()", "p.processTasks(True)", "q.get()"])
def test_ctrl_c_ends_a_blocking_call_and_the_pipeline_keeps_running(ctrl_c_run, call):
    setup = (
        FOREVER_NODE
        + """
p = vantrel.Pipeline(False)
node = p.create(Forever)
q = node.createOutput().createOutputQueue()
"""
    )
    if call != "p.run()":
        setup += "p.start()\n"
    after = """
report["running"] = p.isRunning()
p.stop()
report["running after stop"] = p.isRunning()
"""
    report = ctrl_c_run(call, setup=setup, after=after)
    assert report["outcome"] == "interrupted"
    assert report["running"] is True
    assert report["running after stop"] is False


@pytest.mark.timeout(60)
def test_ctrl_c_inside_a_with_block_stops_the_pipeline_on_the_way_out(ctrl_c_run):
    call = """
with p:
    p.create(Forever)
    p.start()
    p.wait()
"""
    report = ctrl_c_run(
        call, setup=FOREVER_NODE + "p = vantrel.Pipeline(False)\n", after='report["running"] = p.isRunning()'
    )
    assert report["outcome"] == "interrupted"
    assert report["running"] is False


@pytest.mark.timeout(60)
@pytest.mark.parametrize("where", ["module", "function"])
def test_process_ends_cleanly_with_a_pipeline_still_running(python_run, where):
    # Nothing stops the pipeline: the interpreter's exit drops it.
    body = """
p = vantrel.Pipeline(False)
node = p.create(Forever)

class Echo(vantrel.node.HostNode):
    def process(self, x):
        return x

echo = p.create(Echo)
echo.link_args(node.createOutput())
p.start()
print("started")
"""
    if where == "function":
        body = (
            "def main():\n" + "\n".join("    " + line for line in body.splitlines()) + "\n    return p\nkeep = main()\n"
        )
    result = python_run(FOREVER_NODE + body)
    assert result.returncode == 0, result.stderr
    assert "started" in result.stdout


@pytest.mark.timeout(60)
def test_no_thread_or_reference_is_left_after_a_pipeline_is_dropped(python_run):
    result = python_run(
        """
import gc, os, time, weakref
import vantrel

def threads():
    return len(os.listdir("/proc/self/task"))

class Source(vantrel.node.ThreadedHostNode):
    def __init__(self):
        super().__init__()
        self.output = self.createOutput()
    def run(self):
        while self.isRunning():
            self.output.send(vantrel.Buffer())
            time.sleep(0.001)

class Echo(vantrel.node.HostNode):
    def process(self, x):
        return x

before = threads()
p = vantrel.Pipeline(False)
source = p.create(Source)
echo = p.create(Echo)
echo.link_args(source.output)
queue = echo.out.createOutputQueue()
p.start()
queue.get()
assert threads() > before
refs = [weakref.ref(source), weakref.ref(echo)]
p.stop()
del p, source, echo, queue
gc.collect()
print("threads left:", threads() - before)
print("nodes left:", sum(r() is not None for r in refs))
"""
    )
    assert result.returncode == 0, result.stderr
    assert "threads left: 0" in result.stdout
    assert "nodes left: 0" in result.stdout


NEVER_ENDING = {
    "ThreadedHostNode": """
class Endless(vantrel.node.ThreadedHostNode):
    def run(self):
        while True:
            time.sleep(0.01)

p = vantrel.Pipeline(False)
p.create(Endless)
""",
    "HostNode": """
class Endless(vantrel.node.HostNode):
    def process(self, item):
        while True:
            time.sleep(0.01)

class One(vantrel.node.ThreadedHostNode):
    def __init__(self):
        super().__init__()
        self.output = self.createOutput()
    def run(self):
        self.output.send(vantrel.Buffer())

p = vantrel.Pipeline(False)
p.create(Endless).link_args(p.create(One).output)
""",
}

EXIT_WITH_A_NODE_RUNNING = """
import time
import vantrel
{node}
p.start()
time.sleep(0.3)
print("exiting", flush=True)
"""


@pytest.mark.timeout(60)
@pytest.mark.parametrize("kind", sorted(NEVER_ENDING))
def test_exit_stops_within_a_bound_and_names_a_node_that_never_ends(python_run, kind):
    result = python_run(EXIT_WITH_A_NODE_RUNNING.format(node=NEVER_ENDING[kind]), timeout=40)
    assert result.returncode == 0, result.stderr
    assert "exiting" in result.stdout
    assert any("Endless" in line and "did not end" in line for line in result.stderr.splitlines()), result.stderr


@pytest.mark.timeout(60)
@pytest.mark.parametrize("kind", sorted(NEVER_ENDING))
def test_ctrl_c_during_the_exit_stop_raises_or_exits_never_aborts(python_start, kind):
    child = python_start(EXIT_WITH_A_NODE_RUNNING.format(node=NEVER_ENDING[kind]))
    try:
        assert child.stdout.readline().strip() == "exiting"
        time.sleep(0.5)  # inside the exit's stop
        child.send_signal(signal.SIGINT)
        _, stderr = child.communicate(timeout=30)
    finally:
        child.kill()
        child.wait()
    assert child.returncode in (0, 1, -signal.SIGINT), stderr
