"""PointCloud, RGBD, the Depth group and the composite depth nodes (NeuralDepth, GPUStereo, Vpp,
NeuralAssistedStereo): units, host runs with known inputs and hand-computed results, and device runs on an
emulated device. Every wait has a timeout."""

import gc
import weakref

import numpy as np
import pytest
import vantrel as v
from support import take
from vantrel import node

pytestmark = pytest.mark.timeout(90)

K = [[2.0, 0.0, 1.0], [0.0, 2.0, 1.0], [0.0, 0.0, 1.0]]
DEPTH = np.array([[0, 100, 200, 300], [400, 0, 600, 700], [800, 900, 0, 1000]], dtype=np.uint16)


def depth_frame(depth=DEPTH, intrinsics=K, socket=v.CameraBoardSocket.CAM_B, seq=1):
    frame = v.ImgFrame()
    frame.setCvFrame(depth, v.ImgFrame.Type.RAW16)
    frame.setTransformation(v.ImgTransformation(depth.shape[1], depth.shape[0], intrinsics))
    frame.setInstanceNum(int(socket))
    frame.setSequenceNum(seq)
    return frame


def expected_points(depth=DEPTH, scale=1.0, organized=False):
    rows = []
    for y in range(depth.shape[0]):
        for x in range(depth.shape[1]):
            z = float(depth[y, x])
            if z == 0:
                if organized:
                    rows.append((0.0, 0.0, 0.0))
                continue
            rows.append(((x - 1) * z / 2 * scale, (y - 1) * z / 2 * scale, z * scale))
    return np.array(rows, dtype=np.float32)


# ---- PointCloud -------------------------------------------------------------------------------------------------


def test_point_cloud_unit(host_pipeline):
    pc = host_pipeline.create(node.PointCloud)
    assert node.PointCloud.Properties is v.PointCloudProperties
    assert v.Backend is v.ImageManipProperties.Backend is node.PointCloud.Backend is v.PointCloudProperties.Backend
    M = v.PointCloudProperties.ComputeMethod
    assert [(n, int(m)) for n, m in M.__members__.items()] == [("CPU", 0), ("CPU_MT", 1), ("GPU", 2)]
    assert pc.getDepthInput("") is not None and pc.inputColor.getName() == pc.getColorInput("").getName() == "color"
    assert pc.getDepthInput("").getName() == pc.inputDepth.getName() == "depth"
    assert pc.getDepthInput("second").getName() == "depth/second"
    assert pc.getDepthInputNames() == ["", "second"]
    assert node.PointCloud.getDepthInputKey("x") == "depth/x" and node.PointCloud.getColorInputKey("") == "color"
    assert pc.setNumThreads(4) is pc and pc.getNumThreads() == 4
    assert pc.setBackend(v.Backend.GPU) is pc and pc.getBackend() == v.Backend.GPU
    assert pc.setBackend(v.Backend.AUTO).getBackend() == v.Backend.GPU
    with pytest.raises(ValueError, match="HW"):
        pc.setBackend(v.Backend.HW)
    pc.useCPU()
    assert pc.getNumThreads() == 1
    with pytest.raises(TypeError):
        pc.useCPUMT(-1)
    pc.setTargetCoordinateSystem(v.CameraBoardSocket.CAM_A, True)
    pc.setTargetCoordinateSystem("some-device", v.CameraBoardSocket.CAM_A)
    assert pc.initialConfig.getTargetDeviceId() == "some-device"
    sync_ref = pc.sync
    node_ref = weakref.ref(pc)
    del pc
    gc.collect()
    assert node_ref() is not None and sync_ref.getName() == "Sync"


@pytest.mark.parametrize(
    "organized, unit, scale, threads",
    [
        (False, v.LengthUnit.MILLIMETER, 1.0, 1),
        (True, v.LengthUnit.METER, 0.001, 1),
        (False, v.LengthUnit.CENTIMETER, 0.1, 3),
    ],
)
def test_point_cloud_deprojects_on_the_host(host_pipeline, organized, unit, scale, threads):
    pc = host_pipeline.create(node.PointCloud)
    pc.initialConfig.setOrganized(organized).setLengthUnit(unit)
    if threads > 1:
        pc.useCPUMT(threads)
    depth_in = pc.inputDepth.createInputQueue()
    out = pc.outputPointCloud.createOutputQueue()
    passthrough = pc.passthroughDepth.createOutputQueue()
    host_pipeline.start()
    depth_in.send(depth_frame())
    cloud = take(out)
    np.testing.assert_allclose(cloud.getPoints(), expected_points(scale=scale, organized=organized), rtol=1e-6)
    assert (cloud.getWidth(), cloud.getHeight()) == ((4, 3) if organized else (9, 1))
    assert cloud.getSequenceNum() == 1
    assert take(passthrough).getSequenceNum() == 1


