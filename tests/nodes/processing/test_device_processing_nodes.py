"""The device-only processing nodes (Warp, EdgeDetector, FeatureTracker,
SystemLogger, Script, SPIOut, SPIIn) and the Display host node: their units,
and real runs on an emulated device; the nodes the emulation cannot run fail
the start naming themselves."""

import re

import numpy as np
import pytest
import vantrel as v
from support import take
from vantrel import node

pytestmark = pytest.mark.timeout(60)

Type = v.ImgFrame.Type

DEVICE_NODES = [
    (node.Warp, v.WarpProperties),
    (node.EdgeDetector, v.EdgeDetectorProperties),
    (node.FeatureTracker, v.FeatureTrackerProperties),
    (node.SystemLogger, None),
    (node.Script, v.ScriptProperties),
    (node.SPIOut, v.SPIOutProperties),
    (node.SPIIn, v.SPIInProperties),
]


def frame_of(image, frame_type):
    frame = v.ImgFrame()
    frame.setCvFrame(image, frame_type)
    frame.setTransformation(v.ImgTransformation(image.shape[1], image.shape[0]))
    return frame


@pytest.mark.parametrize(("cls", "props"), DEVICE_NODES)
def test_device_only_units(cls, props, device_pipeline, hooks):
    assert cls.__module__ == "vantrel.node" and issubclass(cls, v.DeviceNode)
    if props is None:
        assert not hasattr(cls, "Properties")
    else:
        assert cls.Properties is props
    with pytest.raises(TypeError, match="No constructor defined!"):
        cls()
    host_only = v.Pipeline(False)
    with pytest.raises(RuntimeError, match="^Pipeline is host only, cannot create device node$"):
        host_only.create(cls)
    assert host_only.getAllNodes() == []
    created = device_pipeline.create(cls)
    assert type(created) is cls and not created.runOnHost() and created.isBuiltInNode()
    assert type(hooks.node_properties(created)).__name__ == (props or v.SystemLoggerProperties).__name__


def test_property_defaults(device_pipeline, hooks):
    warp = hooks.node_properties(device_pipeline.create(node.Warp))
    fresh = v.WarpProperties()
    for props in (warp, fresh):
        assert (props.outputFrameSize, props.numFramesPool, props.outputWidth, props.meshWidth) == (1048576, 4, 0, 0)
        assert props.meshUri == "" and props.warpHwIds == [] and props.interpolation == v.Interpolation.AUTO
    edges = hooks.node_properties(device_pipeline.create(node.EdgeDetector))
    assert (edges.outputFrameSize, edges.numFramesPool) == (1048576, 4)
    tracker = hooks.node_properties(device_pipeline.create(node.FeatureTracker))
    assert (tracker.numShaves, tracker.numMemorySlices) == (1, 1)
    assert hooks.node_properties(device_pipeline.create(node.SystemLogger)).rateHz == 1.0
    script = hooks.node_properties(device_pipeline.create(node.Script))
    assert (script.scriptUri, script.scriptName, script.processor) == ("", "<script>", v.ProcessorType.LEON_MSS)
    spi_out = hooks.node_properties(device_pipeline.create(node.SPIOut))
    assert (spi_out.streamName, spi_out.busId) == ("", 0)
    spi_in = hooks.node_properties(device_pipeline.create(node.SPIIn))
    assert (spi_in.maxDataSize, spi_in.numFrames) == (5242880, 4)


@pytest.mark.parametrize(
    ("cls", "name", "blocking", "size", "waits"),
    [
        (node.Warp, "inputImage", True, 3, False),
        (node.EdgeDetector, "inputImage", False, 4, True),
        (node.EdgeDetector, "inputConfig", False, 4, False),
        (node.FeatureTracker, "inputImage", False, 4, True),
        (node.FeatureTracker, "inputConfig", False, 4, False),
        (node.SPIOut, "input", True, 8, True),
    ],
)
def test_inputs(device_pipeline, cls, name, blocking, size, waits):
    endpoint = getattr(device_pipeline.create(cls), name)
    assert (endpoint.getBlocking(), endpoint.getMaxSize(), endpoint.getWaitForMessage()) == (blocking, size, waits)


