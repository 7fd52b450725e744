"""ImageManip: its unit (properties, enumerations, endpoints, setters) and real
frames through it, on the host and on an emulated device."""

import time
from datetime import timedelta

import numpy as np
import pytest
import vantrel as v
from vantrel import node

pytestmark = pytest.mark.timeout(60)

Props = v.ImageManipProperties
Mode = v.ImageManipConfig.ResizeMode
Type = v.ImgFrame.Type


def positions(width, height):
    """BGR image whose pixel (x, y) holds (x, y, 7)."""
    image = np.zeros((height, width, 3), np.uint8)
    image[..., 0] = np.arange(width, dtype=np.uint8)[None, :]
    image[..., 1] = np.arange(height, dtype=np.uint8)[:, None]
    image[..., 2] = 7
    return image


def frame_of(image, frame_type=Type.BGR888i):
    frame = v.ImgFrame()
    frame.setCvFrame(image, frame_type)
    frame.setTransformation(v.ImgTransformation(image.shape[1], image.shape[0]))
    frame.setSequenceNum(5)
    return frame


def run_one(pipeline, manip, frame):
    images = manip.inputImage.createInputQueue()
    out = manip.out.createOutputQueue()
    pipeline.start()
    images.send(frame)
    result = out.get(timedelta(seconds=10))
    assert result is not None, "no frame within the timeout"
    return result


def test_properties_and_enumerations(hooks):
    manip = v.Pipeline(False).create(node.ImageManip)
    props = hooks.node_properties(manip)
    assert type(props) is Props and node.ImageManip.Properties is Props
    assert (props.outputFrameSize, props.numFramesPool, props.maxPoolSize) == (1048576, 4, 400000000)
    assert props.backend == Props.Backend.AUTO and props.performanceMode == Props.PerformanceMode.PERFORMANCE
    assert node.ImageManip.Backend is Props.Backend and node.ImageManip.PerformanceMode is Props.PerformanceMode
    assert Props.Backend(3) == Props.Backend.AUTO and int(Props.PerformanceMode.LOW_POWER) == 2
    assert [m for m in Props.Backend.__members__] == ["HW", "CPU", "GPU", "AUTO"]
    assert not hasattr(Props, "AUTO")
    config = v.ImageManipConfig().setUndistort(True)
    props.initialConfig = config
    config.setUndistort(False)  # a copy went in
    assert props.initialConfig.getUndistort()
    with pytest.raises(TypeError):
        props.initialConfig = None


def test_setters_chain_and_reach_the_properties(hooks):
    manip = v.Pipeline(False).create(node.ImageManip)
    assert manip.setRunOnHost() is manip and manip.runOnHost()
    assert manip.setBackend(Props.Backend.CPU) is manip
    assert manip.setPerformanceMode(Props.PerformanceMode.LOW_POWER) is manip
    manip.setNumFramesPool(7)
    manip.setMaxOutputFrameSize(123)
    manip.setMaxPoolSize(456)
    props = hooks.node_properties(manip)
    assert (props.backend, props.performanceMode) == (Props.Backend.CPU, Props.PerformanceMode.LOW_POWER)
    assert (props.numFramesPool, props.outputFrameSize, props.maxPoolSize) == (7, 123, 456)
    with pytest.raises(TypeError):
        manip.setBackend(backend=Props.Backend.CPU)
    with pytest.raises(TypeError):
        manip.setMaxPoolSize(-1)


def test_endpoints_and_shared_initial_config():
    manip = v.Pipeline(False).create(node.ImageManip)
    for name, size in (("inputConfig", 3), ("inputImage", 3)):
        endpoint = getattr(manip, name)
        assert endpoint.getBlocking() and endpoint.getMaxSize() == size and not endpoint.getWaitForMessage()
    assert manip.initialConfig is not None
    manip.initialConfig.setSkipCurrentImage(True)  # the node's own object, not a copy
    assert manip.initialConfig.getSkipCurrentImage()


