"""Frames per second of recording and replaying 1920x1080 NV12 video.

Records N frames (default 300) through RecordVideo (which encodes H.264 where
FFmpeg has an encoder; FASTEST compression level) and replays them through
ReplayVideo as NV12 as fast as the node goes (setFps far above the decoder's
pace), against the same encode and decode through OpenCV's
Python package (cv2.VideoWriter with the 'avc1'/'mp4v' or 'MJPG' fourcc and
cv2.VideoCapture) when it is installed. Frames are made once beforehand.

With PyAV installed, recording is also compared round by round (alternating,
warm-up excluded) with the same H.264 encode written through PyAV: libx264,
the same preset, keyframe interval, bitrate and automatic thread count, from
the same NV12 frames, with x264's frame threads (what a file wants) and with
its slice threads (the low-latency choice). The ratios printed are PyAV's time
over RecordVideo's (above 1: RecordVideo is faster), min/median/max.

Two more comparisons with PyAV, each alternating round by round after a
warm-up round, each ratio PyAV's time over ours:
- MJPEG (--part mjpeg): recording as a camera recording does it, through a
  VideoEncoder with the MJPEG profile on an emulated device into RecordVideo,
  against PyAV's MJPEG encoder writing the same NV12 frames (yuvj420p, as ours,
  with its slice threads and with its frame threads); then replaying the file
  as NV12 frames through ReplayVideo against PyAV decoding it and converting
  each frame to NV12 (`to_ndarray(format="nv12")`).
- H.264 replay (--part replay): ReplayVideo's NV12 frames against PyAV's NV12
  arrays and against PyAV's decoding alone (frames left in the decoder's
  format: what replaying adds beyond decoding). Each line is PyAV's time over
  ReplayVideo's for the same file. PyAV is set as a user would at its best:
  thread_type "AUTO" (frame and slice threads; its default, "SLICE", decodes
  this file at about 0.6 of that) and its default thread count 0, FFmpeg's
  automatic one (a thread per core and one more), which is also what
  ReplayVideo's decoder uses (thread count 0, FFmpeg's default thread types).
  PyAV's wheel brings its own FFmpeg; ReplayVideo decodes with the system's.

    .venv/bin/python benchmarks/record_replay.py [--frames N] [--rounds R] [--part all|record|mjpeg|replay]

The test build is lean (-O1); for figures build an optimised module as
benchmarks/point_cloud.py describes. FFmpeg's own work runs at its full speed
either way.

One run (lean build, the 8-core machine shared with other builds, 300 frames):
RecordVideo 107 fps (H.264), ReplayVideo 320 fps (NV12 out); OpenCV's wheel
(no H.264 encoder there) MPEG-4 writes 97 fps and reads 345 fps, MJPEG writes
65 fps and reads 212 fps (BGR frames).

Against PyAV's wheel (lean build, both sides on the same two quiet cores,
10 rounds each, min / median / max of PyAV's time over ours), before and
after same-size 4:2:0 conversions left swscale's generic path:
- MJPEG recording (150 frames), PyAV slice threads: 0.33 / 0.54 / 0.63
  before, 0.89 / 1.33 / 1.44 after; PyAV frame threads: 0.52 / 0.63 / 0.75
  before, 1.33 / 1.61 / 2.13 after.
- MJPEG replay (150 frames): 0.47 / 0.50 / 0.64 before, 0.86 / 1.09 / 1.30
  after.
- H.264 replay (300 frames), against PyAV's NV12 arrays: 0.94 / 1.08 / 1.20
  before, 0.97 / 1.03 / 1.09 after; against PyAV's decoding alone: 0.77 /
  0.91 / 1.03 before, 0.71 / 0.91 / 1.04 after. What replaying adds beyond
  decoding is now the copy of the luma plane, the chroma interleave and the
  hand-over of each frame to the consumer's thread.

H.264 replay once the reader decodes the next picture while the node copies
one (lean build, 7 cores of the machine shared with other builds, 300
frames, min / median / max): PyAV decoding alone's time over ReplayVideo's
0.56 / 0.81 / 1.09 (21 rounds; PyAV decoding + NV12 arrays over ReplayVideo
1.34 / 1.52 / 2.24), the time before the change over after it 0.78 / 1.02 /
1.44 (31 rounds); on 4 pinned cores, before over after 0.79 / 1.08 / 1.31
(15 rounds) and 0.88 / 1.06 / 1.27 (21 rounds), PyAV decoding alone over
ReplayVideo 0.60 / 0.73 / 1.01 before, 0.63 / 0.79 / 0.96 after (15 rounds):
a gain within this machine's noise. What limits it: the system's FFmpeg 5.1
decodes this file alone at 0.91-0.93 (median) of the speed of PyAV's FFmpeg,
and ReplayVideo runs at 0.89-0.91 of that; in a profile of the
replay on 4 cores, FFmpeg's decoding threads take 76 % of the samples, the
node's copy into the frame 11 % (the luma copy 5.6 %, the chroma interleave
2.9 %) and the Python thread (the import and the consumer) 10 %.
"""

