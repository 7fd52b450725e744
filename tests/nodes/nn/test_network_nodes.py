"""NeuralNetwork and DetectionNetwork: the units, and tiny ONNX models run for
real on an emulated device (host inference on OpenVINO's runtime), every wait with a timeout."""

import numpy as np
import pytest
import vantrel as vt
from support import take
from vantrel import node

pytestmark = pytest.mark.timeout(90)


@pytest.fixture
def affine_archive(make_archive, make_onnx, archive_from_bytes):
    return archive_from_bytes(make_archive(model=make_onnx(), model_path="affine.onnx"))


def test_written_models_are_valid_onnx(make_onnx):
    onnx = pytest.importorskip("onnx")
    onnx.checker.check_model(onnx.load_from_string(make_onnx()))


def test_properties_defaults_and_ranges():
    props = vt.NeuralNetworkProperties()
    assert props.modelSource == vt.NeuralNetworkProperties.ModelSource.BLOB
    assert (props.numFrames, props.numThreads, props.numNCEPerThread, props.numShavesPerThread) == (8, 0, 0, 0)
    assert (props.blobSize, props.deviceModel, props.blobUri, props.modelUri, props.backend) == (None, None, "", "", "")
    assert props.backendProperties == {}
    props.numFrames = 4294967295
    for bad in (-1, 4294967296):
        with pytest.raises(TypeError):
            props.numFrames = bad
    assert props.numFrames == 4294967295
    mapping = props.backendProperties
    mapping["a"] = "b"
    assert props.backendProperties == {}
    assert int(vt.NeuralNetworkProperties.ModelSource.CUSTOM_MODEL) == 1
    assert node.NeuralNetwork.Properties is vt.NeuralNetworkProperties
    assert node.DetectionNetwork.Model is node.NeuralNetwork.Model
    with pytest.raises(TypeError):
        node.NeuralNetwork()


def test_host_only_pipeline_refuses_network_nodes():
    pipeline = vt.Pipeline(False)
    for cls in (node.NeuralNetwork, node.DetectionNetwork):
        with pytest.raises(RuntimeError, match="Pipeline is host only, cannot create device node"):
            pipeline.create(cls)
    assert pipeline.getAllNodes() == []


def test_fresh_node_and_setters(device_pipeline, affine_archive, tmp_path):
    nn = device_pipeline.create(node.NeuralNetwork)
    assert nn.getNNArchive() is None
    assert (nn.input.getName(), nn.input.getMaxSize(), nn.input.getBlocking()) == ("in", 3, True)
    nn.setBackend("cpu")
    nn.setBackend(setBackend="cpu")
    with pytest.raises(TypeError):
        nn.setBackend(backend="cpu")
    nn.setBackendProperties({"a": "b"})
    nn.setNumInferenceThreads(2)
    assert nn.getNumInferenceThreads() == 2
    with pytest.raises(TypeError):
        nn.setNumPoolFrames(2**31)
    for model in (b"\x01\x02\x03", bytearray(b"abc"), [1, 2, 3], np.arange(6, dtype=np.uint8).reshape(2, 3).T):
        nn.setOtherModelFormat(model)
    with pytest.raises(RuntimeError, match="does not exist"):
        nn.setOtherModelFormat(tmp_path / "missing.onnx")
    nn.setNNArchive(affine_archive)
    kept = nn.getNNArchive()
    assert kept.getConfig().model.metadata.path == "affine.onnx"
    nn.setOtherModelFormat(b"other")
    assert nn.getNNArchive() is None and kept.getModelType() == vt.ModelType.OTHER
    with pytest.raises(ValueError, match="SUPERBLOB"):
        nn.setNNArchive(affine_archive, 4)
    for value in ("yolo", vt.NNModelDescription("yolo"), affine_archive):
        assert isinstance(node.NeuralNetwork.Model(value), node.NeuralNetwork.Model)
    assert isinstance(node.NeuralNetwork.Model(modelDesc="yolo"), node.NeuralNetwork.Model)


def frame_of(pixels):
    frame = vt.ImgFrame()
    frame.setCvFrame(pixels, vt.ImgFrame.Type.BGR888i)
    frame.setSequenceNum(7)
    return frame


def test_build_links_an_output_and_sets_the_archive(device_pipeline, affine_archive):
    source = device_pipeline.create(node.Gate)
    nn = device_pipeline.create(node.NeuralNetwork)
    assert nn.build(source.output, affine_archive) is nn
    assert nn.input.isConnected() and nn.getNNArchive().getModelType() == vt.ModelType.OTHER


