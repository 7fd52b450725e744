"""Messages per second through BenchmarkOut -> Sync (two inputs) -> BenchmarkIn,
with the latency BenchmarkIn reports.

Two BenchmarkOut nodes resend one buffer each as fast as they can into the two
inputs of a Sync node (threshold wide enough to pair any two); BenchmarkIn
measures the groups coming out. Runs on the host, and with --device on an
emulated device (VANTREL_EMULATED_DEVICES is set for it), where every node runs
on the device and only the reports cross to the host. Run:

    .venv/bin/python benchmarks/flow_nodes.py [--reports N] [--per-report M] [--device]
"""

import argparse
import os
import statistics
import sys
from datetime import timedelta
from pathlib import Path

import vantrel

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests"))
from support import benchmark_through_sync  # noqa: E402  (the same pipeline as its test)


def measure(reports, per_report, on_device):
    device = vantrel.Device() if on_device else None
    pipeline = vantrel.Pipeline(device) if device else vantrel.Pipeline(False)
    try:
        sink, feeds = benchmark_through_sync(pipeline, per_report)
        out = sink.report.createOutputQueue(reports + 1, False)
        pipeline.start()
        for feed in feeds:
            seed = vantrel.Buffer()
            seed.setData(bytes(64))
            feed.send(seed)
        results = []
        for _ in range(reports):
            report = out.get(timedelta(seconds=60))
            if report is None:
                raise RuntimeError("no report within 60 s")
            results.append(report)
        return results
    finally:
        pipeline.stop()
        if device:
            device.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--reports", type=int, default=5)
    parser.add_argument("--per-report", type=int, default=2000)
    parser.add_argument("--device", action="store_true", help="also run on an emulated device")
    args = parser.parse_args()
    places = [("host", False)]
    if args.device:
        os.environ.setdefault("VANTREL_EMULATED_DEVICES", "1")
        places.append(("emulated device", True))
    for label, on_device in places:
        results = measure(args.reports, args.per_report, on_device)
        # The first report includes the start-up; the rest are the steady state.
        steady = results[1:] or results
        fps = statistics.median(r.fps for r in steady)
        latency_ms = statistics.median(r.averageLatency for r in steady) * 1000
        print(
            f"{label}: {fps:,.0f} groups/s through Sync, average latency {latency_ms:.3f} ms (median of {len(steady)} reports of {args.per_report})"
        )


if __name__ == "__main__":
    main()
