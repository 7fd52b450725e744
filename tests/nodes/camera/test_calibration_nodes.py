"""DynamicCalibration, AutoCalibration and the multi-device MultiDeviceCalibration
node: creation per creator kind, endpoints, configuration, and their runs."""

from datetime import timedelta

import numpy as np
import pytest
import vantrel as v

node = v.node
S = v.CameraBoardSocket


def test_dynamic_calibration_endpoints(host_pipeline):
    dc = host_pipeline.create(node.DynamicCalibration)
    assert type(dc) is node.DynamicCalibration and dc.getDevice() is None
    assert node.DynamicCalibration.Properties is v.DynamicCalibrationProperties
    assert dc.coverageOutput.getName() == "coverageResult"
    assert dc.inputControl.getMaxSize() == 5
    assert isinstance(dc.sync, node.Sync)
    assert [dc.left.getName(), dc.right.getName(), dc.rgb.getName()] == ["left", "right", "rgb"]
    assert dc.inputs["left"].getName() == "left"
    assert dc.getWorldConstraints() is None
    dc.setWorldConstraintsFromJson('{"markerSizes": [{"marker": 3, "size": 0.05}]}')
    assert dc.getWorldConstraints().markerSizes[0].size == pytest.approx(0.05)
    dc.clearWorldConstraints()
    assert dc.getWorldConstraints() is None
    with pytest.raises(TypeError):
        node.DynamicCalibration()


@pytest.mark.timeout(30)
def test_dynamic_calibration_answers_commands_on_the_host(host_pipeline):
    dc = host_pipeline.create(node.DynamicCalibration)
    control = dc.inputControl.createInputQueue()
    results = dc.calibrationOutput.createOutputQueue()
    metrics = dc.metricsOutput.createOutputQueue()
    host_pipeline.start()
    control.send(v.DynamicCalibrationControl.calibrate())
    result = results.get(timeout=timedelta(seconds=10))
    assert type(result) is v.DynamicCalibrationResult and result.calibrationData is None
    assert result.info == "No calibration to start from: apply one first"
    control.send(v.DynamicCalibrationControl.computeCalibrationMetrics(v.CalibrationHandler()))
    judged = metrics.get(timeout=timedelta(seconds=10))
    assert type(judged) is v.CalibrationMetrics and judged.calibrationConfidence == 0.0


@pytest.mark.timeout(30)
def test_nodes_carry_the_device(device):
    pipeline = v.Pipeline(device)
    dc = pipeline.create(node.DynamicCalibration)
    assert dc.getDevice() is not None and dc.sync.getDevice() is not None
    ac = pipeline.create(node.AutoCalibration)
    assert ac.getDevice() is not None


def test_auto_calibration_configuration(host_pipeline):
    ac = host_pipeline.create(node.AutoCalibration)
    assert not hasattr(node.AutoCalibration, "Properties")
    config = ac.initialConfig
    assert repr(config) == "<AutoCalibrationConfig mode=1 sleepingTime=30>"
    config.sleepingTime = 10
    assert ac.initialConfig.sleepingTime == 10
    mine = v.AutoCalibrationConfig()
    ac.initialConfig = mine
    mine.sleepingTime = 3
    assert ac.initialConfig.sleepingTime == 3
    with pytest.raises(TypeError):
        ac.initialConfig = None
    with pytest.raises(TypeError):
        ac.build(None, None)
    assert ac.getWorldConstraints() is None
    ac.setWorldConstraints(v.WorldConstraints())
    assert ac.getWorldConstraints() is not None

    props = v.AutoCalibrationProperties()
    assert props.initialConfig.sleepingTime == 30
    assigned = v.AutoCalibrationConfig()
    props.initialConfig = assigned
    assigned.sleepingTime = 7
    assert props.initialConfig.sleepingTime == 30
    props.initialConfig.sleepingTime = 8
    assert props.initialConfig.sleepingTime == 8
    with pytest.raises(TypeError):
        props.initialConfig = None


