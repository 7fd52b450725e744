"""Frames per second delivered to Python from a camera output, against the
cost of the frame conversion alone.

A Camera node on an emulated device (CAM_A) sends 1920x1080 NV12 frames at
the requested rate; the main thread takes each frame from an output queue
and calls getCvFrame (NV12 to BGR, into NumPy) on it. Printed: the rate
delivered and converted, the frames lost on the way (gaps in the sequence
numbers), the median time of getCvFrame inside the loop, and the same
conversion alone on one frame (the rate Python could reach if the camera
cost nothing). "share" is delivered / min(requested, conversion-alone).

Then the CPU a camera output costs: for 1920x1080 NV12 and BGR outputs, the
CPU time per delivered frame while the main thread only takes the frames (no
conversion), over --rounds windows of one second after a warm-up window:
min/median/max in milliseconds and as a share of the 2 ms budget, for the
whole process and for the threads the pipeline started (the camera's work
without the main thread's; read from each thread's CPU clock, Linux only).

OpenBLAS is held to one thread (OPENBLAS_NUM_THREADS=1, set before NumPy is
imported): its idle workers spin after the import and would otherwise be
counted in the process's CPU, though no BLAS routine runs here.

    VANTREL_EMULATED_DEVICES=1 .venv/bin/python benchmarks/camera_frames.py [--seconds S] [--fps F] [--rounds R]
"""

import argparse
import os
import statistics
import time
from datetime import timedelta

os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")  # before NumPy is imported (see above)

import vantrel as v  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seconds", type=float, default=5.0)
    parser.add_argument("--fps", type=float, default=60.0)
    parser.add_argument("--width", type=int, default=1920)
    parser.add_argument("--height", type=int, default=1080)
    parser.add_argument("--rounds", type=int, default=6)
    args = parser.parse_args()
    os.environ.setdefault("VANTREL_EMULATED_DEVICES", "1")
    # In a function of its own: the pipeline, and with it the device, is released on return.
    first, converts, frames, lost, elapsed = run_delivered(args)

    alone = []
    for _ in range(max(20, frames)):
        t = time.perf_counter()
        first.getCvFrame()
        alone.append(time.perf_counter() - t)
    alone_ms = statistics.median(alone) * 1e3
    alone_rate = 1e3 / alone_ms
    delivered = frames / elapsed
    print(f"{args.width}x{args.height} NV12 at {args.fps:g} requested, {elapsed:.1f} s")
    print(f"  delivered and converted: {delivered:.1f} frames/s ({frames} frames, {lost} lost on the way)")
    print(f"  getCvFrame in the loop:  {statistics.median(converts) * 1e3:.2f} ms median")
    print(f"  getCvFrame alone:        {alone_ms:.2f} ms median, {alone_rate:.1f} frames/s")
    print(f"  share: {delivered / min(args.fps, alone_rate):.2f}")
    for frame_type in (v.ImgFrame.Type.NV12, v.ImgFrame.Type.BGR888i):
        process, camera = cpu_per_frame(frame_type, args)
        for who, costs in (("process", process), ("camera threads", camera)):
            budget = [c / 2.0 for c in costs]
            print(
                f"  CPU per {frame_type.name} frame, {who}: {min(costs):.2f} / {statistics.median(costs):.2f} / {max(costs):.2f} ms "
                f"(min/median/max), of the 2 ms budget {min(budget):.2f} / {statistics.median(budget):.2f} / {max(budget):.2f}"
            )


def run_delivered(args):
    """The first frame, the conversion times in the loop, frames delivered and lost, and the seconds taken."""
    with v.Pipeline() as pipeline:
        camera = pipeline.create(v.node.Camera).build(v.CameraBoardSocket.CAM_A)
        out = camera.requestOutput((args.width, args.height), v.ImgFrame.Type.NV12, fps=args.fps)
        queue = out.createOutputQueue(4, False)
        pipeline.start()
        first = queue.get(timedelta(seconds=5))  # warm-up: the first frame starts the clock
        converts, frames, lost = [], 0, 0
        last_seq = first.getSequenceNum()
        start = time.perf_counter()
        while time.perf_counter() - start < args.seconds:
            frame = queue.get(timedelta(seconds=5))
            t = time.perf_counter()
            image = frame.getCvFrame()
            converts.append(time.perf_counter() - t)
            assert image.shape == (args.height, args.width, 3)
            lost += frame.getSequenceNum() - last_seq - 1
            last_seq = frame.getSequenceNum()
            frames += 1
        elapsed = time.perf_counter() - start
    return first, converts, frames, lost, elapsed


def thread_cpu(tid):
    """CPU seconds of thread `tid` of this process, or None when it has ended."""
    # Linux's CPU clock of one thread: the clock id pthread_getcpuclockid gives (scheduler clock, per thread).
    try:
        return time.clock_gettime((~tid << 3) | 6)
    except OSError:
        return None


def threads_cpu(tids):
    """CPU seconds per thread of `tids` that is still running."""
    return {tid: cpu for tid in tids if (cpu := thread_cpu(tid)) is not None}


def cpu_per_frame(frame_type, args):
    """Per one-second window, CPU milliseconds per delivered frame: the process's and the pipeline's threads'."""
    before = set(os.listdir("/proc/self/task"))
    with v.Pipeline() as pipeline:
        camera = pipeline.create(v.node.Camera).build(v.CameraBoardSocket.CAM_A)
        queue = camera.requestOutput((1920, 1080), frame_type, fps=args.fps).createOutputQueue(8, False)
        pipeline.start()
        queue.get(timedelta(seconds=5))
        started = [int(t) for t in set(os.listdir("/proc/self/task")) - before]
        process, threads = [], []
        for window in range(args.rounds + 1):
            frames = 0
            cpu, per_thread, start = time.process_time(), threads_cpu(started), time.perf_counter()
            while time.perf_counter() - start < 1.0:
                queue.get(timedelta(seconds=5))
                frames += 1
            if window > 0:
                process.append((time.process_time() - cpu) * 1e3 / frames)
                after = threads_cpu(started)
                threads.append(sum(after[t] - per_thread[t] for t in after.keys() & per_thread.keys()) * 1e3 / frames)
    return process, threads


if __name__ == "__main__":
    main()