@pytest.mark.parametrize(
    ("configure", "size", "pixel"),
    [
        # (configuration, output width and height, (x, y) of output pixel (0, 0) in the input)
        (lambda c: c.addCrop(10, 5, 20, 10), (20, 10), (10, 5)),
        (lambda c: c.addCrop(10, 5, 20, 10).addFlipHorizontal(), (20, 10), (29, 5)),
        (lambda c: c.addFlipVertical(), (64, 48), (0, 47)),
        (lambda c: c.addRotateDeg(90), (48, 64), (0, 47)),
        (lambda c: c.setOutputSize(32, 24), (32, 24), None),
    ],
)
def test_manipulates_real_frames(host_or_device_pipeline, configure, size, pixel):
    manip = host_or_device_pipeline.create(node.ImageManip)
    manip.setMaxOutputFrameSize(64 * 64 * 3)
    configure(manip.initialConfig)
    result = run_one(host_or_device_pipeline, manip, frame_of(positions(64, 48)))
    assert isinstance(result, v.ImgFrame) and result.getSequenceNum() == 5
    assert (result.getWidth(), result.getHeight()) == size
    assert result.getTransformation().getSize() == size
    image = result.getCvFrame()
    if pixel is not None:
        assert tuple(image[0, 0]) == (pixel[0], pixel[1], 7)


def test_converts_nv12_to_planar_bgr_and_maps_points(host_or_device_pipeline):
    manip = host_or_device_pipeline.create(node.ImageManip)
    manip.setMaxOutputFrameSize(3 * 64 * 64)
    manip.initialConfig.setOutputSize(64, 64, Mode.LETTERBOX).setFrameType(Type.BGR888p).setBackgroundColor(0, 0, 0)
    image = np.full((72, 128, 3), (30, 160, 90), np.uint8)
    result = run_one(host_or_device_pipeline, manip, frame_of(image, Type.NV12))
    assert result.getType() == Type.BGR888p
    assert (result.getWidth(), result.getHeight()) == (64, 64)
    planes = result.getFrame()
    assert planes.shape == (3, 64, 64)
    # 128x72 scales by 0.5 to 64x36, centred: bars of 14 rows above and below.
    assert np.all(planes[:, :13, :] <= 16) and np.all(planes[:, 51:, :] <= 16)
    assert np.allclose(planes[:, 32, 32], (30, 160, 90), atol=6)
    point = result.getTransformation().transformPoint(v.Point2f(64, 36))
    assert (point.x, point.y) == pytest.approx((32, 32), abs=1e-3)


def test_config_messages_replace_the_configuration(host_or_device_pipeline):
    manip = host_or_device_pipeline.create(node.ImageManip)
    manip.setMaxOutputFrameSize(64 * 48 * 3)
    images = manip.inputImage.createInputQueue()
    configs = manip.inputConfig.createInputQueue()
    out = manip.out.createOutputQueue()
    host_or_device_pipeline.start()
    images.send(frame_of(positions(64, 48)))
    assert out.get(timedelta(seconds=10)).getWidth() == 64
    configs.send(v.ImageManipConfig().addCrop(0, 0, 8, 8).setFrameType(Type.GRAY8))
    # The configuration travels on its own queue: it applies to the frames after it arrives.
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        images.send(frame_of(positions(64, 48)))
        result = out.get(timedelta(seconds=10))
        if result.getWidth() == 8:
            break
        time.sleep(0.005)
    assert (result.getWidth(), result.getType()) == (8, Type.GRAY8)


def test_a_bad_configuration_fails_the_pipeline_naming_the_node():
    pipeline = v.Pipeline(False)
    manip = pipeline.create(node.ImageManip)
    manip.initialConfig.addScale(-2)
    images = manip.inputImage.createInputQueue()
    pipeline.start()
    images.send(frame_of(positions(8, 8)))
    with pytest.raises(RuntimeError, match="ImageManip.*scale factors must be positive"):
        pipeline.wait()


def test_device_frame_size_limit_is_enforced(emulated_devices):
    with v.Device() as device:
        pipeline = v.Pipeline(device)
        manip = pipeline.create(node.ImageManip)
        manip.initialConfig.setOutputSize(800, 800)  # 1.9 MB of BGR: over the default 1 MiB
        images = manip.inputImage.createInputQueue()
        pipeline.start()
        images.send(frame_of(positions(16, 16)))
        with pytest.raises(RuntimeError, match="maximum output frame size"):
            pipeline.wait()