def test_multi_device_calibration_configuration(host_pipeline):
    cls = v.beta.node.MultiDeviceCalibration
    assert cls.__module__ == "vantrel.beta.node" and not hasattr(cls, "Properties")
    mdc = host_pipeline.create(cls)
    assert type(mdc) is cls and mdc in host_pipeline.getAllNodes() or any(n is mdc for n in host_pipeline.getAllNodes())
    mdc.setSampleCount(5)
    assert mdc.getSampleCount() == 5
    with pytest.raises(TypeError):
        mdc.setSampleCount(-1)
    source = host_pipeline.create(node.Sync)
    mdc.addCamera("dev-1", S.CAM_A, source.out)
    mdc.setKnownDistance("dev-1", S.CAM_A, "dev-2", S.CAM_B, 150)
    mdc.setInitialGuesses([])
    mdc.setInitialGuesses(v.beta.MultiDeviceCalibrationHandler())
    mdc.setStereoPair("dev-1", S.CAM_B, S.CAM_C)
    mdc.setDeviceCalibration("dev-1", v.CalibrationHandler())
    assert mdc.inputControl is not None and mdc.calibrationOutput.getName() == "calibrationOutput"
    assert isinstance(mdc.sync, node.Sync)


@pytest.mark.timeout(30)
def test_multi_device_calibration_refuses_a_device(device):
    cls = v.beta.node.MultiDeviceCalibration
    pipeline = v.Pipeline(device)
    with pytest.raises(ValueError) as raised:
        pipeline.create(cls, device)
    assert str(raised.value) == str(cls) + " is a host node and cannot be created for a specific device"
    assert type(pipeline.create(cls)) is cls


def rotation_x(degrees):
    a = np.radians(degrees)
    return np.array([[1, 0, 0], [0, np.cos(a), -np.sin(a)], [0, np.sin(a), np.cos(a)]])


def angle_between(a, b):
    return np.degrees(np.arccos(np.clip((np.trace(np.asarray(a) @ np.asarray(b).T) - 1) / 2, -1, 1)))


@pytest.mark.timeout(120)
@pytest.mark.parametrize("on_host", [False, True])
def test_auto_calibration_corrects_a_perturbed_device(device, on_host):
    """The emulated pair sees its scene as the EEPROM calibration says; the
    device runs with that calibration tilted by 0.3 degrees, and one cycle
    must bring it back to within 0.05 degrees without flashing it."""
    left, right = S.CAM_B, S.CAM_C
    factory = device.readCalibration()
    truth = np.array(factory.getCameraRotationMatrix(left, right))
    bad = v.CalibrationHandler(factory.getEepromData())
    bad.setCameraExtrinsics(
        left, right, (rotation_x(0.3) @ truth).tolist(), factory.getCameraTranslationVector(left, right, False)
    )
    device.setCalibration(bad)
    pipeline = v.Pipeline(device)
    cameras = [pipeline.create(node.Camera).build(socket) for socket in (left, right)]
    ac = pipeline.create(node.AutoCalibration).build(*cameras)
    ac.setRunOnHost(on_host)
    config = ac.initialConfig
    config.maxImagesPerRecalibration, config.validationSetSize, config.flashCalibration = 3, 2, False
    results = ac.output.createOutputQueue()
    pipeline.start()
    try:
        result = results.get(timeout=timedelta(seconds=60))
    finally:
        pipeline.stop()
    assert type(result) is v.AutoCalibrationResult
    assert result.passed and result.calibrationConfidence >= config.calibrationConfidenceThreshold, (
        result.dataConfidence,
        result.calibrationConfidence,
    )
    assert angle_between(result.calibration.getCameraRotationMatrix(left, right), truth) < 0.05
    assert angle_between(device.getCalibration().getCameraRotationMatrix(left, right), truth) < 0.05
    assert angle_between(device.readCalibration().getCameraRotationMatrix(left, right), truth) < 1e-6


def pose(rotation, translation):
    t = np.eye(4)
    t[:3, :3], t[:3, 3] = rotation, translation
    return t


