"""Recorded and encoded video as a real player sees it: files recorded from an
emulated camera through VideoEncoder and RecordVideo are read back with PyAV
(FFmpeg's own Python bindings) and with ReplayVideo; stopping a pipeline
keeps what the recorders were given. Every wait has a timeout."""

import struct
import time
from datetime import timedelta

import numpy as np
import pytest
import vantrel as v
from support import take
from vantrel import node

pytestmark = pytest.mark.timeout(120)

Profile = v.VideoEncoderProperties.Profile
T = v.ImgFrame.Type
FPS = 30.0
PERIOD = 1 / FPS
KEYFRAMES = 6


def count_records(path):
    """Records in a message recording: a 16-byte header, then records of u32 stored length, u32 plain length, bytes."""
    data = path.read_bytes()
    at, count = 16, 0
    while at < len(data):
        (stored,) = struct.unpack_from("<I", data, at)
        at += 8 + stored
        count += 1
    assert at == len(data)
    return count


def record_from_camera(device_info, folder, profile, b_frames, frames):
    video, meta = folder / "camera.mp4", folder / "camera.meta"
    with v.Device(device_info) as device, v.Pipeline(device) as pipeline:
        cam = pipeline.create(node.Camera).build(v.CameraBoardSocket.CAM_A)
        encoder = pipeline.create(node.VideoEncoder)
        encoder.setDefaultProfilePreset(FPS, profile)
        encoder.setNumBFrames(b_frames)
        encoder.setKeyframeFrequency(KEYFRAMES)
        cam.requestOutput((640, 360), T.NV12, fps=FPS).link(encoder.input)
        seen = encoder.out.createOutputQueue(frames + 8, True)
        rec = pipeline.create(node.RecordVideo).setRecordVideoFile(video).setRecordMetadataFile(meta)
        encoder.out.link(rec.input)
        pipeline.start()
        taken = [take(seen).getSequenceNum() for _ in range(frames)]
        pipeline.stop()
    return video, meta, taken


PLAYBACK = [
    # profile, B-frames, what a player reports
    (Profile.H264_BASELINE, 0, {"Baseline", "Constrained Baseline"}),
    (Profile.H264_MAIN, 0, {"Main"}),
    (Profile.H264_MAIN, 2, {"Main"}),
    (Profile.H264_HIGH, 0, {"High"}),
    (Profile.H264_HIGH, 2, {"High"}),
    (Profile.H265_MAIN, 0, {"Main"}),
    (Profile.H265_MAIN, 2, {"Main"}),
    (Profile.MJPEG, 0, {"Baseline"}),
]


@pytest.mark.parametrize(("profile", "b_frames", "reported"), PLAYBACK, ids=lambda p: getattr(p, "name", str(p)))
def test_camera_recordings_play_as_a_player_sees_them(tmp_path, emulated_devices, profile, b_frames, reported):
    av = pytest.importorskip("av")
    video, meta, taken = record_from_camera(emulated_devices[0], tmp_path, profile, b_frames, 3 * KEYFRAMES)
    with av.open(str(video)) as container:
        stream = container.streams.video[0]
        told = stream.codec_context.profile
        decoded = [(f.time, f.key_frame) for f in container.decode(stream)]
    assert told in reported
    # Every frame the recorder took is in the file: at least those the test saw, and one per metadata record.
    assert len(decoded) >= len(taken) and len(decoded) == count_records(meta)
    times = np.array([t for t, _ in decoded])
    steps = np.diff(times) / PERIOD
    # Display order, on the camera's frame grid (a frame the camera dropped under load leaves a gap of whole periods).
    assert np.all(steps > 0.5) and np.allclose(steps, np.round(steps), atol=0.03), steps
    assert np.median(steps) == pytest.approx(1.0, abs=0.03)
    keys = [i for i, (_, key) in enumerate(decoded) if key]
    every = list(range(0, len(decoded), 1 if profile == Profile.MJPEG else KEYFRAMES))
    # x265 may close a stream flushed mid-group with one more keyframe, on its last frame.
    assert keys == every or keys == every + [len(decoded) - 1], keys
    # ReplayVideo gives the frames back in the same display order, with their recorded numbers.
    with v.Pipeline(False) as pipeline:
        replay = pipeline.create(node.ReplayVideo).setReplayVideoFile(video).setReplayMetadataFile(meta)
        replay.setLoop(False).setFps(200.0)
        queue = replay.out.createOutputQueue(len(decoded) + 1, True)
        pipeline.start()
        numbers = [take(queue).getSequenceNum() for _ in decoded]
    assert numbers == sorted(numbers) and len(set(numbers)) == len(numbers)
    assert set(taken) <= set(numbers)


