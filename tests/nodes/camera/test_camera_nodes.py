"""Camera, ColorCamera, MonoCamera and HostCamera: units, members, errors, and frames from running pipelines
(emulated devices and the host). Every wait has a timeout."""

import gc
import warnings
import weakref
from datetime import timedelta

import numpy as np
import pytest
import vantrel as v
from support import take
from vantrel import node

pytestmark = pytest.mark.timeout(60)

CC = v.CameraControl


def create_quietly(pipeline, cls, *args):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", DeprecationWarning)
        return pipeline.create(cls, *args)


# ---- creation -------------------------------------------------------------------------------------------------


@pytest.mark.parametrize("cls", [node.Camera, node.ColorCamera, node.MonoCamera])
def test_device_cameras_need_a_device(host_pipeline, cls):
    with pytest.raises(RuntimeError, match="^Pipeline is host only, cannot create device node$"):
        create_quietly(host_pipeline, cls)
    assert host_pipeline.getAllNodes() == []


@pytest.mark.parametrize(("cls", "text"), [(node.ColorCamera, "ColorCamera"), (node.MonoCamera, "MonoCamera")])
def test_create_warns_for_the_older_cameras(device_pipeline, cls, text):
    with pytest.warns(DeprecationWarning, match=f"^{text} node is deprecated. Use Camera node instead.$"):
        created = device_pipeline.create(cls)
    assert type(created) is cls and created in device_pipeline.getAllNodes()


@pytest.mark.parametrize(
    ("cls", "props"), [(node.ColorCamera, v.ColorCameraProperties), (node.MonoCamera, v.MonoCameraProperties)]
)
def test_properties_classes(cls, props):
    assert cls.Properties is props
    with pytest.raises(TypeError):
        props()
    assert not hasattr(node.Camera, "Properties")


@pytest.mark.parametrize("cls", [node.Camera, node.MonoCamera, node.HostCamera])
def test_no_python_constructor(cls):
    with pytest.raises(TypeError):
        cls()


def test_color_camera_constructor_uses_the_implicit_pipeline(emulated_devices):
    with pytest.raises(RuntimeError, match="No implicit pipeline was found"):
        node.ColorCamera()
    with v.Pipeline(False) as host_only:
        with pytest.raises(RuntimeError, match="^Pipeline is host only, cannot create device node$"):
            node.ColorCamera()
        assert host_only.getAllNodes() == []
    with v.Device(emulated_devices[0]) as device:
        p = v.Pipeline(device)
        with p:
            node.ColorCamera()  # no name kept: the pipeline holds the node
        gc.collect()
        kept = p.getAllNodes()
        assert [type(n) for n in kept] == [node.ColorCamera]
        assert kept[0].getDevice() is not None


def test_host_camera_refuses_a_device_and_runs_without_one(host_pipeline, emulated_devices):
    with v.Device(emulated_devices[0]) as device:
        with pytest.raises(ValueError, match=r" is a host node and cannot be created for a specific device$"):
            host_pipeline.create(node.HostCamera, device)
    camera = host_pipeline.create(node.HostCamera)
    assert host_pipeline.getAllNodes() == [camera]
    assert isinstance(camera, node.ThreadedHostNode)
    out = camera.out
    assert out.getName() != "" and out.getGroup() == ""
    assert [(d.datatype, d.descendants) for d in out.getPossibleDatatypes()] == [(v.DatatypeEnum.ImgFrame, False)]
    queue = out.createOutputQueue()
    host_pipeline.start()
    first, second = take(queue), take(queue)
    assert isinstance(first, v.ImgFrame) and first.getType() == v.ImgFrame.Type.BGR888i
    assert second.getSequenceNum() == first.getSequenceNum() + 1
    assert first.getCvFrame().shape == (480, 640, 3)


def test_host_camera_feeds_image_manip(host_pipeline):
    camera = host_pipeline.create(node.HostCamera)
    manip = host_pipeline.create(node.ImageManip)
    manip.initialConfig.setOutputSize(64, 48)
    camera.out.link(manip.inputImage)
    queue = manip.out.createOutputQueue()
    host_pipeline.start()
    frame = take(queue)
    assert isinstance(frame, v.ImgFrame) and (frame.getWidth(), frame.getHeight()) == (64, 48)