def test_point_cloud_colour_and_matrix(host_pipeline):
    pc = host_pipeline.create(node.PointCloud)
    pc.initialConfig.setTransformationMatrix([[1, 0, 0, 5], [0, 1, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]])
    depth_in = pc.inputDepth.createInputQueue()
    colour_in = pc.inputColor.createInputQueue()
    out = pc.outputPointCloud.createOutputQueue()
    host_pipeline.start()
    colour = np.zeros((3, 4, 3), dtype=np.uint8)
    colour[..., 2] = 200  # red in BGR
    colour_frame = v.ImgFrame()
    colour_frame.setCvFrame(colour, v.ImgFrame.Type.RGB888i)
    colour_frame.setSequenceNum(1)
    depth_in.send(depth_frame())
    colour_in.send(colour_frame)
    cloud = take(out)
    points, colours = cloud.getPointsRGB()
    expected = expected_points()
    expected[:, 0] += 5
    np.testing.assert_allclose(points, expected, rtol=1e-6)
    assert (colours[:, 0] == 200).all() and (colours[:, 1] == 0).all()


def test_point_cloud_into_another_camera(device_pipeline):
    pc = device_pipeline.create(node.PointCloud)
    pc.setTargetCoordinateSystem(v.CameraBoardSocket.CAM_C)
    depth_in = pc.inputDepth.createInputQueue()
    out = pc.outputPointCloud.createOutputQueue()
    device_pipeline.start()
    depth_in.send(depth_frame(socket=v.CameraBoardSocket.CAM_B))
    points = take(out).getPoints()
    expected = expected_points()
    expected[:, 0] -= 75.0  # CAM_C sits 7.5 cm to the right of CAM_B
    np.testing.assert_allclose(points, expected, rtol=1e-5, atol=1e-3)


# ---- RGBD -------------------------------------------------------------------------------------------------------


def test_rgbd_creation(host_pipeline, device_pipeline, device):
    rgbd = host_pipeline.create(node.RGBD)
    assert rgbd.inColor.getName() == "inColor" and rgbd.inDepth.getName() == "inDepth"
    assert rgbd.build() is rgbd
    rgbd.useCPUMT()
    rgbd.useGPU()
    rgbd.setDepthUnits(units=v.LengthUnit.METER)
    rgbd.setDepthUnit(depthUnit=v.LengthUnit.MILLIMETER)
    with pytest.raises(ValueError, match=r" is a host node and cannot be created for a specific device$"):
        device_pipeline.create(node.RGBD, device)


def test_rgbd_fuses_aligned_frames_on_the_host(host_pipeline):
    rgbd = host_pipeline.create(node.RGBD)
    rgbd.setDepthUnit(v.LengthUnit.METER)
    colour_in = rgbd.inColor.createInputQueue()
    depth_in = rgbd.inDepth.createInputQueue()
    pcl = rgbd.pcl.createOutputQueue()
    frames = rgbd.rgbd.createOutputQueue()
    host_pipeline.start()
    colour = np.full((3, 4, 3), (10, 20, 30), dtype=np.uint8)
    colour_frame = v.ImgFrame()
    colour_frame.setCvFrame(colour, v.ImgFrame.Type.BGR888i)
    colour_frame.setTransformation(v.ImgTransformation(4, 3, K))
    colour_frame.setInstanceNum(int(v.CameraBoardSocket.CAM_B))
    colour_in.send(colour_frame)
    depth_in.send(depth_frame())
    cloud = take(pcl)
    points, colours = cloud.getPointsRGB()
    np.testing.assert_allclose(points, expected_points(scale=0.001), rtol=1e-5)
    assert (colours[:, :3] == [30, 20, 10]).all()
    message = take(frames)
    assert isinstance(message, v.RGBDData)
    assert message.getDepthFrame().getWidth() == 4