def test_setters(device_pipeline, hooks):
    warp = device_pipeline.create(node.Warp)
    warp.setOutputSize(640, 480)
    assert (hooks.node_properties(warp).outputWidth, hooks.node_properties(warp).outputHeight) == (640, 480)
    warp.setOutputSize((32, 16))
    assert hooks.node_properties(warp).outputWidth == 32
    warp.setHwIds([0, 2])
    assert warp.getHwIds() == [0, 2]
    warp.setInterpolation(v.Interpolation.BICUBIC)
    assert warp.getInterpolation() == v.Interpolation.BICUBIC
    with pytest.raises(TypeError):
        warp.setNumFramesPool(numFramesPool=3)
    with pytest.raises(ValueError, match="2 x 2 warp mesh has 4 points, not 3"):
        warp.setWarpMesh([(0, 0), (1, 0), (0, 1)], 2, 2)
    edges = device_pipeline.create(node.EdgeDetector)
    edges.setNumFramesPool(8)
    assert hooks.node_properties(edges).numFramesPool == 8
    with pytest.raises(TypeError):
        edges.setNumFramesPool(numFramesPool=8)
    assert edges.initialConfig.getConfigData().sobelFilterHorizontalKernel == []
    edges.initialConfig.setSobelFilterKernels([[1, 0, -1]] * 3, [[1, 1, 1], [0, 0, 0], [-1, -1, -1]])
    assert edges.initialConfig.getConfigData().sobelFilterHorizontalKernel == [[1, 0, -1]] * 3  # the node's own, shared
    assert hooks.node_properties(edges).initialConfig.getConfigData().sobelFilterHorizontalKernel == []
    tracker = device_pipeline.create(node.FeatureTracker)
    tracker.setHardwareResources(numShaves=2, numMemorySlices=2)
    assert hooks.node_properties(tracker).numShaves == 2
    with pytest.raises(ValueError, match="numShaves must be 1 or 2"):
        tracker.setHardwareResources(3, 1)
    logger = device_pipeline.create(node.SystemLogger)
    logger.setRate(4.0)
    assert logger.getRate() == 4.0
    with pytest.raises(ValueError):
        logger.setRate(0.0)
    spi_in = device_pipeline.create(node.SPIIn)
    spi_in.setStreamName("stream")
    spi_in.setBusId(-1)
    spi_in.setMaxDataSize(10)
    spi_in.setNumFrames(2)
    assert (spi_in.getStreamName(), spi_in.getBusId(), spi_in.getMaxDataSize(), spi_in.getNumFrames()) == (
        "stream",
        -1,
        10,
        2,
    )
    with pytest.raises(TypeError):
        spi_in.setMaxDataSize(-1)
    spi_out = device_pipeline.create(node.SPIOut)
    assert spi_out.getName() == "SPIOut"
    spi_out.setStreamName("out")
    spi_out.setBusId(3)
    assert (hooks.node_properties(spi_out).streamName, hooks.node_properties(spi_out).busId) == ("out", 3)


def test_script_members(device_pipeline, tmp_path):
    script = device_pipeline.create(node.Script)
    assert script.getScriptName() == "<script>" and str(script.getScriptPath()) in ("", ".")
    script.setScript("print('hi')")
    assert script.getScriptName() == "<script>"
    script.setScript(b"x = 1", "named")
    assert script.getScriptName() == "named"
    path = tmp_path / "s.py"
    path.write_text("x = 2")
    script.setScriptPath(path)
    assert script.getScriptName() == str(path) and script.getScriptPath() == path
    script.setScriptPath(path, "other")
    assert script.getScriptName() == "other"
    script.setProcessor(v.ProcessorType.CPU)
    assert script.getProcessor() == v.ProcessorType.CPU
    with pytest.raises(TypeError):
        script.setProcessor(type=v.ProcessorType.CPU)
    assert script.inputs["in"].getBlocking() and script.inputs["in"].getMaxSize() == 8


@pytest.mark.parametrize("cls", [node.Script, node.SPIOut, node.SPIIn])
def test_nodes_without_an_emulation_fail_the_start_naming_themselves(device_pipeline, cls):
    created = device_pipeline.create(cls)
    with pytest.raises(RuntimeError, match=rf"Node '{cls.__name__}' \(id {created.id}\) cannot run on device"):
        device_pipeline.start()


def test_warp_mesh_remaps_real_frames(device_pipeline):
    warp = device_pipeline.create(node.Warp)
    warp.setOutputSize(32, 16)
    # A 2x2 mesh picking the left half of a 64x32 image, mirrored horizontally.
    warp.setWarpMesh([v.Point2f(32, 0), v.Point2f(0, 0), v.Point2f(32, 32), v.Point2f(0, 32)], 2, 2)
    images = warp.inputImage.createInputQueue()
    out = warp.out.createOutputQueue()
    device_pipeline.start()
    image = np.zeros((32, 64), np.uint8)
    image[:, :32] = np.arange(32, dtype=np.uint8)[None, :] * 4
    images.send(frame_of(image, Type.GRAY8))
    result = take(out)
    assert (result.getWidth(), result.getHeight(), result.getType()) == (32, 16, Type.GRAY8)
    row = result.getFrame()[8].astype(int)
    assert row[0] > row[-1]  # mirrored: brightest on the left
    assert abs(row[0] - 31 * 4) <= 4 and row[-1] <= 4


def test_edge_detector_finds_a_vertical_edge(device_pipeline):
    edges = device_pipeline.create(node.EdgeDetector)
    images = edges.inputImage.createInputQueue()
    out = edges.outputImage.createOutputQueue()
    passthrough = edges.passthroughInputImage.createOutputQueue()
    device_pipeline.start()
    image = np.zeros((16, 16), np.uint8)
    image[:, 8:] = 100
    sent = frame_of(image, Type.GRAY8)
    sent.setSequenceNum(9)
    images.send(sent)
    result = take(out)
    assert result.getType() == Type.GRAY8 and result.getSequenceNum() == 9
    pixels = result.getFrame()
    assert pixels[8, 7] == 255 and pixels[8, 8] == 255  # |gx| = 400 saturates
    assert pixels[8, 2] == 0 and pixels[8, 13] == 0
    assert take(passthrough).getSequenceNum() == 9


