"""Replays given what is not a recording of theirs: a FIFO or a URL is refused
at start without blocking, a playlist posing as a video is not followed, and a
damaged timestamp far in the future does not stall the replay. Every wait has
a timeout; what could block the interpreter runs in a subprocess."""

import os
from datetime import timedelta

import numpy as np
import pytest
import vantrel as v
from vantrel import node

pytestmark = pytest.mark.timeout(90)

WAIT = timedelta(seconds=5)
T = v.ImgFrame.Type

REPLAYS = {
    "ReplayVideo": "pipeline.create(node.ReplayVideo).setReplayVideoFile(target)",
    "ReplayMetadataOnly": "pipeline.create(node.ReplayMetadataOnly).setReplayFile(target)",
}

START = """
import socket
import vantrel as v
from vantrel import node
target = {target!r}
if target.startswith("http://"):
    server = socket.socket()
    server.bind(("127.0.0.1", 0))
    server.listen()  # accepts connections and never answers
    target = target.replace("PORT", str(server.getsockname()[1]))
pipeline = v.Pipeline(False)
{create}
try:
    pipeline.start()
    print("started")
except RuntimeError as error:
    print("refused:", error)
"""


@pytest.mark.parametrize("replay", sorted(REPLAYS))
@pytest.mark.parametrize("kind", ["fifo", "http"])
def test_a_fifo_or_url_is_refused_at_start_without_blocking(tmp_path, python_run, replay, kind):
    if kind == "fifo":
        target = str(tmp_path / "video.mp4")
        os.mkfifo(target)
    else:
        target = "http://127.0.0.1:PORT/video.mp4"
    done = python_run(START.format(target=target, create=REPLAYS[replay]), timeout=30)
    assert done.returncode == 0, done.stderr
    assert "refused:" in done.stdout and "not a regular file" in done.stdout, done.stdout


def record(source, path, timestamps):
    frames = []
    for i, stamp in enumerate(timestamps):
        f = v.ImgFrame()
        f.setCvFrame(np.full((48, 64, 3), 20 * i, np.uint8), T.NV12)
        f.setSequenceNum(i)
        f.setTimestamp(stamp)
        frames.append(f)
    with v.Pipeline(False) as pipeline:
        if path.suffix == ".rec":
            rec = pipeline.create(node.RecordMetadataOnly).setRecordFile(path)
        else:
            # At a set rate: the video's own timestamps stay regular, the metadata keeps the frames' stamps.
            rec = pipeline.create(node.RecordVideo).setRecordVideoFile(path).setFps(30)
            rec.setRecordMetadataFile(path.with_suffix(".meta"))
        sender = pipeline.create(source, frames)
        sender.output.link(rec.input)
        pipeline.start()
        assert sender.sent.wait(30)
        pipeline.stop()


def test_a_playlist_named_like_a_video_is_not_followed(tmp_path, message_source):
    outside = tmp_path / "elsewhere" / "clip.mp4"
    outside.parent.mkdir()
    record(message_source, outside, [timedelta(milliseconds=33 * i) for i in range(3)])
    folder = tmp_path / "recording"
    folder.mkdir()
    playlist = folder / "video.mp4"
    playlist.write_text(f"#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1.0,\n{outside}\n#EXT-X-ENDLIST\n")
    with v.Pipeline(False) as pipeline:
        pipeline.create(node.ReplayVideo).setReplayVideoFile(playlist)
        with pytest.raises(RuntimeError, match=r"video\.mp4.*\(hls\) is not one of the containers"):
            pipeline.start()


JUMP = timedelta(microseconds=2**60 // 1000)  # one flipped high bit of a nanosecond count

DAMAGED = [
    ("ReplayMetadataOnly", "clip.rec", lambda p, f: p.create(node.ReplayMetadataOnly).setReplayFile(f)),
    (
        "ReplayVideo",
        "clip.mkv",
        lambda p, f: p.create(node.ReplayVideo).setReplayVideoFile(f).setReplayMetadataFile(f.with_suffix(".meta")),
    ),
]


@pytest.mark.parametrize(("name", "file", "make"), DAMAGED, ids=[d[0] for d in DAMAGED])
def test_a_far_future_timestamp_does_not_stall_the_replay(tmp_path, message_source, name, file, make):
    path = tmp_path / file
    stamps = [timedelta(seconds=1, milliseconds=33 * i) for i in range(5)]
    stamps[2] += JUMP
    record(message_source, path, stamps)
    with v.Pipeline(False) as pipeline:
        replay = make(pipeline, path).setLoop(False)
        queue = replay.out.createOutputQueue(8, True)
        pipeline.start()
        got = []
        for _ in stamps:
            message = queue.get(WAIT)
            assert message is not None, f"replay stalled after {len(got)} messages"
            got.append(message.getSequenceNum())
    assert got == list(range(5))