# ---- Camera members -------------------------------------------------------------------------------------------


@pytest.fixture
def camera(device_pipeline):
    return device_pipeline.create(node.Camera)


def test_camera_members_and_defaults(camera):
    with pytest.raises(RuntimeError, match="^No camera is connected on socket CAM_F$"):
        camera.build(v.CameraBoardSocket.CAM_F)
    assert camera.build(v.CameraBoardSocket.CAM_A) is camera
    assert camera.getBoardSocket() == v.CameraBoardSocket.CAM_A
    assert (camera.getMaxWidth(), camera.getMaxHeight()) == (1920, 1080)
    assert camera.getOutputsNumFramesPool() is None and camera.getOutputsMaxSizePool() is None
    assert camera.setSensorType(v.CameraSensorType.MONO) is camera
    assert camera.getSensorType() == v.CameraSensorType.MONO
    assert camera.setImageOrientation(v.CameraImageOrientation.ROTATE_180_DEG) is camera
    assert camera.getImageOrientation() == v.CameraImageOrientation.ROTATE_180_DEG
    assert camera.setNumFramesPools(2, 3, 4) is camera
    assert (camera.getRawNumFramesPool(), camera.getIspNumFramesPool(), camera.getOutputsNumFramesPool()) == (2, 3, 4)
    assert camera.setOutputsMaxSizePool(1 << 33).getOutputsMaxSizePool() == 1 << 33
    assert isinstance(camera.initialControl, CC) and isinstance(camera.inputControl, v.Node.Input)
    camera.initialControl.setManualExposure(1000, 100)
    assert camera.initialControl.getExposureTime() == timedelta(microseconds=1000)


def test_camera_requests(camera):
    with pytest.raises(RuntimeError, match="build"):
        camera.requestOutput((640, 400))
    camera.build()
    out = camera.requestOutput((640, 400))
    assert isinstance(out, v.Node.Output)
    assert camera.requestOutput([320, 200], v.ImgFrame.Type.BGR888i, v.ImgResizeMode.STRETCH, 15.0) is not out
    assert (camera.getMaxRequestedWidth(), camera.getMaxRequestedHeight(), camera.getMaxRequestedFps()) == (
        640,
        400,
        15.0,
    )
    capability = v.ImgFrameCapability()
    capability.size.fixed((100, 100))
    assert isinstance(camera.requestOutput(capability, False), v.Node.Output)
    assert isinstance(camera.requestIspOutput(), v.Node.Output)
    assert isinstance(camera.requestFullResolutionOutput(), v.Node.Output)
    for bad in [
        lambda: camera.requestOutput(capability),
        lambda: camera.requestOutput((1, 2, 3)),
        lambda: camera.requestOutput((-1, 2)),
        lambda: camera.build("CAM_A"),
    ]:
        with pytest.raises(TypeError):
            bad()
    with pytest.raises(RuntimeError, match="already built"):
        camera.build()


@pytest.mark.parametrize("size", [(16385, 2), (2, 16385), (2**32 - 1, 2**32 - 1)])
def test_camera_refuses_outputs_larger_than_any_frame(camera, size):
    camera.build()
    capability = v.ImgFrameCapability()
    capability.size.fixed(size)
    for request in (lambda: camera.requestOutput(size), lambda: camera.requestOutput(capability, False)):
        with pytest.raises(
            ValueError, match=rf"^Camera output size {size[0]}x{size[1]} is larger than 16384 on a side$"
        ):
            request()
    assert camera.getMaxRequestedWidth() == 0
    assert isinstance(camera.requestOutput((16384, 2), resizeMode=v.ImgResizeMode.STRETCH), v.Node.Output)