@pytest.mark.parametrize(
    "estimator",
    [lambda config: config.setOpticalFlow(), lambda config: config.setHwMotionEstimation()],
    ids=["optical flow", "hardware"],
)
def test_feature_tracker_keeps_ids_across_frames(device_pipeline, estimator):
    tracker = device_pipeline.create(node.FeatureTracker)
    tracker.initialConfig.setNumTargetFeatures(16)
    estimator(tracker.initialConfig)
    images = tracker.inputImage.createInputQueue()
    features = tracker.outputFeatures.createOutputQueue()
    device_pipeline.start()
    rng = np.random.default_rng(3)
    base = np.zeros((120, 160), np.uint8)
    for _ in range(12):
        x, y = rng.integers(10, 140), rng.integers(10, 100)
        base[y : y + 8, x : x + 8] = 255
    first = take_features(images, features, base)
    assert len(first) > 0 and len({f.id for f in first}) == len(first)
    shifted = np.roll(base, (1, 2), axis=(0, 1))
    second = take_features(images, features, shifted)
    moved = {f.id: f for f in second}
    kept = [f for f in first if f.id in moved]
    assert kept, "no feature was followed into the next frame"
    for f in kept:
        assert moved[f.id].position.x == pytest.approx(f.position.x + 2, abs=0.5)
        assert moved[f.id].position.y == pytest.approx(f.position.y + 1, abs=0.5)
        assert moved[f.id].age == f.age + 1


# Sent on inputConfig as a peer may send it, past the setter: before it was refused there, 65536 cells overflowed the
# cell count to 0 and the division by it killed the process; 2**31 - 1 cells never let the node's loop end.
@pytest.mark.parametrize("cells", [65536, 2**31 - 1])
def test_feature_tracker_refuses_a_corner_grid_arriving_at_run_time(emulated_devices, python_run, cells):
    result = python_run(
        f"""
        import numpy as np
        import vantrel as v
        import _vantrel_test_hooks as hooks

        with v.Device(v.DeviceInfo("{emulated_devices[0].getDeviceId()}")) as device:
            pipeline = v.Pipeline(device)
            tracker = pipeline.create(v.node.FeatureTracker)
            configs = tracker.inputConfig.createInputQueue()
            images = tracker.inputImage.createInputQueue()
            pipeline.start()
            configs.send(hooks.feature_tracker_config_with_grid({cells}))
            for _ in range(2):
                frame = v.ImgFrame()
                frame.setCvFrame(np.zeros((120, 160), np.uint8), v.ImgFrame.Type.GRAY8)
                try:
                    images.send(frame)
                except v.MessageQueue.QueueException:
                    break  # the first frame already failed the node, which closed its queues
            try:
                pipeline.wait()
            except RuntimeError as e:
                print(f"id {{tracker.id}}: {{e}}")
            pipeline.stop()
        """,
        timeout=40,
    )
    assert result.returncode == 0, result.stderr
    assert re.fullmatch(
        rf"id (\d+): Node 'FeatureTracker' \(id \1\) failed: .*cellGridDimension must be 1 to 4, not {cells}\n",
        result.stdout,
    ), result.stdout


def take_features(images, features, image):
    images.send(frame_of(image, Type.GRAY8))
    message = take(features)
    assert isinstance(message, v.TrackedFeatures)
    return list(message.trackedFeatures)


def test_system_logger_reports_the_device(device_pipeline):
    logger = device_pipeline.create(node.SystemLogger)
    logger.setRate(20.0)
    out = logger.out.createOutputQueue()
    device_pipeline.start()
    info = take(out)
    assert isinstance(info, (v.SystemInformation, v.SystemInformationZQV4))
    assert info.ddrMemoryUsage.total > 0
    assert isinstance(take(out), type(info))


def test_display_unit_and_its_start_without_a_screen(monkeypatch):
    assert issubclass(node.Display, node.ThreadedHostNode) and not hasattr(node.Display, "Properties")
    with pytest.raises(RuntimeError, match="No implicit pipeline was found"):
        node.Display()
    monkeypatch.delenv("DISPLAY", raising=False)
    monkeypatch.delenv("WAYLAND_DISPLAY", raising=False)
    with v.Pipeline(False) as p:
        display = node.Display("window")
        assert display in p.getAllNodes()
        assert display.input is not None
    p = v.Pipeline(False)
    created = p.create(node.Display)
    created.input.createInputQueue()
    p.start()
    with pytest.raises(RuntimeError, match="needs a screen"):
        p.wait()


def test_display_refuses_a_device(device):
    with pytest.raises(ValueError, match=r" is a host node and cannot be created for a specific device$") as info:
        v.Pipeline(False).create(node.Display, device)
    assert str(info.value).startswith(str(node.Display))
