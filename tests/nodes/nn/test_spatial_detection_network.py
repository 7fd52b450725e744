"""SpatialDetectionNetwork and the DetectionParser unit: the units, the build
forms from a camera and a depth source, and an SSD head decoded on an emulated
device with the detections' depth from a depth frame or the emulated stereo scene."""

import time
from datetime import timedelta

import numpy as np
import pytest
import vantrel as vt
from support import take
from vantrel import node

pytestmark = pytest.mark.timeout(90)

WAIT = timedelta(seconds=10)
# Rows of an SSD head: image, label, confidence, xmin, ymin, xmax, ymax.
ROWS = [[0, 1, 0.9, 0.0, 0.0, 0.5, 0.5], [0, 0, 0.6, 0.5, 0.5, 1.0, 1.0], [-1, 0, 0, 0, 0, 0, 0], [0, 0, 0, 0, 0, 0, 0]]


def depth_frame():
    depth = np.full((8, 8), 3000, np.uint16)
    depth[:4, :4] = 1000  # under the first box
    frame = vt.ImgFrame()
    frame.setCvFrame(depth, vt.ImgFrame.Type.RAW16)
    frame.setTransformation(vt.ImgTransformation(8, 8, [[8.0, 0.0, 4.0], [0.0, 8.0, 4.0], [0.0, 0.0, 1.0]]))
    return frame


def test_unit_and_members(device):
    assert node.SpatialDetectionNetwork.Model is node.NeuralNetwork.Model
    assert node.SpatialDetectionNetwork.Properties is vt.SpatialDetectionNetworkProperties
    with pytest.raises(RuntimeError, match="^Pipeline is host only, cannot create device node$"):
        vt.Pipeline(False).create(node.SpatialDetectionNetwork)
    pipeline = vt.Pipeline(device)
    sdn = pipeline.create(node.SpatialDetectionNetwork)
    assert isinstance(sdn.neuralNetwork, node.NeuralNetwork) and isinstance(sdn.detectionParser, node.DetectionParser)
    calc = sdn.spatialLocationCalculator
    assert isinstance(calc, node.SpatialLocationCalculator)
    assert sdn.input.getName() == sdn.neuralNetwork.input.getName()
    assert sdn.out.getName() == calc.outputDetections.getName() == "outputDetections"
    assert sdn.inputDepth.getName() == "inputDepth" and sdn.passthroughDepth.getName() == "passthroughDepth"
    sdn.setDepthLowerThreshold(200)
    sdn.setDepthUpperThreshold(5000)
    sdn.setSpatialCalculationAlgorithm(vt.SpatialLocationCalculatorAlgorithm.MIN)
    sdn.setSpatialCalculationStepSize(1)
    sdn.setBoundingBoxScaleFactor(0.5)
    c = calc.initialConfig
    assert c.getDepthThresholds() == (200, 5000) and c.getStepSize() == 1 and c.getBoundingBoxScaleFactor() == 0.5
    assert c.getCalculationAlgorithm() == vt.SpatialLocationCalculatorAlgorithm.MIN
    with pytest.raises(ValueError):
        sdn.setDepthUpperThreshold(100)
    with pytest.raises(TypeError):
        sdn.setDepthLowerThreshold(-1)
    with pytest.raises(ValueError):
        sdn.setBoundingBoxScaleFactor(1.5)
    sdn.setBackend(setBackend="cpu")
    sdn.setBackendProperties(setBackendProperties={"a": "b"})
    assert sdn.getClasses() is None


def test_ssd_detections_get_their_depth(device, ssd_archive):
    pipeline = vt.Pipeline(device)
    sdn = pipeline.create(node.SpatialDetectionNetwork)
    sdn.setNNArchive(ssd_archive)
    sdn.setSpatialCalculationStepSize(1)
    assert sdn.getClasses() == ["cat", "dog"] and sdn.getConfidenceThreshold() == pytest.approx(0.4)
    data_in, depth_in = sdn.input.createInputQueue(), sdn.inputDepth.createInputQueue()
    out, passthrough = sdn.out.createOutputQueue(), sdn.passthroughDepth.createOutputQueue()
    pipeline.start()
    depth_in.send(depth_frame())
    assert isinstance(take(passthrough), vt.ImgFrame)
    data = vt.NNData()
    data.addTensor("input", np.array(ROWS, dtype=np.float32).reshape(1, 1, 4, 7), vt.TensorInfo.DataType.FP32)
    data_in.send(data)
    result = take(out)
    assert isinstance(result, vt.SpatialImgDetections)
    assert [d.labelName for d in result.detections] == ["dog", "cat"]
    first, second = result.detections
    # The first box covers the 1000 mm quarter: centre (2, 2), X = (2 - 4) * 1000 / 8.
    assert (first.spatialCoordinates.x, first.spatialCoordinates.z) == (-250, 1000)
    assert second.spatialCoordinates.z == 3000
    pipeline.stop()