def test_rgbd_build_on_an_emulated_device(device_pipeline):
    rgbd = device_pipeline.create(node.RGBD)
    assert rgbd.build(True, size=(320, 200)) is rgbd
    pcl = rgbd.pcl.createOutputQueue(4, False)
    device_pipeline.start()
    cloud = take(pcl)
    points = cloud.getPoints()
    assert cloud.isColor() and len(points) > 1000
    # The panel (1 m) and the wall (2 m) of the emulated scene.
    z = points[:, 2]
    assert np.any(np.abs(z - 1000) < 40) and np.any(np.abs(z - 2000) < 80)


# ---- Depth ------------------------------------------------------------------------------------------------------


def test_depth_unit(device_pipeline, device):
    A = node.Depth.Algorithm
    assert [(n, int(m)) for n, m in A.__members__.items()][-2:] == [("TOF_STEREO_FUSION", 6), ("GPU_STEREO", 5)]
    assert A(5) == A.GPU_STEREO and A(6) == A.TOF_STEREO_FUSION
    assert node.Depth.getSupportedAlgorithms(device) == [A.STEREO, A.TOF, A.GPU_STEREO]
    assert node.Depth.getDefaultAlgorithm(device) == A.TOF  # a ZQV2 device with a time-of-flight sensor
    assert not hasattr(node.Depth, "Properties")
    with pytest.raises(RuntimeError, match="Pipeline is host only"):
        v.Pipeline(False).create(node.Depth)
    depth = device_pipeline.create(node.Depth)
    assert depth.getRequestedConfig() is None and depth.setConfig(None) is depth and depth.getRequestedConfig() is None
    assert (
        depth.setConfig(node.StereoDepth.PresetMode.DENSITY).getRequestedConfig() == node.StereoDepth.PresetMode.DENSITY
    )
    assert (
        depth.setConfig(v.DeviceModelZoo.NEURAL_DEPTH_480X300).getRequestedConfig()
        == v.DeviceModelZoo.NEURAL_DEPTH_480X300
    )
    assert depth.build(30) is depth
    assert (
        depth.build(A.STEREO, None).getRequestedConfig() == v.DeviceModelZoo.NEURAL_DEPTH_480X300
    )  # the rate overload
    assert depth.build(A.STEREO, config=None).getRequestedConfig() is None
    with pytest.raises(TypeError):
        depth.build(A.STEREO, node.StereoDepth.PresetMode.DEFAULT, size=(-1, 400))
    with pytest.raises(RuntimeError, match="not AUTO"):
        depth.build(A.AUTO, node.StereoDepth.PresetMode.DEFAULT)
    same = v.StereoPair()
    same.left = same.right = v.CameraBoardSocket.CAM_B
    with pytest.raises(RuntimeError, match="must differ"):
        depth.setStereoPair(same)
    assert depth.setStereoPair(None) is depth
    assert depth.getRequestedStereoPair() is None and depth.getResolvedStereoPair() is None


def test_depth_group_wires_stereo_and_measures_the_scene(device_pipeline):
    depth = device_pipeline.create(node.Depth)
    depth.build(node.Depth.Algorithm.STEREO, node.StereoDepth.PresetMode.DEFAULT, 15, (640, 400))
    out = depth.depth.createOutputQueue(4, False)
    assert depth.hasRectifiedOutputs() and depth.getResolvedAlgorithm() == node.Depth.Algorithm.STEREO
    assert depth.getResolvedConfig() == node.StereoDepth.PresetMode.DEFAULT
    assert depth.getResolvedStereoPair().left == v.CameraBoardSocket.CAM_B
    with pytest.raises(RuntimeError, match="already wired"):
        depth.setAlgorithm(node.Depth.Algorithm.NEURAL)
    device_pipeline.start()
    image = take(out).getFrame()
    panel = image[170:230, 290:380]
    assert float(np.median(panel[panel > 0])) == pytest.approx(1000, rel=0.03)


def test_depth_group_without_neural_stereo_refuses_fusion(device_pipeline):
    depth = device_pipeline.create(node.Depth)
    depth.setAlgorithm(node.Depth.Algorithm.TOF_STEREO_FUSION)
    with pytest.raises(RuntimeError, match="model weights"):
        depth.depth  # noqa: B018 (the read itself is what the test checks)


def test_depth_group_prefers_stereo_on_zqv4(emulated_devices, monkeypatch):
    monkeypatch.setenv("VANTREL_EMULATED_PLATFORM", "ZQV4")
    with v.Device(emulated_devices[0]) as device:
        assert node.Depth.getDefaultAlgorithm(device) == node.Depth.Algorithm.STEREO


