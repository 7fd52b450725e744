"""Files the module writes at a name its caller chose, in a folder another account may write: a link that
account planted at the name is replaced, never written through, and the new file is the caller's alone."""

import stat
import time

import numpy as np
import pytest
import vantrel as v
from vantrel import node


def record(path, recorder_type, message):
    with v.Pipeline(False) as pipeline:
        recorder = pipeline.create(recorder_type)
        (recorder.setRecordFile if recorder_type is node.RecordMetadataOnly else recorder.setRecordVideoFile)(path)
        queue = recorder.input.createInputQueue(4, True)
        pipeline.start()
        queue.send(message)
        wait_taken(recorder.input)
        pipeline.stop()


def record_messages(path):
    buffer = v.Buffer()
    buffer.setData([1, 2, 3])
    record(path, node.RecordMetadataOnly, buffer)


def record_video(path):
    frame = v.ImgFrame()
    frame.setCvFrame(np.zeros((64, 96, 3), np.uint8), v.ImgFrame.Type.NV12)
    record(path, node.RecordVideo, frame)


def wait_taken(node_input):
    deadline = time.monotonic() + 10
    while node_input.getSize() > 0:
        assert time.monotonic() < deadline, "the recorder took nothing"
        time.sleep(0.01)
    time.sleep(0.3)


def save_message(path):
    buffer = v.ImgFrame()
    buffer.setCvFrame(np.zeros((4, 4, 3), np.uint8), v.ImgFrame.Type.BGR888i)
    buffer.save(path)


# Every writer opened its name with truncation, following a link there.
WRITERS = {
    "crash dump": lambda path: v.CrashDumpZQV2().toTar(path),
    "calibration": lambda path: v.CalibrationHandler().eepromToJsonFile(path),
    "multi-device calibration": lambda path: v.beta.MultiDeviceCalibrationHandler().toJsonFile(path),
    "model description": lambda path: v.NNModelDescription("m", "ZQV4").saveToYamlFile(path),
    "saved message": save_message,
    "message recording": record_messages,
    "video recording": record_video,
}


@pytest.mark.timeout(60)
@pytest.mark.parametrize("writer", WRITERS.values(), ids=WRITERS.keys())
def test_a_planted_link_is_replaced_not_written_through(writer, tmp_path, shared_folder, other_account):
    victim = tmp_path / "settings.conf"
    victim.write_text("the user's own settings\n")
    target = shared_folder / "out.file"
    other_account('ln -s "$1" "$2"', victim, target)
    writer(target)
    assert victim.read_text() == "the user's own settings\n"
    info = target.lstat()
    assert stat.S_ISREG(info.st_mode) and info.st_size > 0
    assert stat.S_IMODE(info.st_mode) == 0o600
    assert sorted(p.name for p in shared_folder.iterdir()) == ["out.file"]  # no temporary file left beside it
