"""Throughput and per-call overhead of vantrel.MessageQueue against queue.Queue.

Both queues carry the same vantrel.Buffer objects. Prints messages per second
and the ratio (vantrel / queue.Queue; above 1 means vantrel is faster): one
producer thread and a blocking get for queue sizes 1 to 1024 (then the smallest
of those ratios), a non-blocking queue, and per-call costs on one thread.

    .venv/bin/python benchmarks/message_queue_benchmark.py [--messages N]
"""

import argparse
import queue
import threading
import time

import vantrel as v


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


def best_of(runs, fn):
    return max(fn() for _ in range(runs))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--messages", type=int, default=100_000)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    n, runs = args.messages, args.runs
    messages = [v.Buffer() for _ in range(64)]
    rows = []

    # (a) one thread sending, another getting, blocking both ways, for queue
    # sizes from 1 to 1024.
    sweep = []
    for size in SIZES:
        mq = v.MessageQueue("bench", size, True)
        pq = queue.Queue(maxsize=size)
        ours = best_of(runs, lambda: two_threads(mq.send, mq.get, n, messages))
        theirs = best_of(runs, lambda: two_threads(pq.put, pq.get, n, messages))
        sweep.append(ours / theirs)
        rows.append((f"threads, blocking (size {size})", ours, theirs))

    # Non-blocking: vantrel drops the oldest when full, so the consumer counts
    # what arrives until the producer's last message; queue.Queue is unbounded.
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
        return n / elapsed, received

    rates = [non_blocking() for _ in range(runs)]
    best_rate, delivered = max(rates)
    pq_unbounded = queue.Queue()
    rows.append((f"threads, non-blocking (size 16; {delivered / n:.0%} delivered)", best_rate,
                 best_of(runs, lambda: two_threads(pq_unbounded.put, pq_unbounded.get, n, messages))))

    # (b) per-call overhead on one thread.
    empty_mq, empty_pq = v.MessageQueue(), queue.Queue()

    def py_try_get():
        try:
            empty_pq.get_nowait()
        except queue.Empty:
            pass

    rows.append(("tryGet on an empty queue (get_nowait)", best_of(runs, lambda: one_thread(empty_mq.tryGet, n)),
                 best_of(runs, lambda: one_thread(py_try_get, n))))
    m = messages[0]
    same_mq, same_pq = v.MessageQueue(), queue.Queue()

    def mq_send_get():
        same_mq.send(m)
        same_mq.get()

    def pq_send_get():
        same_pq.put(m)
        same_pq.get()

    rows.append(("send then get, one thread", best_of(runs, lambda: one_thread(mq_send_get, n)),
                 best_of(runs, lambda: one_thread(pq_send_get, n))))

    print(f"{'case':50s} {'vantrel msg/s':>14s} {'queue.Queue':>14s} {'ratio':>7s}")
    for name, ours, theirs in rows:
        print(f"{name:50s} {ours:14,.0f} {theirs:14,.0f} {ours / theirs:7.2f}")
    smallest = min(range(len(SIZES)), key=lambda i: sweep[i])
    print(f"smallest ratio of the blocking sweep: {sweep[smallest]:.2f} (size {SIZES[smallest]})")


if __name__ == "__main__":
    main()
