"""Throughput of 1, 2, 4 and 8 independent host-pipeline branches, against the
same branches written with plain Python threads and queue.Queue.

A branch: a ThreadedHostNode producing messages, a HostNode answering each
with a new message, and a Python thread reading the answers from the branch's
output queue. The plain branch: a producer thread, a processing thread and a
reading thread joined by two queue.Queue of the same size. Every branch
carries the same number of messages; a round measures every branch count on
both sides, alternating, after one warm-up round that is not counted.

Printed per branch count: messages per second of both sides (median), the
gain over one branch of each side and the ratio host pipeline / plain threads
(min/median/max over the rounds). Under the free-threaded interpreter
(PYTHON_GIL=0) the branches run in parallel; with the lock they take turns.

    .venv-ft/bin/python benchmarks/free_threaded_scaling.py [--messages N] [--rounds R]

`--against PYTHON` instead runs one branch under both interpreters (this one
and the other deliverable's) in alternating subprocesses and prints this
interpreter's rate over the other's, for the pipeline and for the plain
threads (the interpreters' own difference), and the one over the other:

    PYTHON_GIL=0 .venv-ft/bin/python benchmarks/free_threaded_scaling.py --against .venv/bin/python
"""

import argparse
import json
import os
import queue
import statistics
import subprocess
import sys
import sysconfig
import threading
import time

import vantrel
from host_pipeline import Plus  # the same processing stage as the three-stage benchmark

QUEUE_SIZE = 16


class Producer(vantrel.node.ThreadedHostNode):
    def __init__(self, count, go):
        super().__init__()
        self.count = count
        self.go = go
        self.output = self.createOutput()

    def run(self):
        self.go.wait()
        for i in range(self.count):
            message = vantrel.Buffer()
            message.setSequenceNum(i)
            self.output.send(message)


def _drain(get, count, results, index):
    last = -1
    for _ in range(count):
        last = get().getSequenceNum()
    results[index] = last


def run_pipeline(branches, count):
    """Messages per second through `branches` independent host-pipeline branches."""
    go = threading.Event()
    with vantrel.Pipeline(False) as pipeline:
        queues = []
        for _ in range(branches):
            producer = pipeline.create(Producer, count, go)
            processor = pipeline.create(Plus)
            processor.link_args(producer.output)
            # Blocking all the way, like queue.Queue: nothing is dropped.
            processor.inputs["item"].setBlocking(True)
            processor.inputs["item"].setMaxSize(QUEUE_SIZE)
            queues.append(processor.out.createOutputQueue(QUEUE_SIZE, True))
        pipeline.start()
        results = [None] * branches
        readers = [threading.Thread(target=_drain, args=(q.get, count, results, i)) for i, q in enumerate(queues)]
        for reader in readers:
            reader.start()
        start = time.perf_counter()
        go.set()
        for reader in readers:
            reader.join()
        elapsed = time.perf_counter() - start
    assert results == [count] * branches, results
    return branches * count / elapsed


def run_plain(branches, count):
    """Messages per second through `branches` independent branches of plain threads and queue.Queue."""
    go = threading.Event()

    def producer(out):
        go.wait()
        for i in range(count):
            message = vantrel.Buffer()
            message.setSequenceNum(i)
            out.put(message)

    def processor(source, out):
        for _ in range(count):
            item = source.get()
            result = vantrel.Buffer()
            result.setSequenceNum(item.getSequenceNum() + 1)
            out.put(result)

    threads = []
    queues = []
    for _ in range(branches):
        produced, processed = queue.Queue(QUEUE_SIZE), queue.Queue(QUEUE_SIZE)
        threads += [
            threading.Thread(target=producer, args=(produced,)),
            threading.Thread(target=processor, args=(produced, processed)),
        ]
        queues.append(processed)
    results = [None] * branches
    threads += [threading.Thread(target=_drain, args=(q.get, count, results, i)) for i, q in enumerate(queues)]
    for thread in threads:
        thread.start()
    start = time.perf_counter()
    go.set()
    for thread in threads:
        thread.join()
    elapsed = time.perf_counter() - start
    assert results == [count] * branches, results
    return branches * count / elapsed


def spread(values):
    return f"{min(values):5.2f} / {statistics.median(values):5.2f} / {max(values):5.2f}"