def capability():
    cap = vt.ImgFrameCapability()
    cap.size.fixed((64, 48))
    cap.fps.fixed(5.0)
    return cap


# (arguments after the camera, keywords, what the camera is asked for as (width, height, fps)). The archive's
# input is 6x4, the model id's 8x5; the depth source is a StereoDepth, "stereo" in the arguments.
SPATIAL_BUILDS = [
    ("positional archive", lambda s, a, z: ((s, a), {}), (6, 4, 0)),
    ("positional model id with fps", lambda s, a, z: ((s, z, 12.0), {}), (8, 5, 12)),
    (
        "description and resize mode",
        lambda s, a, z: ((s, vt.NNModelDescription(z)), {"resizeMode": vt.ImgResizeMode.STRETCH}),
        (8, 5, 0),
    ),
    ("capability", lambda s, a, z: ((s, a, capability()), {}), (64, 48, 5)),
    ("depthSource keyword", lambda s, a, z: ((), {"depthSource": s, "model": a, "fps": 3.0}), (6, 4, 3)),
    ("stereo keyword and model id", lambda s, a, z: ((), {"stereo": s, "model": z}), (8, 5, 0)),
    ("stereo keyword and nnArchive", lambda s, a, z: ((), {"stereo": s, "nnArchive": a, "fps": 2.0}), (6, 4, 2)),
    (
        "stereo keyword and capability",
        lambda s, a, z: ((), {"stereo": s, "model": a, "capability": capability()}),
        (64, 48, 5),
    ),
    ("depthSource keyword with nnArchive", lambda s, a, z: ((), {"depthSource": s, "nnArchive": a}), TypeError),
    ("no depth source", lambda s, a, z: ((None, a), {}), TypeError),
    ("camera as depth source", lambda s, a, z: ((s.getParentPipeline().create(node.Camera), a), {}), TypeError),
    ("number as model", lambda s, a, z: ((s, 3), {}), TypeError),
]


@pytest.mark.parametrize("form,arguments,expected", SPATIAL_BUILDS, ids=[row[0] for row in SPATIAL_BUILDS])
def test_build_forms(device_pipeline, make_image_archive, archive_from_bytes, zoo_model, form, arguments, expected):
    camera = device_pipeline.create(node.Camera).build(vt.CameraBoardSocket.CAM_A)
    stereo = device_pipeline.create(node.StereoDepth)
    sdn = device_pipeline.create(node.SpatialDetectionNetwork)
    args, kwargs = arguments(stereo, archive_from_bytes(make_image_archive(6, 4)), zoo_model)

    def asked():
        return camera.getMaxRequestedWidth(), camera.getMaxRequestedHeight(), camera.getMaxRequestedFps()

    if expected is TypeError:
        with pytest.raises(TypeError):
            sdn.build(camera, *args, **kwargs)
        assert asked() == (0, 0, 0) and not sdn.inputDepth.isConnected()
        return
    assert sdn.build(camera, *args, **kwargs) is sdn
    assert asked()[:2] == expected[:2] and asked()[2] == pytest.approx(expected[2])
    assert sdn.input.isConnected() and sdn.inputDepth.isConnected()
    assert sdn.detectionParser.getNNArchiveVersionedConfig() is not None


@pytest.mark.parametrize("source", ["Depth", "NeuralDepth", "ToF"])
def test_build_takes_every_depth_source(device_pipeline, make_image_archive, archive_from_bytes, source):
    camera = device_pipeline.create(node.Camera).build(vt.CameraBoardSocket.CAM_A)
    sdn = device_pipeline.create(node.SpatialDetectionNetwork)
    assert (
        sdn.build(camera, device_pipeline.create(getattr(node, source)), archive_from_bytes(make_image_archive(6, 4)))
        is sdn
    )
    assert sdn.input.isConnected() and sdn.inputDepth.isConnected()


