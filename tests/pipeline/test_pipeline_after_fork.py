"""A child made by fork() while a pipeline runs has none of the parent's node threads: it does not wait for them
(at its exit, in a stop or when it drops the pipeline), and the parent's pipeline runs on."""

import json
import sys

import pytest

pytestmark = pytest.mark.skipif(sys.platform != "linux", reason="fork() of a process with threads")

PROGRAM = """
import json, os, sys, time, warnings
import vantrel as v

warnings.simplefilter("ignore", DeprecationWarning)  # fork() of a process with threads

class Src(v.node.ThreadedHostNode):
    def __init__(self):
        super().__init__()
        self.out = self.createOutput()
    def run(self):
        while self.isRunning():
            self.out.send(v.Buffer())
            time.sleep(0.01)

p = v.Pipeline(False)
q = p.create(Src).out.createOutputQueue(4, False)
p.start()
q.get()
start = time.monotonic()
child = os.fork()
if child == 0:
    running = p.isRunning()
    if {end!r} == "stop":
        p.stop()
    elif {end!r} == "drop":
        del p, q
    print(json.dumps({{"running in the child": running}}), flush=True)
    sys.exit(0)
_, status = os.waitpid(child, 0)
print(json.dumps({{"child": os.waitstatus_to_exitcode(status), "child seconds": time.monotonic() - start,
                  "parent running": p.isRunning()}}))
q.get()
p.stop()
"""


@pytest.mark.timeout(60)
@pytest.mark.parametrize("end", ["exit", "stop", "drop"])
def test_child_does_not_wait_for_the_parents_node_threads(python_run, end):
    result = python_run(PROGRAM.format(end=end), timeout=40)
    assert result.returncode == 0, result.stderr
    child, parent = (json.loads(line) for line in result.stdout.splitlines())
    assert child == {"running in the child": False}
    assert parent["child"] == 0 and parent["parent running"], parent
    assert "did not end within the stop's deadline" not in result.stderr, result.stderr
    # The stop's deadline is 6 s: a child that waited for the threads takes that long at least.
    assert parent["child seconds"] < 4, parent
