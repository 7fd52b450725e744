"""ImageAlign, Align and Stitching: their units, and frames aligned and
stitched for real on the host."""

import math
from datetime import timedelta

import numpy as np
import pytest
import vantrel as v
from vantrel import node

pytestmark = pytest.mark.timeout(60)

WAIT = timedelta(seconds=10)
Type = v.ImgFrame.Type
Stitching = node.Stitching


def camera(yaw_degrees=0.0, x_mm=0.0, width=64, height=48):
    """A pinhole camera (focal length 40) turned about Y and moved along X in one common frame."""
    r = math.radians(yaw_degrees)
    rotation = [[math.cos(r), 0, math.sin(r)], [0, 1, 0], [-math.sin(r), 0, math.cos(r)]]
    extrinsics = v.Extrinsics(rotation, v.Point3f(x_mm, 0, 0), v.CameraBoardSocket.CAM_A, v.LengthUnit.MILLIMETER)
    k = [[40, 0, width / 2], [0, 40, height / 2], [0, 0, 1]]
    return v.ImgTransformation(width, height, k, v.CameraModel.Perspective, [], extrinsics)


def frame_of(image, frame_type, transformation):
    frame = v.ImgFrame()
    frame.setCvFrame(image, frame_type)
    frame.setTransformation(transformation)
    return frame


@pytest.mark.parametrize(("cls", "props"), [(node.ImageAlign, v.ImageAlignProperties), (node.Align, v.AlignProperties)])
def test_alignment_units(host_pipeline, hooks, emulated_devices, cls, props):
    assert cls.Properties is props
    built = host_pipeline.create(cls)
    assert built.getDevice() is None and not built.runOnHost()
    with v.Device(emulated_devices[0]) as device:
        on_device = v.Pipeline(device).create(cls)
        assert not on_device.runOnHost()
    record = hooks.node_properties(built)
    assert record.numFramesPool == 4 and record.interpolation == v.Interpolation.AUTO
    assert built.inputAlignTo.getMaxSize() == 1 and built.inputAlignTo.getWaitForMessage()
    assert built.input.getMaxSize() == 4 and not built.input.getWaitForMessage()
    built.initialConfig.staticDepthPlane = 700
    assert built.initialConfig.staticDepthPlane == 700
    assert record.initialConfig.staticDepthPlane == 0
    assert built.setNumFramesPool(3) is built
    assert built.setInterpolation(v.Interpolation.BILINEAR) is built
    assert built.setRunOnHost(True) is None and built.runOnHost()


def test_image_align_defaults_and_chained_setters(host_pipeline, hooks):
    align = host_pipeline.create(node.ImageAlign)
    record = hooks.node_properties(align)
    assert (record.alignWidth, record.alignHeight, record.warpHwIds, record.outKeepAspectRatio, record.numShaves) == (
        0,
        0,
        [],
        True,
        2,
    )
    assert align.setOutputSize(32, 24).setOutKeepAspectRatio(False).setNumShaves(1) is align
    assert (record.alignWidth, record.alignHeight, record.outKeepAspectRatio, record.numShaves) == (32, 24, False, 1)


def test_image_align_shifts_by_the_static_plane_disparity(host_pipeline):
    align = host_pipeline.create(node.ImageAlign)
    align.setRunOnHost(True)
    align.initialConfig.staticDepthPlane = 1000
    images = align.input.createInputQueue()
    targets = align.inputAlignTo.createInputQueue()
    out = align.outputAligned.createOutputQueue()
    host_pipeline.start()
    image = np.zeros((48, 64), np.uint8)
    image[:, 30] = 255
    targets.send(frame_of(np.zeros((48, 64), np.uint8), Type.GRAY8, camera()))
    images.send(frame_of(image, Type.GRAY8, camera(x_mm=50)))
    aligned = out.get(WAIT)
    assert aligned is not None
    # 50 mm baseline at 1000 mm with f = 40: 2 pixels.
    assert aligned.getFrame()[24, 32] == 255 and aligned.getFrame()[24, 30] == 0
    assert aligned.getTransformation().isEqualTransformation(camera())


def test_align_needs_to_be_told_to_run_on_the_host(host_pipeline):
    host_pipeline.create(node.Align)
    with pytest.raises(RuntimeError, match="has no device and cannot run on the host"):
        host_pipeline.start()