def free_threaded():
    return bool(sysconfig.get_config_var("Py_GIL_DISABLED")) and not sys._is_gil_enabled()


def measure(branch_counts, count, rounds):
    """Rates per round: {branches: ([pipeline rates], [plain rates])}; the first round is a warm-up."""
    rates = {n: ([], []) for n in branch_counts}
    for round_index in range(rounds + 1):
        for n in branch_counts:
            # Alternate which side goes first, so neither always meets a warmer machine.
            sides = [(0, run_pipeline), (1, run_plain)]
            if round_index % 2:
                sides.reverse()
            for side, run in sides:
                rate = run(n, count)
                if round_index > 0:
                    rates[n][side].append(rate)
    return rates


def report(rates, count):
    lock = "free-threaded, no interpreter lock" if free_threaded() else "with the interpreter lock"
    print(
        f"{sys.version.split()[0]} ({lock}); {count} messages per branch; min / median / max over {len(rates[1][0])} rounds"
    )
    print("branches | pipeline msg/s | plain msg/s | pipeline gain over 1 | plain gain over 1 | pipeline / plain")
    for n, (pipeline, plain) in rates.items():
        pipeline_gain = [p / one for p, one in zip(pipeline, rates[1][0], strict=True)]
        plain_gain = [p / one for p, one in zip(plain, rates[1][1], strict=True)]
        ratio = [p / q for p, q in zip(pipeline, plain, strict=True)]
        print(
            f"{n:8d} | {statistics.median(pipeline):14.0f} | {statistics.median(plain):11.0f} | {spread(pipeline_gain)} "
            f"| {spread(plain_gain)} | {spread(ratio)}"
        )
    print("goals (free-threaded): 4 branches >= 2.5x one branch, 8 branches >= 4x")


def against(other, count, rounds):
    """This interpreter's one-branch rates (pipeline, plain threads) over `other`'s, alternating subprocesses."""
    command = [__file__, "--messages", str(count), "--rounds", "1", "--branches", "1", "--json"]
    environments = {}
    for python in (sys.executable, other):
        environment = {k: v for k, v in os.environ.items() if k != "PYTHON_GIL"}
        probe = "import sysconfig; print(bool(sysconfig.get_config_var('Py_GIL_DISABLED')))"
        if (
            subprocess.run(
                [python, "-c", probe], check=True, capture_output=True, text=True, env=environment
            ).stdout.strip()
            == "True"
        ):
            # The free-threaded deliverable runs without the lock, as it is meant to.
            environment["PYTHON_GIL"] = "0"
        environments[python] = environment
    pipeline_ratios, plain_ratios = [], []
    for round_index in range(rounds + 1):
        runs = [[sys.executable, *command], [other, *command]]
        if round_index % 2:
            runs.reverse()
        rates = {}
        for run in runs:
            out = subprocess.run(run, check=True, capture_output=True, text=True, env=environments[run[0]]).stdout
            pipeline, plain = json.loads(out.splitlines()[-1])["1"]
            rates[run[0]] = (pipeline[0], plain[0])
        if round_index > 0:
            pipeline_ratios.append(rates[sys.executable][0] / rates[other][0])
            plain_ratios.append(rates[sys.executable][1] / rates[other][1])
    # The plain threads measure the interpreters alone; the pipeline's ratio over
    # theirs is what the module itself gains or loses between the two.
    own = [p / q for p, q in zip(pipeline_ratios, plain_ratios, strict=True)]
    print(f"one branch, {sys.executable} over {other}, min / median / max over {rounds} rounds:")
    print(f"  host pipeline : {spread(pipeline_ratios)} (goal >= 1.0)")
    print(f"  plain threads : {spread(plain_ratios)} (the interpreters alone)")
    print(f"  pipeline / plain threads : {spread(own)} (the module's own part)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--messages", type=int, default=5000, help="messages per branch")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--branches", type=int, nargs="+", default=[1, 2, 4, 8])
    parser.add_argument("--against", help="another interpreter to compare one branch with")
    parser.add_argument("--json", action="store_true", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if 1 not in args.branches:
        args.branches.insert(0, 1)
    if args.against:
        against(args.against, args.messages, args.rounds)
        return
    rates = measure(args.branches, args.messages, args.rounds)
    if args.json:
        print(json.dumps(rates))
        return
    report(rates, args.messages)


if __name__ == "__main__":
    main()