@pytest.mark.parametrize("resize", ["STRETCH", "CROP", "LETTERBOX"])
def test_onnx_model_runs_on_an_emulated_device(
    device_pipeline, make_archive, make_onnx, archive_config, archive_from_bytes, resize
):
    config = archive_config("affine.onnx")
    config["model"]["inputs"][0]["preprocessing"]["resize_mode"] = resize
    archive = archive_from_bytes(make_archive(model=make_onnx(), model_path="affine.onnx", config=config))
    nn = device_pipeline.create(node.NeuralNetwork)
    nn.setNNArchive(archive)
    queue = nn.input.createInputQueue()
    out = nn.out.createOutputQueue()
    passthrough = nn.passthrough.createOutputQueue()
    device_pipeline.start()
    pixels = (np.arange(4 * 6 * 3, dtype=np.uint8).reshape(4, 6, 3) % 50).astype(np.uint8)
    queue.send(frame_of(pixels))
    result = take(out)
    assert isinstance(result, vt.NNData) and result.getAllLayerNames() == ["output"]
    info = result.getTensorInfo("output")
    assert info.dims == [1, 3, 4, 6] and info.order == vt.TensorInfo.StorageOrder.NCHW
    expected = pixels.transpose(2, 0, 1)[None].astype(np.float32) * 2 + 1  # same size: every policy is the identity
    np.testing.assert_allclose(result.getTensor("output"), expected)
    assert result.getSequenceNum() == 7
    assert take(passthrough).getSequenceNum() == 7


def nhwc_archive(make_archive, make_onnx, archive_config, archive_from_bytes, channels):
    config = archive_config("affine.onnx")
    config["model"]["inputs"][0].update(shape=[1, 4, 6, channels], layout="NHWC")
    config["model"]["inputs"][0]["preprocessing"].update(mean=[0] * channels, scale=[1] * channels)
    config["model"]["outputs"][0]["shape"] = [1, 4, 6, channels]
    model = make_onnx(shape=(1, 4, 6, channels))
    return archive_from_bytes(make_archive(model=model, model_path="affine.onnx", config=config))


PIXELS = (np.arange(4 * 6 * 3, dtype=np.uint8).reshape(4, 6, 3) % 50).astype(np.uint8)
GREY = PIXELS[:, :, 0].copy()
OPAQUE = np.full((4, 6, 1), 255, np.uint8)


@pytest.mark.parametrize(
    "channels,pixels,frame_type,expected",
    [
        (4, PIXELS, "BGR888i", np.concatenate([PIXELS, OPAQUE], axis=2)),
        (4, GREY, "GRAY8", np.concatenate([np.stack([GREY] * 3, axis=2), OPAQUE], axis=2)),
        (3, GREY, "GRAY8", np.stack([GREY] * 3, axis=2)),
    ],
    ids=["colour-gains-alpha", "grey-gains-colour-and-alpha", "grey-to-colour"],
)
def test_image_input_is_converted_to_the_model_channels(
    device_pipeline, make_archive, make_onnx, archive_config, archive_from_bytes, channels, pixels, frame_type, expected
):
    nn = device_pipeline.create(node.NeuralNetwork)
    nn.setNNArchive(nhwc_archive(make_archive, make_onnx, archive_config, archive_from_bytes, channels))
    queue = nn.input.createInputQueue()
    out = nn.out.createOutputQueue()
    device_pipeline.start()
    frame = vt.ImgFrame()
    frame.setCvFrame(pixels, getattr(vt.ImgFrame.Type, frame_type))
    queue.send(frame)
    result = take(out).getTensor("output")
    np.testing.assert_allclose(result, expected[None].astype(np.float32) * 2 + 1)


@pytest.mark.parametrize("channels", [2, 64])
def test_image_input_of_a_depth_no_frame_has_stops_the_pipeline(
    device_pipeline, make_archive, make_onnx, archive_config, archive_from_bytes, channels
):
    nn = device_pipeline.create(node.NeuralNetwork)
    nn.setNNArchive(nhwc_archive(make_archive, make_onnx, archive_config, archive_from_bytes, channels))
    queue = nn.input.createInputQueue()
    device_pipeline.start()
    queue.send(frame_of(PIXELS))
    expected = (
        rf"^Node 'NeuralNetwork' \(id {nn.id}\) failed: .*the model input 'input' of shape \[1, 4, 6, {channels}\] takes {channels} channels, "
        r"but the frame of shape \[4, 6, 3\] \(BGR888i\) has 3"
    )
    with pytest.raises(RuntimeError, match=expected):
        device_pipeline.wait()


