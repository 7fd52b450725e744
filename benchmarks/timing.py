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


def alternate(ours, theirs, rounds, warmup=1):
    """Runs `ours` and `theirs` in turns, `warmup` rounds first (not kept). Each callable does one
    round of its side and returns the seconds it measured; the result is the kept (ours, theirs)
    pairs of seconds."""
    pairs = []
    for r in range(warmup + rounds):
        a = ours()
        b = theirs()
        if r >= warmup:
            pairs.append((a, b))
    return pairs


def timed(fn, inner):
    """A round of `inner` calls of `fn`: the seconds per call."""

    def round_():
        start = time.perf_counter()
        for _ in range(inner):
            fn()
        return (time.perf_counter() - start) / inner

    return round_


def spread(ratios):
    """min / median / max of a list of ratios, as text."""
    return f"min {min(ratios):.2f}  median {statistics.median(ratios):.2f}  max {max(ratios):.2f}"


def through(send, receive, count):
    """A round of a running pipeline: `count` sends back to back, then `count` receives; the
    seconds per message (queue hops overlap with the node's work, as in a stream)."""
    start = time.perf_counter()
    for _ in range(count):
        send()
    for _ in range(count):
        receive()
    return (time.perf_counter() - start) / count


def medians(pairs):
    """The median seconds of each side of alternate()'s pairs."""
    return statistics.median(a for a, _ in pairs), statistics.median(b for _, b in pairs)
