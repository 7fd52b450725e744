"""Frames used from several threads at once: readers see the old or the new
image, whole, never a torn or freed one."""

import numpy as np
import pytest
import vantrel as v

Type = v.ImgFrame.Type


@pytest.fixture
def images():
    return np.zeros((40, 60, 3), np.uint8), np.full((20, 30, 3), 7, np.uint8)


def test_set_cv_frame_against_get_cv_frame(hammer, images):
    frame = v.ImgFrame()
    small, large = images[1], images[0]
    frame.setCvFrame(large, Type.BGR888i)

    def write():
        frame.setCvFrame(small, Type.BGR888i)
        frame.setCvFrame(large, Type.BGR888i)

    def read():
        image = frame.getCvFrame()
        assert (image.shape, int(image.max())) in (((20, 30, 3), 7), ((40, 60, 3), 0))

    hammer(write, write, write, read, read, read)
    assert frame.getCvFrame().shape == (40, 60, 3)
    assert (frame.getWidth(), frame.getHeight()) == (60, 40)


@pytest.mark.parametrize(
    "read",
    [
        lambda f: f.getFrame(),
        lambda f: f.getData(),
        lambda f: f.getPlaneStride(),
        lambda f: repr(f),
        lambda f: f.clone(),
        lambda f: f.getTransformation(),
        lambda f: v.ImgFrame().setMetadata(f).copyDataFrom(f),
        lambda f: f.remapPointFromSource(v.Point2f(1, 1)),
    ],
    ids=["getFrame", "getData", "planeStride", "repr", "clone", "transformation", "copyFrom", "remap"],
)
def test_frame_readers_against_writers(hammer, images, read):
    frame = v.ImgFrame()
    frame.setCvFrame(images[0], Type.BGR888i).setSourceSize(60, 40)

    def write():
        frame.setCvFrame(images[1], Type.BGR888i)
        frame.setTransformation(v.ImgTransformation(30, 20))
        frame.setCvFrame(images[0], Type.BGR888i)
        frame.setTransformation(v.ImgTransformation(60, 40))

    hammer(write, write, lambda: read(frame), lambda: read(frame))
    assert frame.getCvFrame().shape == (40, 60, 3)
    assert (frame.getWidth(), frame.getHeight()) == (60, 40) and frame.getTransformation().getSize() == (60, 40)


def test_copy_data_between_two_frames_both_ways(hammer, images):
    a, b = v.ImgFrame(), v.ImgFrame()
    a.setCvFrame(images[0], Type.BGR888i)
    b.setCvFrame(images[1], Type.BGR888i)

    hammer(lambda: a.copyDataFrom(b), lambda: b.copyDataFrom(a), lambda: a.setMetadata(b), lambda: b.setMetadata(a))
    assert a.getData().size == b.getData().size


def test_camera_control_setters_against_readers(hammer):
    control = v.CameraControl()
    Cmd = v.CameraControl.Command

    def write():
        control.setManualExposure(1000, 100).setMisc("k", "v").setCommand(Cmd.HDR)
        control.clearMiscControls()
        control.miscControls = [("a", "b")] * 5
        control.setCommand(Cmd.HDR, False)

    def read():
        assert control.cmdMask & ~((1 << 6) | (1 << 56)) == 0
        assert all(len(pair) == 2 for pair in control.getMiscControls()) and "CameraControl(" in repr(control)
        assert control.expManual.exposureTimeUs in (0, 1000)

    hammer(write, write, read, read)
    assert control.getExposureTime().microseconds == 1000
    # Every writer ends with the list assigned and HDR cleared; manual exposure stays on.
    assert control.getMiscControls() == [("a", "b")] * 5
    assert control.cmdMask == 1 << 6