# The 1920x1080 sensor of CAM_A has no whole pixel on one side of a region of these aspect ratios.
@pytest.mark.parametrize(
    "size, region", [((16384, 1), "1920x0"), ((16384, 2), "1920x0"), ((4000, 1), "1920x0"), ((1, 16384), "0x1080")]
)
def test_camera_refuses_crops_the_sensor_cannot_make(camera, size, region):
    camera.build()
    capability = v.ImgFrameCapability()
    capability.size.fixed(size)
    for request in (lambda: camera.requestOutput(size), lambda: camera.requestOutput(capability, False)):
        with pytest.raises(
            ValueError,
            match=rf"^Camera output size {size[0]}x{size[1]} cannot be cropped from the 1920x1080 sensor: "
            rf"its region would be {region} pixels$",
        ):
            request()
    assert camera.getMaxRequestedWidth() == 0
    for mode in (v.ImgResizeMode.STRETCH, v.ImgResizeMode.LETTERBOX):
        assert isinstance(camera.requestOutput(size, resizeMode=mode), v.Node.Output)


def test_raw_output_keeps_the_camera_alive(camera):
    ref = weakref.ref(camera)
    raw = camera.raw
    del camera
    gc.collect()
    assert ref() is not None
    assert raw.getName() == "raw"


# ---- running pipelines ----------------------------------------------------------------------------------------


@pytest.mark.parametrize(
    ("size", "frame_type", "shape"),
    [
        ((640, 400), None, (600, 640)),
        ((320, 240), v.ImgFrame.Type.BGR888i, (240, 320, 3)),
        ((256, 128), v.ImgFrame.Type.GRAY8, (128, 256)),
    ],
)
def test_camera_delivers_frames_of_the_requested_size_and_type(device_pipeline, size, frame_type, shape):
    cam = device_pipeline.create(node.Camera).build(v.CameraBoardSocket.CAM_A)
    queue = cam.requestOutput(size, frame_type, fps=30.0).createOutputQueue(4, False)
    device_pipeline.start()
    frames = [take(queue) for _ in range(3)]
    assert all(f.getWidth() == size[0] and f.getHeight() == size[1] for f in frames)
    assert frames[0].getType() == (frame_type or v.ImgFrame.Type.NV12)
    assert frames[0].getFrame().shape == shape
    assert frames[0].getCvFrame().shape[:2] == (size[1], size[0])
    sequence = [f.getSequenceNum() for f in frames]
    assert sequence == sorted(sequence) and len(set(sequence)) == 3
    assert frames[2].getTimestampDevice() > frames[0].getTimestampDevice()
    assert frames[0].getInstanceNum() == int(v.CameraBoardSocket.CAM_A)
    assert frames[0].getTransformation().getSourceSize() == (1280, 720)  # the smallest mode that covers the request


RATE_PROGRAM = """
import datetime, vantrel as v
with v.Pipeline() as pipeline:
    camera = pipeline.create(v.node.Camera).build(v.CameraBoardSocket.CAM_A, sensorFps={sensor_fps})
    frames = camera.requestOutput({size}, fps={fps}).createOutputQueue(2, False)
    pipeline.start()
    print("runs at", frames.get(datetime.timedelta(seconds=20)).getFps())
"""


# A rate the sensor cannot give still runs, slower; the log says at what rate.
@pytest.mark.parametrize(
    ("sensor_fps", "size", "fps", "runs_at", "warning"),
    [
        (
            None,
            (1920, 1080),
            90,
            60,
            "90 frames/s requested on CAM_A, but the sensor mode 1920x1080 runs at most 60 frames/s: "
            "the camera runs at 60 frames/s",
        ),
        (
            30,
            (640, 400),
            60,
            30,
            "An output requests 60 frames/s on CAM_A, but build() set the sensor to 30 frames/s: "
            "the output runs at 30 frames/s",
        ),
        (None, (1280, 720), 90, 90, None),
    ],
)
def test_a_rate_above_the_sensor_runs_at_the_sensor_rate_with_a_warning(
    python_run, sensor_fps, size, fps, runs_at, warning
):
    done = python_run(
        RATE_PROGRAM.format(sensor_fps=sensor_fps, size=size, fps=fps),
        env={"VANTREL_EMULATED_DEVICES": "1", "VANTREL_SEARCH_TIMEOUT": "300"},
        timeout=50,
    )
    assert done.returncode == 0, done.stderr
    assert float(done.stdout.split()[-1]) == runs_at
    if warning:
        assert warning in done.stderr
    else:
        assert "frames/s" not in done.stderr, done.stderr


