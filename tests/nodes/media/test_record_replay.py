"""Recording and replaying real files made in the test: video with its
metadata, message streams of several types, the video encoder on an emulated
device, and damaged files refused cleanly. Every wait has a timeout."""

import time
from datetime import timedelta

import numpy as np
import pytest
import vantrel as v
from support import take
from vantrel import node

pytestmark = pytest.mark.timeout(60)

T = v.ImgFrame.Type
Level = v.RecordConfig.CompressionLevel


def pattern(seq, width=160, height=96):
    image = np.zeros((height, width, 3), np.uint8)
    image[:, :, 0] = (np.arange(width) * 255 // width)[None, :]
    image[:, :, 1] = (np.arange(height) * 255 // height)[:, None]
    x = (seq * 11) % (width - 20)
    image[30:50, x : x + 20] = 255
    return image


def frame(seq, frame_type=T.NV12):
    f = v.ImgFrame()
    f.setCvFrame(pattern(seq), frame_type)
    f.setSequenceNum(500 + seq)
    f.setTimestamp(timedelta(seconds=10, milliseconds=25 * seq))
    f.setTimestampDevice(timedelta(seconds=20, milliseconds=25 * seq))
    f.setInstanceNum(1)
    return f


def record(tmp_path, frames, name="clip.mp4", metadata=True, level=Level.FASTEST):
    video, meta = tmp_path / name, tmp_path / (name + ".meta")
    with v.Pipeline(False) as pipeline:
        rec = pipeline.create(node.RecordVideo).setRecordVideoFile(video).setCompressionLevel(level)
        if metadata:
            rec.setRecordMetadataFile(meta)
        queue = rec.input.createInputQueue(len(frames) + 1, True)
        pipeline.start()
        for f in frames:
            queue.send(f)
        drain(rec.input)
        pipeline.stop()
    return video, meta


def drain(node_input):
    """Waits until a recorder took everything queued (stopping drops what is left), and a moment for the last."""
    deadline = time.monotonic() + 10
    while node_input.getSize() > 0:
        assert time.monotonic() < deadline, "the recorder took nothing"
        time.sleep(0.01)
    time.sleep(0.3)


@pytest.mark.parametrize(
    ("name", "frame_type"), [("clip.mp4", T.NV12), ("clip.mkv", T.BGR888i), ("clip.avi", T.YUV420p)]
)
def test_recorded_frames_replay_with_their_metadata(tmp_path, name, frame_type):
    sent = [frame(i, frame_type) for i in range(6)]
    video, meta = record(tmp_path, sent, name)
    assert video.stat().st_size > 0 and meta.stat().st_size > 0
    with v.Pipeline(False) as pipeline:
        replay = pipeline.create(node.ReplayVideo).setReplayVideoFile(video).setReplayMetadataFile(meta)
        replay.setOutFrameType(T.BGR888i).setLoop(False)
        queue = replay.out.createOutputQueue(16, True)
        started = time.monotonic()
        pipeline.start()
        got = [take(queue) for _ in range(6)]
        elapsed = time.monotonic() - started
        assert queue.get(timedelta(milliseconds=300)) is None  # not looping: the end
    assert [g.getSequenceNum() for g in got] == [500 + i for i in range(6)]
    assert [g.getTimestamp() for g in got] == [f.getTimestamp() for f in sent]
    assert [g.getTimestampDevice() for g in got] == [f.getTimestampDevice() for f in sent]
    assert all(
        g.getType() == T.BGR888i and (g.getWidth(), g.getHeight()) == (160, 96) and g.getInstanceNum() == 1 for g in got
    )
    for g, i in zip(got, range(6), strict=True):
        assert np.abs(g.getCvFrame().astype(int) - pattern(i).astype(int)).mean() < 10
    assert elapsed >= 0.1  # paced at the recorded 25 ms


def test_replay_of_any_video_loops_at_the_set_rate_size_and_type(tmp_path):
    video, _ = record(tmp_path, [frame(i) for i in range(3)], "short.mkv", metadata=False)
    with v.Pipeline(False) as pipeline:
        replay = (
            pipeline.create(node.ReplayVideo)
            .setReplayVideoFile(video)
            .setFps(50.0)
            .setSize((80, 48))
            .setOutFrameType(T.GRAY8)
        )
        queue = replay.out.createOutputQueue(16, True)
        pipeline.start()
        got = [take(queue) for _ in range(8)]
    assert [g.getSequenceNum() for g in got] == list(range(8))  # numbered on, across loops
    stamps = [g.getTimestamp() for g in got]
    assert stamps == sorted(stamps) and len(set(stamps)) == 8
    assert all((g.getWidth(), g.getHeight(), g.getType()) == (80, 48, T.GRAY8) for g in got)
    assert got[0].getCvFrame().shape == (48, 80)


def test_message_streams_of_several_types_round_trip(tmp_path):
    path = tmp_path / "messages.rec"
    img = frame(1)
    buffer = v.Buffer()
    buffer.setData(np.arange(5, dtype=np.uint8))
    buffer.setSequenceNum(77)
    nn = v.NNData()
    nn.addTensor("scores", np.array([0.25, 0.5], np.float32))
    nn.setSequenceNum(9)
    encoded = v.EncodedFrame()
    encoded.setData(np.arange(16, dtype=np.uint8))
    encoded.setProfile(v.EncodedFrame.Profile.JPEG).setSize(8, 8)
    messages = [img, buffer, nn, encoded]
    with v.Pipeline(False) as pipeline:
        rec = pipeline.create(node.RecordMessage).setRecordFile(str(path)).setCompressionLevel(Level.SLOWEST)
        queue = rec.input.createInputQueue(8, True)
        pipeline.start()
        for m in messages:
            queue.send(m)
        drain(rec.input)
        pipeline.stop()
    with v.Pipeline(False) as pipeline:
        replay = pipeline.create(node.ReplayMessage).setReplayFile(path).setLoop(False)
        out = replay.out.createOutputQueue(8, True)
        pipeline.start()
        got = [take(out) for _ in messages]
    assert [type(g) for g in got] == [v.ImgFrame, v.Buffer, v.NNData, v.EncodedFrame]
    assert np.array_equal(got[0].getFrame(), img.getFrame()) and got[0].getSequenceNum() == 501
    assert list(got[1].getData()) == [0, 1, 2, 3, 4] and got[1].getSequenceNum() == 77
    assert np.allclose(got[2].getTensor("scores"), [0.25, 0.5])
    assert list(got[3].getData()) == list(range(16)) and got[3].getProfile() == v.EncodedFrame.Profile.JPEG


@pytest.mark.parametrize(
    "profile", [v.VideoEncoderProperties.Profile.H264_MAIN, v.VideoEncoderProperties.Profile.MJPEG]
)
def test_video_encoder_on_an_emulated_device_records_a_playable_file(tmp_path, emulated_devices, profile):
    video = tmp_path / "encoded.mp4"
    with v.Device(emulated_devices[0]) as device:
        with v.Pipeline(device) as pipeline:
            encoder = pipeline.create(node.VideoEncoder)
            encoder.setProfile(profile)
            encoder.setKeyframeFrequency(3)
            to_encoder = encoder.input.createInputQueue(8, True)
            out = encoder.out.createOutputQueue(16, True)
            rec = pipeline.create(node.RecordVideo).setRecordVideoFile(video)
            encoder.out.link(rec.input)
            pipeline.start()
            for i in range(6):
                to_encoder.send(frame(i))
            got = [take(out) for _ in range(6)]
            drain(rec.input)
            pipeline.stop()
    assert [g.getSequenceNum() for g in got] == [500 + i for i in range(6)]
    for g in got:
        told = g.getFrameType()
        g.setFrameType(v.EncodedFrame.FrameType.Unknown)
        assert g.getFrameType() == told  # the slice headers agree
    keyframes = [g.getFrameType() == v.EncodedFrame.FrameType.I for g in got]
    assert keyframes == (
        [True] * 6 if profile == v.VideoEncoderProperties.Profile.MJPEG else [True, False, False, True, False, False]
    )
    with v.Pipeline(False) as pipeline:
        replay = pipeline.create(node.ReplayVideo).setReplayVideoFile(video).setLoop(False).setFps(100.0)
        queue = replay.out.createOutputQueue(16, True)
        pipeline.start()
        replayed = [take(queue) for _ in range(6)]
    assert all((r.getWidth(), r.getHeight(), r.getType()) == (160, 96, T.YUV420p) for r in replayed)


@pytest.mark.parametrize(
    ("node_class", "setup", "fragment"),
    [
        (node.ReplayVideo, lambda n, d: n.setReplayVideoFile(d / "garbage.mp4"), "garbage.mp4"),
        (node.ReplayVideo, lambda n, d: n.setReplayVideoFile(d / "missing.mp4"), "missing.mp4"),
        (node.ReplayVideo, lambda n, d: None, "setReplayVideoFile"),
        (node.ReplayMetadataOnly, lambda n, d: n.setReplayFile(d / "garbage.mp4"), "not a message recording"),
        (node.RecordVideo, lambda n, d: None, "setRecordVideoFile"),
        (node.RecordMetadataOnly, lambda n, d: None, "setRecordFile"),
    ],
)
def test_missing_and_damaged_files_fail_the_start(tmp_path, node_class, setup, fragment):
    (tmp_path / "garbage.mp4").write_bytes(bytes(range(256)) * 16)
    with v.Pipeline(False) as pipeline:
        setup(pipeline.create(node_class), tmp_path)
        with pytest.raises(RuntimeError, match=fragment):
            pipeline.start()


def test_a_recording_damaged_inside_ends_the_replay_with_an_error(tmp_path):
    path = tmp_path / "cut.rec"
    with v.Pipeline(False) as pipeline:
        rec = pipeline.create(node.RecordMetadataOnly).setRecordFile(path)
        queue = rec.input.createInputQueue(8, True)
        pipeline.start()
        for i in range(4):
            queue.send(frame(i))
        drain(rec.input)
        pipeline.stop()
    path.write_bytes(path.read_bytes()[:-20])
    pipeline = v.Pipeline(False)
    replay = pipeline.create(node.ReplayMetadataOnly).setReplayFile(path).setFps(200.0)
    # One blocking place: the replay cannot read past a frame before the one
    # taken was, so it cannot fail (and close the queue) before that take.
    out = replay.out.createOutputQueue(1, True)
    pipeline.start()
    try:
        assert [take(out).getSequenceNum() for _ in range(2)] == [500, 501]
        with pytest.raises(
            RuntimeError, match="Node 'ReplayMetadataOnly' .* failed: .*cut.rec' is damaged: it ends inside a record"
        ):
            pipeline.wait()
    finally:
        pipeline.stop()


def test_holistic_recording_replays_in_place_of_the_camera(tmp_path, emulated_devices):
    folder = tmp_path / "session"
    config = v.RecordConfig()
    config.outputDir = folder
    config.videoEncoding.profile = v.VideoEncoderProperties.Profile.MJPEG
    with v.Device(emulated_devices[0]) as device:
        with v.Pipeline(device) as pipeline:
            cam = pipeline.create(node.Camera).build(v.CameraBoardSocket.CAM_A)
            queue = cam.requestOutput((160, 96), fps=20.0).createOutputQueue(16, True)
            pipeline.enableHolisticRecord(config)
            pipeline.start()
            recorded = [take(queue).getSequenceNum() for _ in range(5)]
            time.sleep(0.2)
            pipeline.stop()
        assert {p.name for p in folder.iterdir()} >= {"recording.json", "CAM_A_0.mp4", "CAM_A_0.meta"}
        with v.Pipeline(device) as pipeline:
            cam = pipeline.create(node.Camera).build(v.CameraBoardSocket.CAM_A)
            queue = cam.requestOutput((80, 48), v.ImgFrame.Type.GRAY8).createOutputQueue(16, True)
            pipeline.enableHolisticReplay(str(folder))
            pipeline.start()
            replayed = [take(queue) for _ in range(4)]
    assert [f.getSequenceNum() for f in replayed] == recorded[:4]
    assert all((f.getWidth(), f.getHeight()) == (80, 48) for f in replayed)
