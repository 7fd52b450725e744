"""Tensor conversions of vantrel.NNData against NumPy's own.

Prints, best of several runs (milliseconds, and the ratio vantrel / NumPy;
below 1 means vantrel is faster):
  - addTensor and getTensor of a 1,000,000-element float32 tensor stored as
    FP16 and as FP32, against astype of the same data;
  - an NCHW -> NHWC read of a 1x3x640x640 tensor against transpose().copy();
  - adding 10,000 and 20,000 small tensors to one message (the 2N/N time ratio
    should stay near 2: appending is linear);
  - addTensor (into a new message) and getTensor of a dense 1,000,000-element
    FP32 tensor against numpy.copy of the same values (the least a copy in or
    out can cost), both in turns over --rounds rounds after a warm-up round:
    min/median/max of the time ratio vantrel / numpy.copy (target: at most 1.1).

    .venv/bin/python benchmarks/tensors.py [--runs N]

The test build is lean (-O1); for figures, an optimised module can be built
beside it without touching it:

    CMAKE_BUILD_PARALLEL_LEVEL=3 .venv/bin/python -m pip install --no-build-isolation --no-deps \
        --target /tmp/vantrel-bench . -C build-dir=build/bench
    PYTHONPATH=/tmp/vantrel-bench .venv/bin/python benchmarks/tensors.py
"""

import argparse
import time

import numpy as np
import vantrel as v
from timing import alternate, spread, timed

DT = v.TensorInfo.DataType
SO = v.TensorInfo.StorageOrder


def best_ms(fn, runs, inner=1):
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        for _ in range(inner):
            fn()
        best = min(best, (time.perf_counter() - start) / inner)
    return best * 1e3


def row(label, ours, numpy_ms):
    print(f"{label:<44} {ours:9.3f} ms   numpy {numpy_ms:9.3f} ms   ratio {ours / numpy_ms:5.2f}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--rounds", type=int, default=12)
    args = parser.parse_args()
    runs = args.runs

    rng = np.random.default_rng(1)
    values = rng.standard_normal(1_000_000).astype(np.float32)

    def add(data_type):
        m = v.NNData()
        m.addTensor("t", values, data_type)
        return m

    for data_type, numpy_type in ((DT.FP16, np.float16), (DT.FP32, np.float32)):
        ours = best_ms(lambda: add(data_type), runs, inner=5)  # noqa: B023 (called within this iteration)
        theirs = best_ms(lambda: values.astype(numpy_type), runs, inner=5)  # noqa: B023 (called within this iteration)
        row(f"addTensor 1M float32 as {data_type.name}", ours, theirs)
        message = add(data_type)
        stored = values.astype(numpy_type)
        ours = best_ms(lambda: message.getTensor("t"), runs, inner=5)  # noqa: B023 (called within this iteration)
        theirs = best_ms(lambda: stored.astype(np.float32), runs, inner=5)  # noqa: B023 (called within this iteration)
        row(f"getTensor 1M {data_type.name} -> float32", ours, theirs)

    image = rng.standard_normal((1, 3, 640, 640)).astype(np.float32)
    message = v.NNData()
    message.addTensor("image", image, DT.FP32)
    assert np.array_equal(message.getTensor("image", SO.NHWC), image.transpose(0, 2, 3, 1))
    ours = best_ms(lambda: message.getTensor("image", SO.NHWC), runs, inner=5)
    theirs = best_ms(lambda: image.transpose(0, 2, 3, 1).copy(), runs, inner=5)
    row("getTensor 1x3x640x640 NCHW -> NHWC", ours, theirs)

    small = np.arange(16, dtype=np.float32).reshape(4, 4)

    def add_many(n):
        m = v.NNData()
        for _ in range(n):
            m.addTensor("t", small)
        return m

    n = 10_000
    once = best_ms(lambda: add_many(n), runs)
    twice = best_ms(lambda: add_many(2 * n), runs)
    print(f"{'addTensor x10,000 small tensors':<44} {once:9.3f} ms")
    print(f"{'addTensor x20,000 small tensors':<44} {twice:9.3f} ms   2N/N ratio {twice / once:5.2f}")

    pairs = alternate(timed(lambda: add(DT.FP32), 20), timed(lambda: np.copy(values), 20), args.rounds)
    print(f"{'addTensor 1M FP32 / numpy.copy (time)':<44} {spread([a / b for a, b in pairs])}")

    dense = v.NNData()
    dense.addTensor("t", values, DT.FP32)
    assert np.array_equal(dense.getTensor("t"), values)
    pairs = alternate(timed(lambda: dense.getTensor("t"), 20), timed(lambda: np.copy(values), 20), args.rounds)
    print(f"{'getTensor 1M FP32 / numpy.copy (time)':<44} {spread([a / b for a, b in pairs])}")


if __name__ == "__main__":
    main()