# So does a size larger than every sensor mode: the frames are scaled up, and the log says from what.
def test_a_size_above_the_sensor_mode_is_scaled_up_with_a_warning(python_run):
    done = python_run(
        RATE_PROGRAM.format(sensor_fps=None, size=(2000, 1200), fps=30),
        env={"VANTREL_EMULATED_DEVICES": "1", "VANTREL_SEARCH_TIMEOUT": "300"},
        timeout=50,
    )
    assert done.returncode == 0, done.stderr
    assert (
        "An output requests 2000x1200 on CAM_A, larger than the sensor mode 1920x1080: its frames are scaled up "
        "from 1920x1080"
    ) in done.stderr


def test_the_pattern_moves(device_pipeline):
    cam = device_pipeline.create(node.Camera).build()
    queue = cam.requestOutput((320, 240), v.ImgFrame.Type.BGR888i).createOutputQueue(4, False)
    device_pipeline.start()
    a, b = take(queue).getCvFrame(), take(queue).getCvFrame()
    assert not np.array_equal(a, b)
    assert a.std() > 20  # bars, not a flat image


def test_control_messages_reach_the_camera(device_pipeline):
    cam = device_pipeline.create(node.Camera).build()
    cam.initialControl.setManualExposure(10000, 200)
    queue = cam.requestOutput((320, 240), fps=30.0).createOutputQueue(8, False)
    control = cam.inputControl.createInputQueue()
    device_pipeline.start()
    first = take(queue)
    assert (first.getExposureTime(), first.getSensitivity()) == (timedelta(microseconds=10000), 200)

    control.send(CC().setManualExposure(timedelta(milliseconds=4), 800))
    for _ in range(30):
        frame = take(queue)
        if frame.getExposureTime() == timedelta(milliseconds=4):
            break
    assert frame.getSensitivity() == 800

    control.send(CC().setStopStreaming())
    while queue.get(timedelta(milliseconds=300)) is not None:  # drain what was in flight
        pass
    last = frame.getSequenceNum()
    control.send(CC().setStartStreaming())
    resumed = take(queue)
    assert resumed.getSequenceNum() > last


def test_color_camera_streams(device_pipeline):
    cam = create_quietly(device_pipeline, node.ColorCamera)
    cam.setPreviewSize(300, 200)
    cam.setInterleaved(False)
    cam.setColorOrder(v.ColorCameraProperties.ColorOrder.RGB)
    preview = cam.preview.createOutputQueue(4, False)
    isp = cam.isp.createOutputQueue(4, False)
    still = cam.still.createOutputQueue(4, False)
    control = cam.inputControl.createInputQueue()
    device_pipeline.start()
    p = take(preview)
    assert (p.getType(), p.getWidth(), p.getHeight()) == (v.ImgFrame.Type.RGB888p, 300, 200)
    i = take(isp)
    assert (i.getType(), i.getWidth(), i.getHeight()) == (v.ImgFrame.Type.YUV420p, 1920, 1080)
    assert still.get(timedelta(milliseconds=200)) is None
    control.send(CC().setCaptureStill(True))
    s = take(still)
    assert (s.getType(), s.getWidth()) == (v.ImgFrame.Type.NV12, 1920)


def test_mono_camera_streams(device_pipeline):
    cam = create_quietly(device_pipeline, node.MonoCamera)
    cam.setBoardSocket(v.CameraBoardSocket.CAM_C)
    cam.setResolution(v.MonoCameraProperties.SensorResolution.THE_400_P)
    cam.setFps(60)
    out = cam.out.createOutputQueue(4, False)
    device_pipeline.start()
    frame = take(out)
    assert (frame.getType(), frame.getWidth(), frame.getHeight()) == (v.ImgFrame.Type.GRAY8, 640, 400)
    assert frame.getInstanceNum() == int(v.CameraBoardSocket.CAM_C)


# ---- ColorCamera / MonoCamera members ----------------------------------------------------------------------------