def test_stitching_unit_and_defaults(host_pipeline, hooks):
    assert Stitching.Properties is v.StitchingProperties and not hasattr(v.StitchingProperties, "Mode")
    stitching = host_pipeline.create(Stitching)
    assert (
        stitching.getMode() == Stitching.Mode.PANORAMA
        and stitching.getSeamFinder() == Stitching.SeamFinder.GRAPHCUT_COLOR
    )
    assert stitching.getCameraModel() == v.CameraModel.Equirectangular and stitching.getEstimationFrames() == 10
    assert stitching.getPanoConfidenceThreshold() == 1.0 and stitching.getMinIncidenceAngle() == 5.0
    assert stitching.getMaxRange() == 1000.0 and stitching.getMaxRange(v.LengthUnit.METER) == pytest.approx(10.0)
    assert stitching.getUseInputCalibration() and not stitching.getContinuous()
    assert stitching.getPlane() is None and stitching.getView() is None and stitching.runOnHost()
    assert int(Stitching.SeamFinder.GRAPHCUT_COLOR_GRAD) == 5 and Stitching.Mode(1) == Stitching.Mode.PLANAR_PROJECTION
    assert isinstance(stitching.sync, node.Sync)
    assert stitching.inputs is not None
    with pytest.raises(ValueError):
        stitching.setCameraModel(v.CameraModel.Fisheye)
    with pytest.raises(TypeError):
        stitching.setMaxViewSize(-1, 10)
    record = hooks.node_properties(stitching)
    assert record.maxPanoramaWidth == 2**32 - 1 and record.maxViewWidth == 1920 and record.plane is None


def test_plane_and_virtual_camera_records(host_pipeline):
    plane = Stitching.Plane()
    assert (plane.point.x, plane.normal.z, plane.unit) == (0, 0, v.LengthUnit.CENTIMETER)
    given = Stitching.Plane(v.Point3f(0, 0, 100), v.Point3f(0, 0, -1))
    assert given.unit == v.LengthUnit.CENTIMETER and given.point.z == 100
    view = Stitching.VirtualCamera()
    assert view.pose == [[1.0 if i == j else 0.0 for j in range(4)] for i in range(4)]
    assert view.intrinsics == [[1.0 if i == j else 0.0 for j in range(3)] for i in range(3)]
    assert (view.width, view.height) == (0, 0)
    with pytest.raises(TypeError):
        view.pose = [[1, 2, 3]]
    stitching = host_pipeline.create(Stitching)
    stitching.setPlane(v.Point3f(1, 2, 3), v.Point3f(0, 0, 1))
    assert stitching.getPlane().unit == v.LengthUnit.CENTIMETER and stitching.getPlane().point.y == 2
    view.width, view.height = 10, 8
    stitching.setView(view)
    assert stitching.getView().width == 10
    stitching.setViewAuto()
    assert stitching.getView() is None


def test_build_fixes_the_inputs(host_pipeline):
    stitching = host_pipeline.create(Stitching)
    with pytest.raises(ValueError, match="at least two"):
        stitching.build(1)
    assert stitching.build(3) is stitching and stitching.getNumInputs() == 3
    with pytest.raises(RuntimeError, match="cannot change"):
        stitching.build(2)
    assert stitching.inputs["input2"] is not None


def test_stitches_a_calibrated_panorama_on_the_host(host_pipeline):
    stitching = host_pipeline.create(Stitching).build(2)
    stitching.setSeamFinder(Stitching.SeamFinder.NONE)
    stitching.setCameraModel(v.CameraModel.Cylindrical)
    stitching.setSyncThreshold(timedelta(milliseconds=50))
    left = stitching.inputs["input0"].createInputQueue()
    right = stitching.inputs["input1"].createInputQueue()
    out = stitching.out.createOutputQueue()
    mask = stitching.outSourceMasks["input0"].createOutputQueue()
    host_pipeline.start()
    for queue, yaw, colour in ((left, -30, (255, 0, 0)), (right, 30, (0, 0, 255))):
        frame = frame_of(np.full((48, 64, 3), colour, np.uint8), Type.BGR888i, camera(yaw))
        frame.setTimestamp(timedelta(seconds=1))
        queue.send(frame)
    panorama = out.get(WAIT)
    assert panorama is not None and panorama.getType() == Type.BGR888i
    bgr = panorama.getCvFrame()
    assert bgr.shape[1] > 64
    row = bgr.shape[0] // 2
    assert tuple(bgr[row, 2]) == (255, 0, 0) and tuple(bgr[row, -3]) == (0, 0, 255)
    assert panorama.getTransformation().getDistortionModel() == v.CameraModel.Cylindrical
    assert mask.get(WAIT).getFrame()[row, 2] == 255


