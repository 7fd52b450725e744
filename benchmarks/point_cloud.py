"""Cost of moving PointCloudData points to and from NumPy.

For 1,000,000 points it times setPoints and getPoints (an (N, 3) float32
array in, a new one out) and setPointsRGB and getPointsRGB (with an (N, 4)
uint8 colour array), each against numpy.copy of the same arrays (the least
any copy in or out can cost). A strided (every second row) input shows the
cost of the path that reads through strides.

Each figure is the median of many calls, in milliseconds; "ratio" is
vantrel / numpy.copy (the target is at most 3). Then getPointsRGB and
setPointsRGB against numpy.copy of both arrays, and setPoints and getPoints
against numpy.copy of the points, in turns over --rounds rounds after a warm-up
round: min/median/max of the time ratio (target: at most 1.2, 1.1 for setPoints).

    .venv/bin/python benchmarks/point_cloud.py [--repeat N] [--points N]

The test build is lean (-O1); for figures, build an optimised module beside
it without touching it:

    CMAKE_BUILD_PARALLEL_LEVEL=3 .venv/bin/python -m pip install --no-build-isolation --no-deps \
        --target /tmp/vantrel-bench . -C build-dir=build/bench
    PYTHONPATH=/tmp/vantrel-bench .venv/bin/python benchmarks/point_cloud.py
"""

import argparse

import numpy as np
import vantrel as v
from timing import alternate, median_seconds, spread, timed


def median_ms(fn, repeat):
    return median_seconds(fn, repeat) * 1e3


def row(label, ours, reference):
    print(f"  {label:<38} {ours:>8.2f} ms   numpy.copy {reference:>8.2f} ms   ratio {ours / reference:5.2f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--repeat", type=int, default=30)
    parser.add_argument("--points", type=int, default=1_000_000)
    parser.add_argument("--rounds", type=int, default=12)
    args = parser.parse_args()
    n, repeat = args.points, args.repeat

    rng = np.random.default_rng(1)
    points = rng.standard_normal((n, 3)).astype(np.float32)
    colors = rng.integers(0, 256, (n, 4), dtype=np.uint8)
    wide = np.repeat(points, 2, axis=0)[::2]  # every second row: strided

    cloud = v.PointCloudData()
    color_cloud = v.PointCloudData()
    color_cloud.setPointsRGB(points, colors)
    cloud.setPoints(points)
    assert np.array_equal(cloud.getPoints(), points)
    got_points, got_colors = color_cloud.getPointsRGB()
    assert np.array_equal(got_points, points) and np.array_equal(got_colors, colors)

    copy_points = median_ms(lambda: np.copy(points), repeat)
    copy_both = median_ms(lambda: (np.copy(points), np.copy(colors)), repeat)
    print(f"PointCloudData, {n:,} points (median of {repeat})")
    row("setPoints (N, 3) float32", median_ms(lambda: cloud.setPoints(points), repeat), copy_points)
    row("setPoints (N, 3) float32, strided", median_ms(lambda: cloud.setPoints(wide), repeat), copy_points)
    row("getPoints", median_ms(cloud.getPoints, repeat), copy_points)
    row("setPointsRGB (N, 3) + (N, 4)", median_ms(lambda: color_cloud.setPointsRGB(points, colors), repeat), copy_both)
    row("getPointsRGB", median_ms(color_cloud.getPointsRGB, repeat), copy_both)

    def copy_both_arrays():
        return np.copy(points), np.copy(colors)

    print(f"In turns, {args.rounds} rounds (time ratio vantrel / numpy.copy of the (N, 3) points)")
    pairs = alternate(timed(lambda: cloud.setPoints(points), 10), timed(lambda: np.copy(points), 10), args.rounds)
    print(f"  setPoints     {spread([a / b for a, b in pairs])}")
    pairs = alternate(timed(cloud.getPoints, 10), timed(lambda: np.copy(points), 10), args.rounds)
    print(f"  getPoints     {spread([a / b for a, b in pairs])}")
    print(f"In turns, {args.rounds} rounds (time ratio vantrel / numpy.copy of both arrays)")
    pairs = alternate(timed(color_cloud.getPointsRGB, 10), timed(copy_both_arrays, 10), args.rounds)
    print(f"  getPointsRGB  {spread([a / b for a, b in pairs])}")
    pairs = alternate(
        timed(lambda: color_cloud.setPointsRGB(points, colors), 10), timed(copy_both_arrays, 10), args.rounds
    )
    print(f"  setPointsRGB  {spread([a / b for a, b in pairs])}")


if __name__ == "__main__":
    main()
