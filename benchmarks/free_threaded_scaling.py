"""Delivered messages per second and busy cores of 1, 2, 4 and 8 independent
host-pipeline branches, against the same branches written with plain Python
threads and queue.Queue, and against the other build of the module.

A branch: a ThreadedHostNode producing messages, a HostNode answering each
with a new message, and a Python thread reading the answers from the branch's
output queue. The plain branch: a producer thread, a processing thread and a
reading thread joined by two queue.Queue of the same size. Every branch
carries the same number of messages; a round measures every branch count on
both sides, alternating which goes first, after one warm-up round that is not
counted.

Printed per branch count (median over the rounds, ratios as min / median /
max), each column saying what it divides by:
- msg/s: messages delivered per second, all branches together;
- cores: the cores the run kept busy, the process's CPU time / wall time
  (all its threads; a thread that spins or wakes for nothing counts too, so
  compare with the messages it delivered);
- CPU µs/msg: the process's CPU time (user and kernel, all threads) / the
  messages delivered, in microseconds: what a message costs, whether or not
  the cores were there to run in parallel;
- ÷ plain: msg/s of the pipeline / msg/s of the plain threads doing the same
  work on the same interpreter;
- ÷ other build: msg/s of this interpreter's pipeline / msg/s of the other
  build's (with --against; each interpreter runs in its own process, in
  turns);
- CPU ÷ plain: CPU µs/msg of the pipeline / CPU µs/msg of the plain threads;
- ÷ 1 branch: msg/s / msg/s of one branch on the same side.

The first line gives the load average (os.getloadavg, as `uptime` prints it)
at the start and at the end of the run: on a shared machine the figures mean
little without it.

Under the free-threaded interpreter (PYTHON_GIL=0) the branches run in
parallel; with the lock they take turns. Goals: free-threaded, 8 branches on 8
free cores deliver at least twice what one branch does (pipeline ÷ its 1
branch >= 2); with the lock, N branches deliver at least what one does
(pipeline ÷ its 1 branch >= 1). On all eight cores of a quiet machine:

    PYTHON_GIL=0 taskset -c 0-7 .venv-ft/bin/python benchmarks/free_threaded_scaling.py --against .venv/bin/python

On a two-core share (cores 6-7, serialised with the other measuring users):

    flock /tmp/bench.lock taskset -c 6-7 env PYTHON_GIL=0 .venv-ft/bin/python \
        benchmarks/free_threaded_scaling.py --branches 1 2 4 --against .venv/bin/python

What limits the build with the lock, 1 against 4 branches on 4 cores that
other work shared (load 15-24; 5 rounds: pipeline ÷ its 1 branch 0.74 / 1.02 /
1.54 at 4, 0.74 / 0.98 / 1.33 at 8). Sleeps per message, told apart by the
futex waited on (perf record of sched_switch, sched_wakeup and futex calls;
the lock's lies in libpython's runtime state): on the lock 0.01-0.12 against
0.09-0.24, on the queues 0.01-0.08 against 0.03-0.07; about 80 % of the queue
sleeps are followed by one on the lock, which another branch's thread holds
by then. Yields in the queues' watch 0.20-0.28 against 0.37-0.68, nearly all
handing the core to another of the process's threads. perf stat: context
switches 0.33-0.61 against 0.40-0.53 (plain threads 0.49-0.53 against
0.37-0.55, no yields), migrations under 0.001 against 0.004-0.009 (plain
0.006-0.013). perf record -g, all threads: kernel 9.7 → 17.5 % (wake-ups 4.0 %,
2.6 of them the interpreter's own hand-off; task switches 3.9 %, half yields),
libpython 44.6 → 36.1 %, the module 19.9 → 20.3 % (pybind11's hash tables
7.0 → 7.4 %: instances 4, types 3), the core 5.7 → 5.8 %; plain threads'
kernel 10.6 → 14.5 %.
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


def last_answer(count):
    """The sequence number of a branch's last answer: Plus answers message i with i + 100."""
    return count - 1 + 100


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
    """Messages per second through `branches` independent host-pipeline branches, and the cores kept busy."""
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
        start, cpu = time.perf_counter(), time.process_time()
        go.set()
        for reader in readers:
            reader.join()
        elapsed, cpu = time.perf_counter() - start, time.process_time() - cpu
    assert results == [last_answer(count)] * branches, results
    return branches * count / elapsed, cpu / elapsed


def run_plain(branches, count):
    """Messages per second through `branches` independent branches of plain threads and queue.Queue, and the cores kept busy."""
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
            result.setSequenceNum(item.getSequenceNum() + 100)  # as Plus answers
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
    start, cpu = time.perf_counter(), time.process_time()
    go.set()
    for thread in threads:
        thread.join()
    elapsed, cpu = time.perf_counter() - start, time.process_time() - cpu
    assert results == [last_answer(count)] * branches, results
    return branches * count / elapsed, cpu / elapsed


def spread(values):
    return f"{min(values):5.2f} / {statistics.median(values):5.2f} / {max(values):5.2f}"


def free_threaded():
    return bool(sysconfig.get_config_var("Py_GIL_DISABLED")) and not sys._is_gil_enabled()


def measure(branch_counts, count, rounds):
    """Per round: {branches: {"pipeline": [(msg/s, cores)], "plain": [(msg/s, cores)]}}; the first round is a warm-up."""
    results = {n: {"pipeline": [], "plain": []} for n in branch_counts}
    for round_index in range(rounds + 1):
        for n in branch_counts:
            # Alternate which side goes first, so neither always meets a warmer machine.
            sides = [("pipeline", run_pipeline), ("plain", run_plain)]
            if round_index % 2:
                sides.reverse()
            for side, run in sides:
                result = run(n, count)
                if round_index > 0:
                    results[n][side].append(result)
    return results


