"""Timing shared by the benchmark scripts (run as `python benchmarks/<script>.py`)."""

import statistics
import time


def median_seconds(fn, repeat):
    """The median time of `repeat` calls of `fn`, after one warm-up call (first-touch page faults, caches)."""
    fn()
    samples = []
    for _ in range(repeat):
        start = time.perf_counter()
        fn()
        samples.append(time.perf_counter() - start)
    return statistics.median(samples)