def test_build_refuses_a_depth_source_of_another_pipeline(device_pipeline, ssd_archive):
    camera = device_pipeline.create(node.Camera).build(vt.CameraBoardSocket.CAM_A)
    other = vt.Pipeline(device_pipeline.getDefaultDevice())
    sdn = device_pipeline.create(node.SpatialDetectionNetwork)
    with pytest.raises(ValueError, match="different pipelines"):
        sdn.build(camera, other.create(node.StereoDepth), ssd_archive)
    assert not sdn.input.isConnected() and camera.getMaxRequestedWidth() == 0


@pytest.mark.parametrize("source", ["StereoDepth", "Depth"])
def test_detections_get_depth_from_the_emulated_scene(device_pipeline, make_constant_ssd, source):
    # The emulated scene: a panel 1 m away in the middle of the view, a wall 2 m away around it.
    rows = [[0, 1, 0.9, 0.45, 0.4, 0.55, 0.6], [0, 0, 0.8, 0.0, 0.0, 0.08, 0.15], [-1, 0, 0, 0, 0, 0, 0], [0] * 7]
    camera = device_pipeline.create(node.Camera).build(vt.CameraBoardSocket.CAM_A)
    if source == "StereoDepth":
        depth = device_pipeline.create(node.StereoDepth).build(True)
    else:
        depth = device_pipeline.create(node.Depth).build(node.Depth.Algorithm.STEREO)
    sdn = device_pipeline.create(node.SpatialDetectionNetwork).build(camera, depth, make_constant_ssd(rows))
    out, depth_frames = sdn.out.createOutputQueue(4, False), sdn.passthroughDepth.createOutputQueue(4, False)
    device_pipeline.start()
    # Depth is aligned to the camera the detections come from.
    assert take(depth_frames).getInstanceNum() == int(vt.CameraBoardSocket.CAM_A)
    result = take(out)
    assert isinstance(result, vt.SpatialImgDetections)
    assert [d.labelName for d in result.detections] == ["dog", "cat"]
    panel, wall = (d.spatialCoordinates.z for d in result.detections)
    assert panel == pytest.approx(1000, rel=0.05) and wall == pytest.approx(2000, rel=0.05)


def test_spatial_detections_take_depth_from_tof(device_pipeline, make_constant_ssd):
    rows = [[0, 1, 0.9, 0.45, 0.4, 0.55, 0.6], [0, 0, 0.8, 0.0, 0.0, 0.08, 0.15], [-1, 0, 0, 0, 0, 0, 0], [0] * 7]
    camera = device_pipeline.create(node.Camera).build(vt.CameraBoardSocket.CAM_A)
    tof = device_pipeline.create(node.ToF).build(
        vt.CameraBoardSocket.CAM_D, vt.ImageFiltersPresetMode.TOF_MID_RANGE, 15
    )
    sdn = device_pipeline.create(node.SpatialDetectionNetwork).build(camera, tof, make_constant_ssd(rows))
    out, depth_frames = sdn.out.createOutputQueue(4, False), sdn.passthroughDepth.createOutputQueue(4, False)
    device_pipeline.start()
    # The module's depth is reprojected into the whole view of the camera the network sees (1920x1080 at 640 wide).
    seen = take(depth_frames)
    assert (seen.getWidth(), seen.getHeight(), seen.getInstanceNum()) == (640, 360, int(vt.CameraBoardSocket.CAM_A))
    result = take(out)
    panel, wall = (d.spatialCoordinates.z for d in result.detections)
    assert panel == pytest.approx(1000, rel=0.02) and wall == pytest.approx(2000, rel=0.02)