import argparse
import os
import statistics
import tempfile
import time
from datetime import timedelta
from pathlib import Path

import numpy as np
import vantrel as v
from timing import alternate, spread
from vantrel import node

W, H = 1920, 1080


def make_frames(n):
    base = np.zeros((H, W, 3), np.uint8)
    base[:, :, 0] = (np.arange(W) * 255 // W)[None, :]
    base[:, :, 1] = (np.arange(H) * 255 // H)[:, None]
    frames = []
    for i in range(n):
        img = base.copy()
        x = (i * 17) % (W - 200)
        img[400:600, x : x + 200] = 255
        f = v.ImgFrame()
        f.setCvFrame(img, v.ImgFrame.Type.NV12)
        f.setSequenceNum(i)
        f.setTimestamp(timedelta(milliseconds=33 * i))
        frames.append((f, img))
    return frames


def record(frames, path):
    start = time.perf_counter()
    with v.Pipeline(False) as pipeline:
        rec = (
            pipeline.create(node.RecordVideo)
            .setRecordVideoFile(path)
            .setCompressionLevel(v.RecordConfig.CompressionLevel.FASTEST)
        )
        queue = rec.input.createInputQueue(16, True)
        pipeline.start()
        for f, _ in frames:
            queue.send(f)
        while rec.input.getSize() > 0:
            time.sleep(0.001)
        pipeline.stop()  # finishes the file
    return len(frames) / (time.perf_counter() - start)


def replay(path, n):
    """Frames per second of replaying `path` as NV12 frames, and how many came."""
    elapsed, got = replay_seconds(path, n)
    return got / elapsed, got


def replay_seconds(path, n):
    with v.Pipeline(False) as pipeline:
        rep = (
            pipeline.create(node.ReplayVideo)
            .setReplayVideoFile(path)
            .setOutFrameType(v.ImgFrame.Type.NV12)
            .setLoop(False)
            .setFps(100000.0)
        )
        queue = rep.out.createOutputQueue(16, True)
        start = time.perf_counter()
        pipeline.start()
        got = 0
        while got < n and queue.get(timedelta(seconds=10)) is not None:
            got += 1
        elapsed = time.perf_counter() - start
    return elapsed, got


def opencv(frames, directory):
    try:
        import cv2
    except ImportError:
        return None
    results = {}
    for name, fourcc, ext in (("H.264", "avc1", "mp4"), ("MPEG-4", "mp4v", "mp4"), ("MJPEG", "MJPG", "avi")):
        path = str(Path(directory) / f"cv.{ext}")
        writer = cv2.VideoWriter(path, cv2.VideoWriter_fourcc(*fourcc), 30, (W, H))
        if not writer.isOpened():
            continue
        start = time.perf_counter()
        for f, _ in frames:
            writer.write(
                cv2.cvtColor(f.getFrame(), cv2.COLOR_YUV2BGR_NV12)
            )  # the same NV12 input, as a BGR writer takes it
        writer.release()
        encode = len(frames) / (time.perf_counter() - start)
        capture = cv2.VideoCapture(path)
        start = time.perf_counter()
        got = 0
        while capture.read()[0]:
            got += 1
        decode = got / (time.perf_counter() - start)
        results[name] = (encode, decode, got)
    return results


def pyav_encode(av, frames, path, codec, pix_fmt, thread_type, setup=lambda context: None):
    """Seconds PyAV takes to encode `frames` with `codec` into `path` (automatic thread count), `setup` given the
    codec context first."""
    start = time.perf_counter()
    with av.open(str(path), "w") as container:
        stream = container.add_stream(codec, rate=30)
        context = stream.codec_context
        context.width, context.height, context.pix_fmt = W, H, pix_fmt
        context.thread_count = 0
        context.thread_type = thread_type
        setup(context)
        for frame in frames:
            container.mux(stream.encode(frame))
        container.mux(stream.encode())
    return time.perf_counter() - start


def pyav_record(av, frames, path, thread_type):
    """RecordVideo's H.264 encode at the FASTEST level, written through PyAV from the same NV12 frames."""

    def setup(context):
        context.gop_size = 10
        context.bit_rate = int(W * H * 30 * 0.07)
        context.options = {"preset": "superfast", "maxrate": str(context.bit_rate), "bufsize": str(context.bit_rate)}

    return pyav_encode(av, frames, path, "libx264", "yuv420p", thread_type, setup)


def compare_with_pyav(frames, directory, rounds):
    try:
        import av
    except ImportError:
        print("PyAV is not installed: no recording comparison")
        return
    av_frames = av_frames_of(av, frames)
    ours = Path(directory) / "ours.mp4"
    theirs = Path(directory) / "theirs.mp4"
    ratios = {"FRAME": [], "SLICE": []}
    record(frames[:30], ours)  # warm-up, both sides
    pyav_record(av, av_frames[:30], theirs, "FRAME")
    for _ in range(rounds):
        for kind in ratios:
            our_time = len(frames) / record(frames, ours)
            ratios[kind].append(pyav_record(av, av_frames, theirs, kind) / our_time)
    for kind, values in ratios.items():
        print(
            f"RecordVideo against PyAV ({kind.lower()} threads), time ratio over {rounds} rounds: "
            f"min {min(values):.2f}  median {statistics.median(values):.2f}  max {max(values):.2f}"
        )


def av_frames_of(av, frames):
    """PyAV frames of the same NV12 pixels."""
    out = []
    for i, (f, _) in enumerate(frames):
        frame = av.VideoFrame.from_ndarray(f.getFrame().reshape(H * 3 // 2, W), format="nv12")
        frame.pts = i
        out.append(frame)
    return out


def record_mjpeg(device, frames, path):
    """Seconds from the first frame sent to the file finished: VideoEncoder (MJPEG) on the device into RecordVideo."""
    with v.Pipeline(device) as pipeline:
        encoder = pipeline.create(node.VideoEncoder)
        encoder.setProfile(v.VideoEncoderProperties.Profile.MJPEG)
        queue = encoder.input.createInputQueue(16, True)
        recorder = pipeline.create(node.RecordVideo).setRecordVideoFile(path)
        encoder.out.link(recorder.input)
        pipeline.start()
        start = time.perf_counter()
        for f, _ in frames:
            queue.send(f)
        while encoder.input.getSize() > 0 or recorder.input.getSize() > 0:
            time.sleep(0.001)
        pipeline.stop()  # finishes the file
        return time.perf_counter() - start


def pyav_record_mjpeg(av, frames, path, thread_type):
    """The same frames through PyAV's MJPEG encoder, into the format RecordVideo's encoder takes (yuvj420p)."""
    return pyav_encode(av, frames, path, "mjpeg", "yuvj420p", thread_type)


def pyav_replay(av, path, convert):
    """Seconds PyAV takes to decode every frame of `path` (frame and slice threads, automatic count), with or without
    NV12 arrays."""
    start = time.perf_counter()
    with av.open(str(path)) as container:
        stream = container.streams.video[0]
        stream.codec_context.thread_type = "AUTO"
        for frame in container.decode(stream):
            if convert:
                frame.to_ndarray(format="nv12")
    return time.perf_counter() - start


def report(label, pairs):
    """One line of ratios: the other side's time over ours (above 1: ours is faster)."""
    print(f"{label}: {spread([theirs / ours for ours, theirs in pairs])}")


def compare_mjpeg(frames, directory, rounds):
    try:
        import av
    except ImportError:
        print("PyAV is not installed: no MJPEG comparison")
        return
    av_frames = av_frames_of(av, frames)
    ours, theirs = Path(directory) / "ours.avi", Path(directory) / "theirs.avi"
    os.environ["VANTREL_EMULATED_DEVICES"] = "1"
    with v.Device() as device:
        for kind in ("SLICE", "FRAME"):
            pairs = alternate(
                lambda: record_mjpeg(device, frames, ours),
                lambda kind=kind: pyav_record_mjpeg(av, av_frames, theirs, kind),
                rounds,
            )
            report(f"MJPEG recording, PyAV ({kind.lower()} threads) / VideoEncoder+RecordVideo, {rounds} rounds", pairs)
    with av.open(str(ours)) as container:
        recorded = sum(1 for _ in container.decode(video=0))
    print(f"(the MJPEG recording holds {recorded} of {len(frames)} frames)")
    pairs = alternate(lambda: replay_seconds(ours, len(frames))[0], lambda: pyav_replay(av, ours, True), rounds)
    report(f"MJPEG replay, PyAV NV12 arrays / ReplayVideo NV12, {rounds} rounds", pairs)


def compare_replay(frames, directory, rounds):
    try:
        import av
    except ImportError:
        print("PyAV is not installed: no replay comparison")
        return
    path = Path(directory) / "clip.mp4"
    record(frames, path)
    ours = lambda: replay_seconds(path, len(frames))[0]  # noqa: E731
    pairs = alternate(ours, lambda: pyav_replay(av, path, True), rounds)
    report(f"H.264 replay, time of PyAV decoding + NV12 arrays / time of ReplayVideo NV12, {rounds} rounds", pairs)
    pairs = alternate(ours, lambda: pyav_replay(av, path, False), rounds)
    report(f"H.264 replay, time of PyAV decoding alone / time of ReplayVideo NV12, {rounds} rounds", pairs)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--frames", type=int, default=300)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--part", choices=["all", "record", "mjpeg", "replay"], default="all")
    args = parser.parse_args()
    frames = make_frames(args.frames)
    with tempfile.TemporaryDirectory() as directory:
        if args.part in ("all", "mjpeg"):
            compare_mjpeg(frames, directory, args.rounds)
        if args.part in ("all", "replay"):
            compare_replay(frames, directory, args.rounds)
        if args.part not in ("all", "record"):
            return
        compare_with_pyav(frames, directory, args.rounds)
        path = Path(directory) / "clip.mp4"
        rec_fps = record(frames, path)
        rep_fps, got = replay(path, args.frames)
        print(f"vantrel RecordVideo (H.264, NV12 in):  {rec_fps:7.1f} fps")
        print(f"vantrel ReplayVideo (NV12 out):        {rep_fps:7.1f} fps ({got} frames)")
        cv = opencv(frames, directory)
        if cv is None:
            print("OpenCV's Python package is not installed: no comparison")
        else:
            for name, (enc, dec, n) in cv.items():
                print(f"OpenCV {name:7s} write (BGR in):       {enc:7.1f} fps; read {dec:7.1f} fps ({n} frames)")


if __name__ == "__main__":
    main()
