"""A program whose daemon threads are inside module calls when it exits ends with its own status: the interpreter
ends a thread that wants its lock during finalisation by unwinding it, and nothing of the module on that thread's
path may stop the unwinding or abort the process."""

import subprocess
import textwrap

import pytest

RUNS = 20
EXIT_STATUS = 7

# Each loop runs on a daemon thread until the interpreter ends it; the main thread exits after DELAY seconds, which
# differs from run to run so the exit meets the loop at different points of its work.
LOOPS = {
    "pipeline with a host node": """
        class Src(v.node.ThreadedHostNode):
            def __init__(self):
                super().__init__()
                self.out = self.createOutput()
            def run(self):
                while self.isRunning():
                    self.out.send(v.Buffer())
                    time.sleep(0.001)
            def onStop(self):
                pass

        def loop():
            while True:
                p = v.Pipeline(False)
                p.create(Src)
                p.start()
                p.stop()
        """,
    "model zoo against a closed port": """
        v.modelzoo.setDownloadEndpoint("http://127.0.0.1:1/models")
        cache = tempfile.mkdtemp()

        def loop():
            while True:
                try:
                    v.getModelFromZoo(v.NNModelDescription("team/yolo:small", "ZQV4"), cacheDirectory=cache)
                except RuntimeError:  # refused: the loop goes on
                    pass
        """,
    "queue get with a timeout": """
        queue = v.MessageQueue("q", 4, False)

        def loop():
            while True:
                queue.get(datetime.timedelta(milliseconds=2))
        """,
    "detection parser pipeline": """
        box = np.array([[[[0, 1, 0.9, 0.1, 0.1, 0.4, 0.5]]]], np.float32)

        def loop():
            while True:
                p = v.Pipeline(False)
                parser = p.create(v.node.DetectionParser)
                parser.setNNFamily(v.DetectionNetworkType.MOBILENET)
                inputs = parser.input.createInputQueue()
                outputs = parser.out.createOutputQueue()
                p.start()
                data = v.NNData()
                data.addTensor("out", box, v.TensorInfo.DataType.FP32)
                inputs.send(data)
                outputs.get(datetime.timedelta(seconds=1))
                p.stop()
        """,
}

PROGRAM = """
import datetime, os, sys, tempfile, threading, time
import numpy as np
import vantrel as v
{loop}
threading.Thread(target=loop, daemon=True).start()
time.sleep(float(os.environ["DELAY"]))
sys.exit({status})
"""


def run_concurrently(python_start, code, runs, timeout=90):
    """Runs `code` in `runs` fresh interpreters at once; returns (return code, stderr) of each."""
    children = [python_start(code, env={"DELAY": str(0.3 + 0.05 * run)}) for run in range(runs)]
    results = []
    try:
        for child in children:
            try:
                _, err = child.communicate(timeout=timeout)
                results.append((child.returncode, err))
            except subprocess.TimeoutExpired:
                child.kill()
                _, err = child.communicate()
                results.append(("hung", err))
    finally:
        for child in children:
            if child.poll() is None:
                child.kill()
                child.wait()
    return results


@pytest.mark.timeout(200)
@pytest.mark.parametrize("loop", LOOPS.values(), ids=LOOPS.keys())
def test_exit_with_a_daemon_thread_inside_a_module_call(python_start, loop):
    code = PROGRAM.format(loop=textwrap.dedent(loop), status=EXIT_STATUS)
    results = run_concurrently(python_start, code, RUNS)
    failed = [(status, err[-600:]) for status, err in results if status != EXIT_STATUS]
    assert failed == [], f"{len(failed)} of {RUNS} runs did not exit with status {EXIT_STATUS}"