def rotation_y(degrees):
    a = np.radians(degrees)
    return np.array([[np.cos(a), 0, np.sin(a)], [0, 1, 0], [-np.sin(a), 0, np.cos(a)]])


def render_board(k, camera_from_board, size=(1280, 800), columns=9, rows=6, square=4.0):
    """The node's default board (dark top-left square, white margin) seen from
    camera_from_board through k, on grey; 2x2 samples per pixel."""
    w, h = size
    to_plane = np.linalg.inv(k @ camera_from_board[:3][:, [0, 1, 3]])
    image = np.zeros(h * w)
    for du in (-0.25, 0.25):
        for dv in (-0.25, 0.25):
            u, v = np.meshgrid(np.arange(w) + du, np.arange(h) + dv)
            p = to_plane @ np.stack([u.ravel(), v.ravel(), np.ones(u.size)])
            sx, sy = np.floor(p[0] / p[2] / square) + 1, np.floor(p[1] / p[2] / square) + 1
            level = np.full(u.size, 128.0)
            level[(sx >= -1) & (sx <= columns + 1) & (sy >= -1) & (sy <= rows + 1)] = 235
            level[(sx >= 0) & (sx <= columns) & (sy >= 0) & (sy <= rows) & ((sx + sy) % 2 == 0)] = 25
            image += level / 4
    return image.reshape(h, w).astype(np.uint8)


@pytest.mark.timeout(120)
def test_multi_device_calibration_cycle_on_two_devices(emulated_devices, tmp_path, record_clip):
    """Each device's left camera replays a clip of the board rendered from its
    own pose (the second device 20 cm to the side, turned by 10 degrees); one
    cycle must recover that transform."""
    second_from_first = pose(rotation_y(10), [-20, 1.5, 2])
    board = pose(rotation_x(8) @ rotation_y(-12), [-18, -10, 100])
    with v.Device(emulated_devices[0]) as first, v.Device(emulated_devices[1]) as second:
        k = np.array(first.readCalibration().getCameraIntrinsics(S.CAM_B, 1280, 800))
        pipeline = v.Pipeline(first)
        mdc = pipeline.create(v.beta.node.MultiDeviceCalibration)
        mdc.sync.setSyncThreshold(timedelta(milliseconds=50))
        for i, (device, seen) in enumerate([(first, board), (second, second_from_first @ board)]):
            clip = record_clip(
                tmp_path / f"board{i}.mkv", [np.dstack([render_board(k, seen)] * 3)] * 10, interval_ms=100
            )
            replay = pipeline.create(node.ReplayVideo).setReplayVideoFile(clip).setLoop(True).setFps(10)
            camera = pipeline.create(node.Camera, device).build(S.CAM_B, replay)
            mdc.addCamera(device.getDeviceId(), S.CAM_B, camera.requestOutput((1280, 800), v.ImgFrame.Type.GRAY8))
            mdc.setDeviceCalibration(device.getDeviceId(), device.readCalibration())
        mdc.setSampleCount(3)
        control = mdc.inputControl.createInputQueue()
        results = mdc.calibrationOutput.createOutputQueue()
        pipeline.start()
        try:
            control.send(v.beta.MultiDeviceCalibrationControl.start())
            result = results.get(timeout=timedelta(seconds=60))
        finally:
            pipeline.stop()
    assert type(result) is v.beta.MultiDeviceCalibrationResult
    assert result.passed, result.info
    assert result.sampsonError < 1.0
    (edge,) = result.graph
    assert (edge.fromDeviceId, edge.fromSocket) == (first.getDeviceId(), S.CAM_B)
    assert edge.extrinsics.toDeviceId == second.getDeviceId()
    recovered = np.array(edge.extrinsics.getTransformationMatrix())  # centimetres
    assert angle_between(recovered[:3, :3], second_from_first[:3, :3]) < 0.1
    assert np.linalg.norm(recovered[:3, 3] - second_from_first[:3, 3]) < 0.3
    assert result.getHandler().getExtrinsicsToOrigin(second.getDeviceId(), S.CAM_B).toDeviceId == first.getDeviceId()