def test_detection_parser_unit():
    props = vt.DetectionParserProperties()
    assert (props.numFramesPool, props.networkInputs) == (8, {})
    assert props.parser.strides == [8, 16, 32] and props.parser.classNames is None
    assert props.parser.nnFamily == vt.DetectionNetworkType.YOLO and props.parser.confidenceThreshold == 0.0
    p = vt.Pipeline(False)
    parser = p.create(node.DetectionParser)
    assert (parser.initialConfig.confidenceThreshold, parser.initialConfig.iouThreshold) == (0.0, 0.0)
    assert (parser.input.getName(), parser.input.getBlocking(), parser.input.getMaxSize()) == ("in", True, 5)
    assert (parser.inputConfig.getBlocking(), parser.inputConfig.getMaxSize()) == (False, 4)
    with pytest.raises(RuntimeError):
        parser.getNNArchiveVersionedConfig()
    parser.setNumKeypoints(17)
    assert parser.getNkeypoints() == parser.getNKeypoints() == 17 and parser.getDecodeKeypoints()
    parser.setAnchors([1.0, 2.0])
    assert parser.getAnchors() == [1.0, 2.0]
    parser.setAnchors([])
    assert parser.getAnchors() == [1.0, 2.0]  # the layered form takes an empty list
    parser.setAnchors([[[1.0, 2.0]]])
    parser.setInputImageSize(640, 480)
    parser.setInputImageSize((640, 480))
    parser.setClasses(["a", "b"])
    assert (parser.getClasses(), parser.getNumClasses()) == (["a", "b"], 2)
    parser.setNumClasses(3)
    assert (parser.getClasses(), parser.getNumClasses()) == (None, 3)
    parser.setNNFamily(vt.DetectionNetworkType.MOBILENET)
    assert parser.getNNFamily() == vt.DetectionNetworkType.MOBILENET
    parser.setConfidenceThreshold(0.25)
    assert parser.initialConfig.confidenceThreshold == 0.25
    parser.setAnchorMasks({"side": [0, 1]})
    assert parser.getAnchorMasks() == {"side": [0, 1]}
    parser.setKeypointEdges([[0, 1], [1, 2]])
    with pytest.raises(TypeError):
        parser.setKeypointEdges([[0, 1, 2]])
    parser.setStrides([16])
    assert parser.getStrides() == [16]


def test_detection_parser_decodes_keypoints_and_masks_on_the_host():
    # One YOLO row for a 4x4 input: box (centre 1, 2, size 2x4), score, one keypoint (1, 1, 0.7), one mask coefficient.
    rows = np.array([[[1, 2, 2, 4, 0.9, 1, 1, 0.7, 1.0]]], np.float32)
    with vt.Pipeline(False) as pipeline:
        parser = pipeline.create(node.DetectionParser)
        parser.setClasses(["cup"])
        parser.setNumKeypoints(1)
        parser.setDecodeSegmentation(True)
        parser.setInputImageSize(4, 4)
        parser.setConfidenceThreshold(0.5)
        data_in, out = parser.input.createInputQueue(), parser.out.createOutputQueue()
        pipeline.start()
        data = vt.NNData()
        data.addTensor("output", rows, vt.TensorInfo.DataType.FP32)
        data.addTensor("protos", np.ones((1, 1, 4, 4), np.float32), vt.TensorInfo.DataType.FP32)
        data_in.send(data)
        result = take(out)
        pipeline.stop()
    (detection,) = result.detections
    assert detection.labelName == "cup"
    assert (detection.xmin, detection.ymin, detection.xmax, detection.ymax) == pytest.approx((0, 0, 0.5, 1))
    (keypoint,) = detection.getKeypoints()
    assert (keypoint.imageCoordinates.x, keypoint.imageCoordinates.y) == pytest.approx((0.25, 0.25))
    assert keypoint.confidence == pytest.approx(0.7)
    expected = np.full((4, 4), 255, np.uint8)
    expected[:, :2] = 0
    np.testing.assert_array_equal(result.getCvSegmentationMask(), expected)


def test_detection_parser_build_and_runtime_thresholds(device, ssd_archive):
    pipeline = vt.Pipeline(device)
    network = pipeline.create(node.NeuralNetwork)
    network.setNNArchive(ssd_archive)
    parser = pipeline.create(node.DetectionParser)
    assert parser.build(network.out, ssd_archive) is parser
    assert parser.getNNArchiveVersionedConfig() is not None
    assert parser.getNNFamily() == vt.DetectionNetworkType.MOBILENET and parser.getClasses() == ["cat", "dog"]
    inputs, configs, out = (
        network.input.createInputQueue(),
        parser.inputConfig.createInputQueue(),
        parser.out.createOutputQueue(),
    )
    pipeline.start()
    data = vt.NNData()
    data.addTensor("input", np.array(ROWS, dtype=np.float32).reshape(1, 1, 4, 7), vt.TensorInfo.DataType.FP32)
    inputs.send(data)
    assert [d.labelName for d in take(out).detections] == ["dog", "cat"]
    stricter = vt.DetectionParserConfig()
    stricter.confidenceThreshold = 0.7
    configs.send(stricter)
    names, deadline = [], time.monotonic() + WAIT.total_seconds()
    while time.monotonic() < deadline:
        inputs.send(data)
        names = [d.labelName for d in take(out).detections]
        if names == ["dog"]:
            break
        time.sleep(0.02)
    assert names == ["dog"]
    pipeline.stop()
