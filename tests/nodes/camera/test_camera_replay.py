"""The camera's replay forms: build with a ReplayVideo (with and without a
socket) and setMockIsp, on an emulated device, from a clip made in the test."""

from datetime import timedelta

import numpy as np
import pytest
import vantrel as v
from vantrel import node

pytestmark = pytest.mark.timeout(60)


@pytest.fixture
def clip(tmp_path, record_clip):
    return record_clip(tmp_path / "clip.mkv", [np.full((96, 160, 3), 40 * i, np.uint8) for i in range(5)])


@pytest.mark.parametrize("form", ["socket and replay", "replay", "setMockIsp"])
def test_camera_outputs_come_from_the_replay(emulated_devices, clip, form):
    with v.Device(emulated_devices[0]) as device, v.Pipeline(device) as pipeline:
        replay = pipeline.create(node.ReplayVideo).setReplayVideoFile(clip).setLoop(False)
        cam = pipeline.create(node.Camera)
        if form == "socket and replay":
            assert cam.build(v.CameraBoardSocket.CAM_A, replay) is cam
        elif form == "replay":
            assert cam.build(replayNode=replay) is cam
        else:
            assert cam.build(v.CameraBoardSocket.CAM_A).setMockIsp(replay) is cam
        assert cam.mockIsp.isConnected()
        queue = cam.requestOutput((80, 48), v.ImgFrame.Type.GRAY8).createOutputQueue(8, True)
        pipeline.start()
        frames = [queue.get(timedelta(seconds=5)) for _ in range(5)]
    assert all(f is not None for f in frames)
    assert [f.getSequenceNum() for f in frames] == list(range(5))
    assert all((f.getWidth(), f.getHeight(), f.getType()) == (80, 48, v.ImgFrame.Type.GRAY8) for f in frames)
    levels = [float(f.getFrame().mean()) for f in frames]
    assert levels == sorted(levels) and levels[-1] - levels[0] > 100  # the recorded brightness ramp
