"""Throughput and per-call overhead of vantrel.MessageQueue against queue.Queue.

Both queues carry the same vantrel.Buffer objects. Prints messages per second
and the ratio (vantrel / queue.Queue; above 1 means vantrel is faster): one
producer thread and a blocking get for queue sizes 1 to 1024 (then the smallest
of those ratios), a non-blocking queue, and per-call costs on one thread. Both
sides run in turns over --rounds rounds after a warm-up round; each ratio is
printed as min/median/max over the rounds.

    .venv/bin/python benchmarks/message_queue_benchmark.py [--messages N] [--rounds R]
"""

import argparse
import queue
import statistics
import threading
import time

import vantrel as v
from timing import alternate, medians, spread

SIZES = [1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024]


def two_threads(put, get, count, messages):
    """One thread sends `count` messages, the caller's thread gets them."""

    def producer():
        for i in range(count):
            put(messages[i % len(messages)])

    t = threading.Thread(target=producer)
    start = time.perf_counter()
    t.start()
    for _ in range(count):
        get()
    elapsed = time.perf_counter() - start
    t.join()
    return count / elapsed


def one_thread(fn, count):
    start = time.perf_counter()
    for _ in range(count):
        fn()
    return count / (time.perf_counter() - start)


def in_turns(ours, theirs, rounds):
    """Both rate functions in turns, a warm-up round first: (median rate of each, per-round ratios ours / theirs)."""
    pairs = alternate(lambda: 1 / ours(), lambda: 1 / theirs(), rounds)
    mine, other = medians(pairs)
    return 1 / mine, 1 / other, [b / a for a, b in pairs]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--messages", type=int, default=100_000)
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    n, rounds = args.messages, args.rounds
    messages = [v.Buffer() for _ in range(64)]
    rows = []

    # (a) one thread sending, another getting, blocking both ways, for queue
    # sizes from 1 to 1024.
    sweep = []
    for size in SIZES:
        mq = v.MessageQueue("bench", size, True)
        pq = queue.Queue(maxsize=size)
        row = (
            f"threads, blocking (size {size})",
            *in_turns(
                lambda: two_threads(mq.send, mq.get, n, messages),
                lambda: two_threads(pq.put, pq.get, n, messages),
                rounds,
            ),
        )
        sweep.append(row)
        rows.append(row)

    # Non-blocking: vantrel drops the oldest when full, so the consumer counts
    # what arrives until the producer's last message; queue.Queue is unbounded.
    delivered = []

    def non_blocking():
        q = v.MessageQueue("bench", 16, False)
        last = v.Buffer()
        last.setSequenceNum(-1)

        def producer():
            for i in range(n):
                q.send(messages[i % len(messages)])
            q.send(last)

        t = threading.Thread(target=producer)
        received = 0
        start = time.perf_counter()
        t.start()
        while q.get() is not last:
            received += 1
        elapsed = time.perf_counter() - start
        t.join()
        delivered.append(received / n)
        return n / elapsed

    pq_unbounded = queue.Queue()
    row = in_turns(non_blocking, lambda: two_threads(pq_unbounded.put, pq_unbounded.get, n, messages), rounds)
    rows.append((f"threads, non-blocking (size 16; {statistics.median(delivered):.0%} delivered)", *row))

    # (b) per-call overhead on one thread.
    empty_mq, empty_pq = v.MessageQueue(), queue.Queue()

    def py_try_get():
        try:
            empty_pq.get_nowait()
        except queue.Empty:
            pass

    rows.append(
        (
            "tryGet on an empty queue (get_nowait)",
            *in_turns(lambda: one_thread(empty_mq.tryGet, n), lambda: one_thread(py_try_get, n), rounds),
        )
    )
    m = messages[0]
    same_mq, same_pq = v.MessageQueue(), queue.Queue()

    def mq_send_get():
        same_mq.send(m)
        same_mq.get()

    def pq_send_get():
        same_pq.put(m)
        same_pq.get()

    rows.append(
        (
            "send then get, one thread",
            *in_turns(lambda: one_thread(mq_send_get, n), lambda: one_thread(pq_send_get, n), rounds),
        )
    )

    print(
        f"{rounds} rounds in turns after a warm-up round; rates are medians, the ratio vantrel / queue.Queue per round"
    )
    print(f"{'case':50s} {'vantrel msg/s':>14s} {'queue.Queue':>14s}  ratio")
    for name, ours, theirs, ratios in rows:
        print(f"{name:50s} {ours:14,.0f} {theirs:14,.0f}  {spread(ratios)}")
    name, _, _, ratios = min(sweep, key=lambda r: statistics.median(r[3]))
    print(f"smallest median ratio of the blocking sweep: {name}: {spread(ratios)}")


if __name__ == "__main__":
    main()