def test_depth_group_wires_time_of_flight_and_measures_the_scene(device_pipeline):
    depth = device_pipeline.create(node.Depth)
    out = depth.depth.createOutputQueue(4, False)
    confidence = depth.confidence.createOutputQueue(4, False)
    assert not depth.hasRectifiedOutputs() and depth.getResolvedAlgorithm() == node.Depth.Algorithm.TOF
    assert depth.getResolvedStereoPair() is None
    with pytest.raises(RuntimeError, match="no rectified outputs"):
        depth.rectifiedLeft  # noqa: B018 (the read itself is what the test checks)
    device_pipeline.start()
    frame = take(out)
    assert (frame.getWidth(), frame.getHeight(), frame.getInstanceNum()) == (640, 480, int(v.CameraBoardSocket.CAM_D))
    panel = frame.getFrame()[180:280, 230:410]
    assert float(np.median(panel[panel > 0])) == pytest.approx(1000, rel=0.01)
    assert take(confidence).getType() == v.ImgFrame.Type.RAW8


# The colour camera (CAM_A) at 640x360 sees the panel centred (f = 465.6 px): columns 204..436, rows 110..250.
# The ToF module sits 2 cm below it, so unaligned its panel lies lower (rows 162..299 of 480).
COLOUR_PANEL = (slice(125, 235), slice(220, 420))
COLOUR_WALLS = [(slice(125, 235), slice(30, 185)), (slice(125, 235), slice(455, 610))]


def test_depth_group_aligns_time_of_flight_to_the_colour_camera(device_pipeline):
    colour = device_pipeline.create(node.Camera).build(v.CameraBoardSocket.CAM_A).requestOutput((640, 360))
    depth = device_pipeline.create(node.Depth).build(node.Depth.Algorithm.TOF)
    assert depth.setAlignTo(colour) is depth
    out = depth.depth.createOutputQueue(4, False)
    confidence = depth.confidence.createOutputQueue(4, False)
    device_pipeline.start()
    frame = take(out)
    assert (frame.getWidth(), frame.getHeight(), frame.getInstanceNum()) == (640, 360, int(v.CameraBoardSocket.CAM_A))
    assert frame.getTransformation().getIntrinsicMatrix()[0][0] == pytest.approx(465.6, rel=0.01)
    image = frame.getFrame().astype(float)
    # Within the module's stated error of 1 %, at the panel's and the wall's places in the colour image.
    for region, truth in [(COLOUR_PANEL, 1000)] + [(wall, 2000) for wall in COLOUR_WALLS]:
        assert np.mean(np.abs(image[region] - truth) <= 0.01 * truth) > 0.99
    # The panel's edges where the colour camera sees them.
    rows = np.nonzero((image[:, 300:340] > 0) & (image[:, 300:340] < 1500))[0]
    cols = np.nonzero((image[160:200] > 0) & (image[160:200] < 1500))[1]
    assert (rows.min(), rows.max()) == (pytest.approx(110, abs=3), pytest.approx(250, abs=3))
    assert (cols.min(), cols.max()) == (pytest.approx(204, abs=3), pytest.approx(436, abs=3))
    # Only the depth is aligned: the confidence stays in the module's view.
    tof_confidence = take(confidence)
    assert (tof_confidence.getHeight(), tof_confidence.getInstanceNum()) == (480, int(v.CameraBoardSocket.CAM_D))


# ---- composite nodes the emulation cannot run --------------------------------------------------------------------


@pytest.mark.parametrize("cls", [node.NeuralDepth, node.GPUStereo, node.Vpp, node.NeuralAssistedStereo])
def test_composite_nodes_need_a_device(cls):
    with pytest.raises(RuntimeError, match="Pipeline is host only, cannot create device node"):
        v.Pipeline(False).create(cls)


def test_neural_depth_unit(device_pipeline, device):
    props = v.NeuralDepthProperties()
    assert (props.initialConfig.getConfidenceThreshold(), props.initialConfig.getEdgeThreshold()) == (125, 10)
    nd = device_pipeline.create(node.NeuralDepth)
    assert node.NeuralDepth.Properties is v.NeuralDepthProperties
    assert [c.getAlias() for c in (nd.sync, nd.messageDemux, nd.rectification, nd.neuralNetwork)] == [
        "sync",
        "messageDemux",
        "rectification",
        "neuralNetwork",
    ]
    assert nd.rectification.getDevice() is not None and nd.neuralNetwork.getDevice() is not None
    assert nd.inputConfig.getMaxSize() == 5 and nd.inputConfig.getBlocking()
    assert nd.left.getName() == nd.left.getName() == "left"
    assert node.NeuralDepth.getInputSize(v.DeviceModelZoo.NEURAL_DEPTH_480X300) == (480, 300)
    assert nd.setRectification(False) is nd