def test_color_camera_enumerations_and_properties():
    R = v.ColorCameraProperties.SensorResolution
    assert R(6) == R.THE_1200_P
    assert list(R.__members__)[:3] == ["THE_1080_P", "THE_1200_P", "THE_4_K"]
    assert int(v.ColorCameraProperties.WarpMeshSource.AUTO) == -1
    assert not hasattr(v.ColorCameraProperties, "THE_4_K")
    M = v.MonoCameraProperties.SensorResolution
    assert M(4) == M.THE_1200_P
    assert [int(m) for m in M.__members__.values()] == list(range(7))


def test_color_camera_members(device_pipeline):
    cam = create_quietly(device_pipeline, node.ColorCamera)
    assert cam.getPreviewSize() == (300, 300) and cam.getVideoSize() == (1920, 1080)
    cam.setResolution(v.ColorCameraProperties.SensorResolution.THE_4_K)
    cam.setIspScale(2, 3)
    assert cam.getIspSize() == (2560, 1440)
    cam.setIspScale((1, 2))
    assert cam.getIspSize() == (1920, 1080)
    cam.setIspScale((1, 2), (2, 3))
    assert cam.getIspSize() == (1920, 1440)
    cam.setIspScale(1, 3, 1, 2)
    assert cam.getIspSize() == (1280, 1080)
    cam.setVideoSize((1280, 720))
    assert (cam.getVideoWidth(), cam.getVideoHeight()) == (1280, 720)
    cam.setSensorCrop(0.25, 0.5)
    assert cam.getSensorCrop() == (0.25, 0.5)
    cam.sensorCenterCrop()
    assert cam.getSensorCropX() == -1
    events = cam.getFrameEventFilter()
    events.append(v.FrameEvent.READOUT_END)
    assert cam.getFrameEventFilter() == [v.FrameEvent.READOUT_START]
    cam.setFrameEventFilter([])
    assert cam.getFrameEventFilter() == []
    cam.setNumFramesPool(1, 2, 3, 4, 5)
    assert [
        cam.getRawNumFramesPool(),
        cam.getIspNumFramesPool(),
        cam.getPreviewNumFramesPool(),
        cam.getVideoNumFramesPool(),
        cam.getStillNumFramesPool(),
    ] == [1, 2, 3, 4, 5]
    cam.setCamera("color")
    assert cam.getCamera() == "color"
    cam.initialControl.setAutoFocusTrigger()
    assert cam.initialControl.getCommand(CC.Command.AF_TRIGGER)
    for bad in [lambda: cam.setIsp3aFps(isp3aFps=1), lambda: cam.setFps("x"), lambda: cam.setPreviewSize((1, 2, 3))]:
        with pytest.raises(TypeError):
            bad()


@pytest.mark.parametrize("cls", [node.ColorCamera, node.MonoCamera])
def test_cam_id_accessors_warn(device_pipeline, cls):
    cam = create_quietly(device_pipeline, cls)
    with pytest.warns(
        DeprecationWarning, match=r"^setCamId\(\) is deprecated, use setBoardSocket\(\) instead.$"
    ) as record:
        cam.setCamId(1)
    assert len(record) == 1 and cam.getBoardSocket() == v.CameraBoardSocket.CAM_B
    with pytest.warns(
        DeprecationWarning, match=r"^getCamId\(\) is deprecated, use getBoardSocket\(\) instead.$"
    ) as record:
        assert cam.getCamId() == 1
    assert len(record) == 1
    with warnings.catch_warnings():
        warnings.simplefilter("error", DeprecationWarning)
        with pytest.raises(DeprecationWarning):
            cam.setCamId(2)
    assert cam.getBoardSocket() == v.CameraBoardSocket.CAM_B


def test_mono_camera_members(device_pipeline):
    cam = create_quietly(device_pipeline, node.MonoCamera)
    assert cam.getResolutionSize() == (1280, 720)
    cam.setNumFramesPool(5)
    assert cam.getNumFramesPool() == 5
    with pytest.raises(TypeError):
        cam.setNumFramesPool(num=5)
    assert {"inputControl", "out", "raw", "frameEvent", "initialControl"} <= set(dir(cam))
    assert not hasattr(cam, "mockIsp")