def interpreter_environment(python):
    """The environment to run `python` in: the free-threaded build runs without the lock, as it is meant to."""
    environment = {k: v for k, v in os.environ.items() if k != "PYTHON_GIL"}
    probe = "import sysconfig; print(bool(sysconfig.get_config_var('Py_GIL_DISABLED')))"
    done = subprocess.run([python, "-c", probe], check=True, capture_output=True, text=True, env=environment)
    if done.stdout.strip() == "True":
        environment["PYTHON_GIL"] = "0"
    return environment


def measure_against(other, branch_counts, count, rounds):
    """measure() for this interpreter and `other`, each round in a process of its own, in turns."""
    command = [__file__, "--messages", str(count), "--rounds", "1", "--json", "--branches", *map(str, branch_counts)]
    pythons = [sys.executable, other]
    environments = {python: interpreter_environment(python) for python in pythons}
    results = {python: {n: {"pipeline": [], "plain": []} for n in branch_counts} for python in pythons}
    for round_index in range(rounds):
        for python in pythons if round_index % 2 == 0 else reversed(pythons):
            out = subprocess.run(
                [python, *command], check=True, capture_output=True, text=True, env=environments[python], timeout=1800
            ).stdout
            for n, sides in json.loads(out.splitlines()[-1]).items():
                for side, values in sides.items():
                    results[python][int(n)][side] += [tuple(v) for v in values]
    return results[sys.executable], results[other]


def describe():
    lock = "free-threaded, no interpreter lock" if free_threaded() else "with the interpreter lock"
    return f"{sys.version.split()[0]} ({lock})"


def load():
    return " ".join(f"{value:.2f}" for value in os.getloadavg())


def cpu_per_message(side):
    """CPU µs per delivered message of each run of a side: cores busy / messages per second."""
    return [cores / rate * 1e6 for rate, cores in side]


def report(results, count, other=None, other_name="", load_before=""):
    rounds = len(results[1]["pipeline"])
    print(f"{describe()}; {count} messages per branch; {len(os.sched_getaffinity(0))} usable cores; {rounds} rounds")
    print(f"load average (1, 5, 15 min) at the start: {load_before}; at the end: {load()}")
    if other:
        print(f"other build: {other_name}")
    print("medians; ratios min / median / max")
    header = (
        "branches | pipeline msg/s | cores busy | CPU µs/msg | plain msg/s | cores busy | CPU µs/msg"
        + " | pipeline ÷ plain threads | pipeline CPU/msg ÷ plain CPU/msg"
        + (" | pipeline ÷ other build's pipeline | other build msg/s, cores, CPU µs/msg" if other else "")
        + " | pipeline ÷ its 1 branch | plain ÷ its 1 branch"
    )
    print(header)
    for n, sides in results.items():
        pipeline = [r for r, _ in sides["pipeline"]]
        plain = [r for r, _ in sides["plain"]]
        one = [r for r, _ in results[1]["pipeline"]]
        plain_one = [r for r, _ in results[1]["plain"]]
        pipeline_cpu, plain_cpu = cpu_per_message(sides["pipeline"]), cpu_per_message(sides["plain"])
        cells = [
            f"{n:8d}",
            f"{statistics.median(pipeline):14.0f}",
            f"{statistics.median(c for _, c in sides['pipeline']):10.2f}",
            f"{statistics.median(pipeline_cpu):10.1f}",
            f"{statistics.median(plain):11.0f}",
            f"{statistics.median(c for _, c in sides['plain']):10.2f}",
            f"{statistics.median(plain_cpu):10.1f}",
            spread([p / q for p, q in zip(pipeline, plain, strict=True)]),
            spread([p / q for p, q in zip(pipeline_cpu, plain_cpu, strict=True)]),
        ]
        if other:
            theirs = [r for r, _ in other[n]["pipeline"]]
            cells.append(spread([p / q for p, q in zip(pipeline, theirs, strict=True)]))
            cells.append(
                f"{statistics.median(theirs):.0f}, {statistics.median(c for _, c in other[n]['pipeline']):.2f}, "
                f"{statistics.median(cpu_per_message(other[n]['pipeline'])):.1f}"
            )
        cells.append(spread([p / q for p, q in zip(pipeline, one, strict=True)]))
        cells.append(spread([p / q for p, q in zip(plain, plain_one, strict=True)]))
        print(" | ".join(cells))
    print(
        "goals: free-threaded, pipeline ÷ its 1 branch >= 2 at 8 branches on 8 free cores; "
        "with the lock, pipeline ÷ its 1 branch >= 1 at every branch count"
    )


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--messages", type=int, default=5000, help="messages per branch")
    parser.add_argument("--rounds", type=int, default=9)
    parser.add_argument("--branches", type=int, nargs="+", default=[1, 2, 4, 8])
    parser.add_argument("--against", help="the other build's interpreter, measured in turns with this one")
    parser.add_argument("--json", action="store_true", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if 1 not in args.branches:
        args.branches.insert(0, 1)
    load_before = load()
    if args.against:
        ours, theirs = measure_against(args.against, args.branches, args.messages, args.rounds)
        report(ours, args.messages, theirs, args.against, load_before)
        return
    results = measure(args.branches, args.messages, args.rounds)
    if args.json:
        print(json.dumps(results))
        return
    report(results, args.messages, load_before=load_before)


if __name__ == "__main__":
    main()