class FrameCounter(node.ThreadedHostNode):
    """Takes the sequence numbers of the frames it is given, until the stop closes its input."""

    def __init__(self):
        super().__init__()
        self.input = self.createInput(blocking=True, queueSize=8)
        self.numbers = []

    def run(self):
        while self.isRunning():
            self.numbers.append(self.input.get().getSequenceNum())


def test_a_stop_records_the_frames_the_device_encoder_still_holds(tmp_path, emulated_devices):
    av = pytest.importorskip("av")
    video = tmp_path / "held.mp4"
    with v.Device(emulated_devices[0]) as device, v.Pipeline(device) as pipeline:
        frames = (
            pipeline.create(node.Camera).build(v.CameraBoardSocket.CAM_A).requestOutput((320, 180), T.NV12, fps=FPS)
        )
        encoder = pipeline.create(node.VideoEncoder)
        encoder.setDefaultProfilePreset(FPS, Profile.H264_MAIN)
        encoder.setNumBFrames(2)
        frames.link(encoder.input)
        # Both inputs block, so the counter on the host is given every frame the encoder on the device is.
        counter = pipeline.create(FrameCounter)
        frames.link(counter.input)
        encoder.out.link(pipeline.create(node.RecordVideo).setRecordVideoFile(video).input)
        # A host queue on the same output, served by the same bridge, does not end the recorder's stream early.
        encoder.out.createOutputQueue(4, False)
        pipeline.start()
        for _ in range(500):
            if len(counter.numbers) >= 20:
                break
            time.sleep(0.01)
        # Stopped mid-stream: the encoder's held B-frames and everything in flight still reach the file.
        pipeline.stop()
    with av.open(str(video)) as container:
        decoded = sum(1 for _ in container.decode(video=0))
    assert decoded == len(counter.numbers) >= 20


def pattern_frame(seq):
    image = np.full((96, 160, 3), 40, np.uint8)
    image[30:60, (seq * 7) % 140 : (seq * 7) % 140 + 20] = 250
    frame = v.ImgFrame()
    frame.setCvFrame(image, T.NV12)
    frame.setSequenceNum(seq)
    frame.setTimestamp(timedelta(seconds=1, milliseconds=40 * seq))
    return frame


def frames_in_video(path):
    with v.Pipeline(False) as pipeline:
        replay = pipeline.create(node.ReplayVideo).setReplayVideoFile(path).setLoop(False).setFps(1000.0)
        queue = replay.out.createOutputQueue(64, True)
        pipeline.start()
        count = 0
        # The replay does not loop: it ends at the end of the file, and the pipeline's run with it.
        deadline = time.monotonic() + 30
        while pipeline.isRunning():
            assert time.monotonic() < deadline, "the replay did not reach the end of the file"
            if queue.get(timedelta(milliseconds=100)) is not None:
                count += 1
        # What it sent before it ended is in the queue.
        count += len(queue.tryGetAll())
    return count


RECORDERS = [
    ("video", lambda p, f: p.create(node.RecordVideo).setRecordVideoFile(f), frames_in_video),
    ("messages", lambda p, f: p.create(node.RecordMetadataOnly).setRecordFile(f), count_records),
]


@pytest.mark.parametrize(("name", "make", "count"), RECORDERS, ids=[r[0] for r in RECORDERS])
def test_stopping_keeps_every_frame_given_to_a_recorder(tmp_path, message_source, name, make, count):
    path = tmp_path / ("clip.mkv" if name == "video" else "clip.rec")
    sent = 40
    with v.Pipeline(False) as pipeline:
        source = pipeline.create(message_source, [pattern_frame(i) for i in range(sent)])
        recorder = make(pipeline, path)
        source.output.link(recorder.input)
        pipeline.start()
        assert source.sent.wait(30)
        pipeline.stop()  # at once: frames are still queued and inside the encoder
    assert count(path) == sent