def generated_scene(seed=7, height=240, width=480):
    """A textured image of known layout: rectangles and discs on a flat background."""
    rng = np.random.default_rng(seed)
    image = np.empty((height, width, 3), np.uint8)
    image[:] = (90, 120, 150)
    yy, xx = np.mgrid[:height, :width]
    for i in range(300):
        x, y, size = rng.integers(0, width), rng.integers(0, height), rng.integers(3, 16)
        colour = rng.integers(0, 256, 3)
        if i % 2:
            image[(xx - x) ** 2 + (yy - y) ** 2 <= size**2] = colour
        else:
            image[y : y + size, x : x + size + 4] = colour
    return image


def run_stitching(place, stitching, frames):
    """Sends one group of frames (one per input) and returns the stitched frame."""
    stitching.setSyncThreshold(timedelta(milliseconds=50))
    queues = [stitching.inputs[f"input{i}"].createInputQueue() for i in range(len(frames))]
    out = stitching.out.createOutputQueue()
    place.start()
    for queue, frame in zip(queues, frames, strict=True):
        frame.setTimestamp(timedelta(seconds=1))
        queue.send(frame)
    stitched = out.get(WAIT)
    assert stitched is not None and stitched.getType() == Type.BGR888i
    return stitched


def best_match(image, patch):
    """Where the patch fits the image best (x, y), and how well (normalised correlation)."""
    h, w = patch.shape[:2]
    windows = np.lib.stride_tricks.sliding_window_view(image.astype(np.float32), patch.shape)[..., 0, :, :, :]
    a = windows - windows.mean(axis=(-3, -2, -1), keepdims=True)
    b = patch.astype(np.float32) - patch.mean()
    score = (a * b).sum(axis=(-3, -2, -1)) / (np.sqrt((a * a).sum(axis=(-3, -2, -1)) * (b * b).sum()) + 1e-9)
    y, x = np.unravel_index(np.argmax(score), score.shape)
    return (int(x), int(y)), float(score[y, x])


@pytest.mark.timeout(120)
def test_registers_overlapping_crops_from_their_content(host_or_device_pipeline):
    scene = generated_scene()
    stitching = host_or_device_pipeline.create(Stitching).build(2)
    stitching.setUseInputCalibration(False)
    stitching.setCameraModel(v.CameraModel.Perspective)
    if host_or_device_pipeline.getDefaultDevice() is not None:
        stitching.setRunOnHost(False)
    crops = [scene[:, :300].copy(), scene[:, 180:].copy()]
    frames = [frame_of(crop, Type.BGR888i, v.ImgTransformation(300, 240)) for crop in crops]
    bgr = run_stitching(host_or_device_pipeline, stitching, frames).getCvFrame()
    assert abs(bgr.shape[1] - 480) <= 4 and abs(bgr.shape[0] - 240) <= 4
    # The seam region lands where it is in the scene; the search stays near it to keep the test quick.
    (x, y), score = best_match(bgr[40:120, 180:260], scene[60:100, 200:240])
    assert score > 0.95 and abs(x + 180 - 200) <= 3 and abs(y + 40 - 60) <= 3


def test_planar_projection_computes_its_view(host_pipeline):
    stitching = host_pipeline.create(Stitching).build(2)
    stitching.setMode(Stitching.Mode.PLANAR_PROJECTION)
    stitching.setSeamFinder(Stitching.SeamFinder.NONE)
    stitching.setPlane(v.Point3f(0, 0, 100), v.Point3f(0, 0, 1))
    frames = [
        frame_of(np.full((48, 64, 3), colour, np.uint8), Type.BGR888i, camera(0, x))
        for colour, x in (((255, 0, 0), 0.0), ((0, 0, 255), 50.0))
    ]
    bgr = run_stitching(host_pipeline, stitching, frames).getCvFrame()
    # Each camera sees 1600 x 1200 mm of the plane 1 m away, 25 mm a pixel; together 1650 mm wide.
    assert abs(bgr.shape[1] - 66) <= 1 and abs(bgr.shape[0] - 48) <= 1
    row = bgr.shape[0] // 2
    assert tuple(bgr[row, 1]) == (255, 0, 0) and tuple(bgr[row, -2]) == (0, 0, 255)