def test_nndata_input_is_taken_as_it_is(device_pipeline, make_archive, make_onnx, archive_config, archive_from_bytes):
    nn = device_pipeline.create(node.NeuralNetwork)
    nn.setNNArchive(archive_from_bytes(make_archive(model=make_onnx(shape=(1, 2, 3)), model_path="t.onnx")))
    queue = nn.input.createInputQueue()
    out = nn.out.createOutputQueue()
    device_pipeline.start()
    data = vt.NNData()
    data.addTensor("input", np.arange(6, dtype=np.float32).reshape(1, 2, 3))
    queue.send(data)
    result = take(out)
    np.testing.assert_allclose(result.getTensor("output"), np.arange(6, dtype=np.float32).reshape(1, 2, 3) * 2 + 1)


@pytest.mark.parametrize("cls", ["NeuralNetwork", "DetectionNetwork"])
def test_network_without_a_model_says_how_to_set_one(device_pipeline, cls):
    network = device_pipeline.create(getattr(node, cls))
    network.input.createInputQueue()
    with pytest.raises(
        RuntimeError, match=r"Node 'NeuralNetwork' \(id \d+\) cannot start: no model is set; set one with build\(\)"
    ):
        device_pipeline.start()
    assert not device_pipeline.isRunning()


def test_blob_models_cannot_start_on_an_emulated_device(device_pipeline, make_blob):
    nn = device_pipeline.create(node.NeuralNetwork)
    nn.setBlob(vt.OpenVINO.Blob(make_blob()))
    with pytest.raises(RuntimeError, match="NeuralNetwork.*cannot run on device"):
        device_pipeline.start()


SSD_ROWS = [
    [0, 1, 0.9, 0.1, 0.1, 0.4, 0.5],
    [0, 1, 0.8, 0.12, 0.1, 0.42, 0.5],  # overlaps the first: suppressed
    [0, 0, 0.3, 0.5, 0.5, 0.9, 0.9],  # below the archive's threshold 0.4
    [0, 0, 0.6, 0.6, 0.6, 0.8, 0.9],
]


def ssd_input():
    data = vt.NNData()
    data.addTensor("input", np.array(SSD_ROWS, dtype=np.float32).reshape(1, 1, 4, 7), vt.TensorInfo.DataType.FP32)
    return data


@pytest.mark.parametrize("threshold,expected", [(None, 0.4), (0.7, 0.7)])
def test_detection_build_keeps_the_archive_threshold_unless_given(device_pipeline, ssd_archive, threshold, expected):
    source = device_pipeline.create(node.Gate)
    detection = device_pipeline.create(node.DetectionNetwork)
    args = (source.output, ssd_archive) if threshold is None else (source.output, ssd_archive, threshold)
    assert detection.build(*args) is detection
    assert detection.getConfidenceThreshold() == pytest.approx(expected)
    assert detection.getClasses() == ["cat", "dog"]


@pytest.mark.parametrize("threshold,labels", [(None, ["dog", "cat"]), (0.7, ["dog"])])
def test_detection_network_decodes_ssd_heads(device_pipeline, ssd_archive, threshold, labels):
    detection = device_pipeline.create(node.DetectionNetwork)
    detection.setNNArchive(ssd_archive)
    if threshold is not None:
        detection.setConfidenceThreshold(threshold)
    queue = detection.input.createInputQueue()
    out = detection.out.createOutputQueue()
    raw = detection.outNetwork.createOutputQueue()
    device_pipeline.start()
    queue.send(ssd_input())
    result = take(out)
    assert isinstance(result, vt.ImgDetections)
    assert [d.labelName for d in result.detections] == labels
    first = result.detections[0]
    assert (first.xmin, first.ymin, first.xmax, first.ymax) == pytest.approx((0.1, 0.1, 0.4, 0.5))
    assert first.confidence == pytest.approx(0.9)
    assert isinstance(take(raw), vt.NNData)


def test_detection_network_subnodes_and_legacy_constructor(emulated_devices, ssd_archive):
    with vt.Device() as device:
        with vt.Pipeline(device) as pipeline:
            source = pipeline.create(node.Gate)
            legacy = node.DetectionNetwork(source.output, ssd_archive)
            assert legacy.getConfidenceThreshold() == pytest.approx(0.4)
            assert isinstance(legacy.neuralNetwork, node.NeuralNetwork)
            assert isinstance(legacy.detectionParser, node.DetectionParser)
            assert legacy.input.getName() == legacy.neuralNetwork.input.getName() == "in"
            count = len(pipeline.getAllNodes())
            other = vt.Pipeline(device)
            stranger = other.create(node.Gate)
            with pytest.raises(ValueError, match="different pipelines"):
                node.DetectionNetwork(stranger.output, ssd_archive, 0.5)
            assert len(pipeline.getAllNodes()) == count
    with pytest.raises(RuntimeError, match="No implicit pipeline"):
        node.DetectionNetwork(source.output, ssd_archive)
