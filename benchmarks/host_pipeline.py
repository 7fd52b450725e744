"""Messages per second through a three-stage host pipeline, against the same
three stages written with plain Python threads and queue.Queue.

Stages: a producer making messages, a processing stage answering each with a
new message, and the main thread reading the results. Both sides run in every
round, alternating which goes first, after one warm-up round that is not
counted; printed: the ratio host pipeline / plain threads, min/median/max over
the rounds. Run:

    .venv/bin/python benchmarks/host_pipeline.py [--messages N] [--rounds R]
"""

import argparse
import queue
import statistics
import sys
import threading
import time
from pathlib import Path

import vantrel

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests"))
from support import Plus, Source  # noqa: E402  (the test suite's own stages)

QUEUE_SIZE = 16


def run_pipeline(count):
    with vantrel.Pipeline(False) as pipeline:
        producer = pipeline.create(Source, count)
        processor = pipeline.create(Plus)
        processor.link_args(producer.output)
        # Blocking all the way and as deep as the two queue.Queue: nothing is dropped.
        processor.inputs["item"].setBlocking(True)
        processor.inputs["item"].setMaxSize(QUEUE_SIZE)
        results = processor.out.createOutputQueue(QUEUE_SIZE, True)
        pipeline.start()
        start = time.perf_counter()
        for _ in range(count):
            results.get()
        return count / (time.perf_counter() - start)


def run_plain(count):
    produced = queue.Queue(maxsize=QUEUE_SIZE)
    processed = queue.Queue(maxsize=QUEUE_SIZE)

    def producer():
        for i in range(count):
            message = vantrel.Buffer()
            message.setSequenceNum(i)
            produced.put(message)

    def processor():
        for _ in range(count):
            item = produced.get()
            result = vantrel.Buffer()
            result.setSequenceNum(item.getSequenceNum() + 100)
            processed.put(result)

    threads = [threading.Thread(target=producer), threading.Thread(target=processor)]
    for thread in threads:
        thread.start()
    start = time.perf_counter()
    for _ in range(count):
        processed.get()
    rate = count / (time.perf_counter() - start)
    for thread in threads:
        thread.join()
    return rate


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--messages", type=int, default=20000)
    parser.add_argument("--rounds", type=int, default=6)
    args = parser.parse_args()
    pipeline_rates, plain_rates = [], []
    for round_index in range(args.rounds + 1):
        sides = [(pipeline_rates, run_pipeline), (plain_rates, run_plain)]
        if round_index % 2:
            sides.reverse()
        for rates, run in sides:
            rate = run(args.messages)
            if round_index > 0:
                rates.append(rate)
    ratios = [p / q for p, q in zip(pipeline_rates, plain_rates, strict=True)]
    print(
        f"host pipeline : {statistics.median(pipeline_rates):10.0f} messages/s (median of {args.rounds}, {args.messages} messages)"
    )
    print(f"plain threads : {statistics.median(plain_rates):10.0f} messages/s (queue.Queue)")
    print(
        f"ratio         : {min(ratios):.2f} / {statistics.median(ratios):.2f} / {max(ratios):.2f} (min / median / max; goal >= 1.0)"
    )


if __name__ == "__main__":
    main()