def test_gpu_stereo_and_vpp_units(device_pipeline):
    gpu = device_pipeline.create(node.GPUStereo)
    assert gpu.initialConfig.confidenceThreshold == 10
    assert gpu.setRectification(False) is gpu
    with pytest.raises(TypeError):
        v.GPUStereoProperties()
    vpp = device_pipeline.create(node.Vpp)
    first, second = vpp.initialConfig, vpp.initialConfig
    first.blending = 0.25
    assert second.blending == 0.25
    vpp.initialConfig = v.VppConfig()
    assert vpp.initialConfig.blending == 0.5
    with pytest.raises(TypeError):
        vpp.build(None, None, None, None)


def grey_frame(image, socket, seq=7, frame_type=v.ImgFrame.Type.RAW8):
    frame = v.ImgFrame()
    frame.setCvFrame(image, frame_type)
    frame.setInstanceNum(int(socket))
    frame.setSequenceNum(seq)
    return frame


@pytest.mark.parametrize("guidance", ["disparity", "depth"])
def test_vpp_paints_one_pattern_at_x_and_at_x_minus_d(device_pipeline, guidance):
    # A flat pair with a guidance of 12 px (as depth: f B / 12 px, f of the left frame and the 7.5 cm baseline).
    flat = np.full((80, 120), 100, np.uint8)
    vpp = device_pipeline.create(node.Vpp)
    config = vpp.initialConfig
    config.blending = 1.0
    config.distanceGamma = 0.0
    queues = {name: getattr(vpp, name).createInputQueue() for name in ("left", "right", guidance)}
    left_out, right_out = vpp.leftOut.createOutputQueue(), vpp.rightOut.createOutputQueue()
    device_pipeline.start()
    left = grey_frame(flat, v.CameraBoardSocket.CAM_B)
    left.setTransformation(v.ImgTransformation(120, 80, [[96.0, 0.0, 60.0], [0.0, 96.0, 40.0], [0.0, 0.0, 1.0]]))
    queues["left"].send(left)
    queues["right"].send(grey_frame(flat, v.CameraBoardSocket.CAM_C))
    if guidance == "disparity":
        queues[guidance].send(
            grey_frame(
                np.full((80, 120), 12 * 8, np.uint16), v.CameraBoardSocket.CAM_B, frame_type=v.ImgFrame.Type.RAW16
            )
        )
    else:
        queues[guidance].send(
            grey_frame(np.full((80, 120), 600, np.uint16), v.CameraBoardSocket.CAM_B, frame_type=v.ImgFrame.Type.RAW16)
        )
    painted_left, painted_right = take(left_out), take(right_out)
    assert painted_left.getSequenceNum() == 7 and painted_left.getInstanceNum() == int(v.CameraBoardSocket.CAM_B)
    a, b = painted_left.getFrame(), painted_right.getFrame()
    assert np.count_nonzero(a != flat) > 1000
    assert np.array_equal(a[:, 12:], b[:, :-12])


@pytest.mark.parametrize("cls", [node.NeuralDepth, node.NeuralAssistedStereo])
def test_composite_nodes_fail_at_start_naming_the_node(device_pipeline, cls):
    left = device_pipeline.create(node.Camera).build(v.CameraBoardSocket.CAM_B).requestOutput((640, 400))
    right = device_pipeline.create(node.Camera).build(v.CameraBoardSocket.CAM_C).requestOutput((640, 400))
    created = device_pipeline.create(cls)
    created.build(left, right)
    with pytest.raises(RuntimeError, match=r"Node '(NeuralDepth|NeuralAssistedStereo)' \(id \d+\) .*cannot run"):
        device_pipeline.start()


def test_neural_assisted_stereo_exposes_its_subnodes(device_pipeline):
    nas = device_pipeline.create(node.NeuralAssistedStereo)
    assert nas.left.getName() == nas.rectification.input1.getName() == "input1"
    assert nas.vppLeft.getName() == nas.vpp.leftOut.getName() == "leftOut"
    stereo = nas.stereoDepth
    ref = weakref.ref(nas)
    del nas
    gc.collect()
    assert ref() is not None and isinstance(stereo, node.StereoDepth)
