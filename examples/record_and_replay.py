"""Recording a camera to H.264 with its metadata, and replaying it without a device.

The first pipeline encodes a camera's frames to H.264 on the device and records
them on the host (video file and metadata file: sequence numbers, timestamps,
camera settings). The second pipeline has no device at all: ReplayVideo plays
the recording back as frames that carry the recorded metadata again.

Without a camera, record from an emulated device:

    VANTREL_EMULATED_DEVICES=1 .venv/bin/python examples/record_and_replay.py [--frames N] [--video clip.mp4]
"""

import argparse
import time
from datetime import timedelta

import vantrel
from vantrel import node

WAIT = timedelta(seconds=10)


def record(video: str, metadata: str, frames: int) -> None:
    with vantrel.Pipeline() as pipeline:  # the first device found (an emulated one with VANTREL_EMULATED_DEVICES=1)
        camera = pipeline.create(node.Camera).build(vantrel.CameraBoardSocket.CAM_A)
        stream = camera.requestOutput((640, 400), vantrel.ImgFrame.Type.NV12, fps=30)
        encoder = pipeline.create(node.VideoEncoder).build(
            stream, frameRate=30, profile=vantrel.VideoEncoderProperties.Profile.H264_MAIN
        )
        recorder = pipeline.create(node.RecordVideo).setRecordVideoFile(video).setRecordMetadataFile(metadata)
        encoder.out.link(recorder.input)
        watched = encoder.out.createOutputQueue(frames + 8, False)
        pipeline.start()
        for _ in range(frames):
            if watched.get(WAIT) is None:
                raise SystemExit("the encoder sent nothing in time")
        while recorder.input.getSize() > 0:  # what is still queued would be dropped by the stop
            time.sleep(0.01)
        time.sleep(0.3)
    print(f"recorded at least {frames} H.264 frames to {video} (metadata in {metadata})")


def replay(video: str, metadata: str) -> None:
    replayed: list[vantrel.ImgFrame] = []
    with vantrel.Pipeline(False) as pipeline:  # host only: no device needed
        player = (
            pipeline.create(node.ReplayVideo).setReplayVideoFile(video).setReplayMetadataFile(metadata).setLoop(False)
        )
        frames = player.out.createOutputQueue(64, True)
        pipeline.start()
        while (frame := frames.get(timedelta(seconds=2))) is not None:
            assert isinstance(frame, vantrel.ImgFrame)  # what a ReplayVideo's output sends
            replayed.append(frame)
    if not replayed:
        raise SystemExit("the replay gave no frames")
    first, last = replayed[0], replayed[-1]
    print(
        f"replayed {len(replayed)} frames of {first.getWidth()}x{first.getHeight()}, "
        f"sequence numbers {first.getSequenceNum()}..{last.getSequenceNum()}, "
        f"{(last.getTimestamp() - first.getTimestamp()).total_seconds():.2f} s of recorded time"
    )


def main() -> None:
    parser = argparse.ArgumentParser(description="Record a camera to H.264 and replay it without a device")
    parser.add_argument("--frames", type=int, default=30, help="number of frames to record")
    parser.add_argument("--video", default="clip.mp4", help="the video file (its metadata goes beside it, .meta)")
    args = parser.parse_args()
    metadata = args.video + ".meta"
    record(args.video, metadata, args.frames)
    replay(args.video, metadata)


if __name__ == "__main__":
    main()
