"""NeuralNetwork and DetectionNetwork built from an emulated Camera: which build
form a call reaches, what the camera is asked for, and tiny ONNX models run on
the camera's frames with known results. Every wait has a timeout."""
from datetime import timedelta

import numpy as np
import pytest

import vantrel as vt
from vantrel import node

pytestmark = pytest.mark.timeout(90)

WAIT = timedelta(seconds=10)

# SSD rows (image, label, confidence, xmin, ymin, xmax, ymax); the last one ends the list.
SSD_ROWS = [
    [0, 1, 0.9, 0.1, 0.2, 0.3, 0.4],
    [0, 0, 0.3, 0.5, 0.5, 0.9, 0.9],  # below the archive's threshold 0.4
    [0, 0, 0.7, 0.6, 0.1, 0.8, 0.3],
    [-1, 0, 0, 0, 0, 0, 0],
]


def take(queue):
    message = queue.get(WAIT)
    assert message is not None, "no message within the timeout"
    return message


@pytest.fixture
def device_pipeline(emulated_devices):
    with vt.Device() as device:
        pipeline = vt.Pipeline(device)
        yield pipeline
        pipeline.stop()


@pytest.fixture
def camera(device_pipeline):
    return device_pipeline.create(node.Camera).build(vt.CameraBoardSocket.CAM_A)


def image_archive(make_archive, make_onnx, archive_config, width, height):
    config = archive_config("affine.onnx")
    config["model"]["inputs"][0]["shape"] = [1, 3, height, width]
    model = make_onnx(shape=(1, 3, height, width))
    return make_archive(model=model, model_path="affine.onnx", config=config)


@pytest.fixture
def archive(make_archive, make_onnx, archive_config):
    return vt.NNArchive(image_archive(make_archive, make_onnx, archive_config, 6, 4))


@pytest.fixture
def zoo_model(device_pipeline, make_archive, make_onnx, archive_config, tmp_path, monkeypatch):
    """A model id "tiny" whose archive (input 8x5) waits in the zoo's cache for the device's platform."""
    platform = device_pipeline.getDefaultDevice().getPlatformAsString()
    folder = tmp_path / "zoo" / f"tiny_{platform}____"
    folder.mkdir(parents=True)
    (folder / "tiny.tar").write_bytes(image_archive(make_archive, make_onnx, archive_config, 8, 5))
    (folder / ".complete").write_text("tiny.tar\n")
    monkeypatch.setenv("VANTREL_ZOO_CACHE_PATH", str(tmp_path / "zoo"))
    return "tiny"


def capability():
    cap = vt.ImgFrameCapability()
    cap.size.fixed((64, 48))
    cap.fps.fixed(5.0)
    return cap


# (what is called, arguments after the camera, the camera output asked for as (width, height, fps)).
# The model id resolves to an 8x5 input, the archive to 6x4, a capability asks 64x48 at 5 fps.
BUILD_FORMS = [
    ("NeuralNetwork", "archive positional", lambda a, z: ((a,), {}), (6, 4, 0)),
    ("NeuralNetwork", "archive with fps", lambda a, z: ((a, 12.0), {}), (6, 4, 12)),
    ("NeuralNetwork", "keywords", lambda a, z: ((), {"model": a, "fps": None, "resizeMode": vt.ImgResizeMode.STRETCH}), (6, 4, 0)),
    ("NeuralNetwork", "capability", lambda a, z: ((a, capability()), {}), (64, 48, 5)),
    ("NeuralNetwork", "capability keyword", lambda a, z: ((), {"model": a, "capability": capability()}), (64, 48, 5)),
    ("NeuralNetwork", "model id", lambda a, z: ((z,), {}), (8, 5, 0)),
    ("NeuralNetwork", "description keyword from str", lambda a, z: ((), {"modelDesc": z, "fps": 7.0}), (8, 5, 7)),
    ("NeuralNetwork", "description", lambda a, z: ((vt.NNModelDescription(z),), {}), (8, 5, 0)),
    ("NeuralNetwork", "nnArchive keyword", lambda a, z: ((), {"nnArchive": a}), TypeError),
    ("NeuralNetwork", "text as fps", lambda a, z: ((a, "fast"), {}), TypeError),
    ("DetectionNetwork", "archive positional", lambda a, z: ((a, 12.0), {}), (6, 4, 12)),
    ("DetectionNetwork", "nnArchive keyword", lambda a, z: ((), {"nnArchive": a, "resizeMode": vt.ImgResizeMode.CROP}), (6, 4, 0)),
    ("DetectionNetwork", "capability", lambda a, z: ((a, capability()), {}), (64, 48, 5)),
    ("DetectionNetwork", "model id", lambda a, z: ((), {"model": z}), (8, 5, 0)),
    ("DetectionNetwork", "modelDesc keyword", lambda a, z: ((), {"modelDesc": z}), TypeError),
]


@pytest.mark.parametrize("cls,form,arguments,expected", BUILD_FORMS, ids=[f"{c}-{f}" for c, f, _, _ in BUILD_FORMS])
def test_camera_build_forms(device_pipeline, camera, archive, zoo_model, cls, form, arguments, expected):
    network = device_pipeline.create(getattr(node, cls))
    args, kwargs = arguments(archive, zoo_model)
    if expected is TypeError:
        with pytest.raises(TypeError):
            network.build(camera, *args, **kwargs)
        assert camera.getMaxRequestedWidth() == 0
        return
    assert network.build(camera, *args, **kwargs) is network
    width, height, fps = expected
    assert (camera.getMaxRequestedWidth(), camera.getMaxRequestedHeight()) == (width, height)
    assert camera.getMaxRequestedFps() == pytest.approx(fps)
    assert network.input.isConnected()


def test_camera_build_refuses_an_unbuilt_camera(device_pipeline, archive):
    network = device_pipeline.create(node.NeuralNetwork)
    camera = device_pipeline.create(node.Camera)
    with pytest.raises(RuntimeError, match="build"):
        network.build(camera, archive)
    assert network.getNNArchive() is None and not network.input.isConnected()


def test_neural_network_runs_on_camera_frames(device_pipeline, camera, archive):
    network = device_pipeline.create(node.NeuralNetwork).build(camera, archive, 15.0, vt.ImgResizeMode.LETTERBOX)
    out = network.out.createOutputQueue()
    passthrough = network.passthrough.createOutputQueue()
    device_pipeline.start()
    result, frame = take(out), take(passthrough)
    assert result.getSequenceNum() == frame.getSequenceNum()
    assert (frame.getWidth(), frame.getHeight(), frame.getType()) == (6, 4, vt.ImgFrame.Type.BGR888p)
    expected = frame.getCvFrame().transpose(2, 0, 1)[None].astype(np.float32) * 2 + 1
    np.testing.assert_allclose(result.getTensor("output"), expected)


def test_detection_network_runs_on_camera_frames(device_pipeline, camera, make_archive, make_onnx_graph, archive_config):
    config = archive_config("ssd.onnx")
    config["model"]["inputs"][0].update(shape=[1, 1, 4, 7], layout="NCHW")
    config["model"]["heads"] = [{"parser": "SSD", "metadata": {"conf_threshold": 0.4, "classes": ["cat", "dog"]}}]
    # Whatever the camera shows, the model answers with the rows above.
    model = make_onnx_graph(
        [("Mul", ["input", "zero"], ["zeros"]), ("Add", ["zeros", "rows"], ["output"])],
        [("input", (1, 1, 4, 7))],
        [("output", (1, 1, 4, 7))],
        [("zero", [0.0], [1]), ("rows", [v for row in SSD_ROWS for v in row], [1, 1, 4, 7])],
    )
    archive = vt.NNArchive(make_archive(model=model, model_path="ssd.onnx", config=config))
    detection = device_pipeline.create(node.DetectionNetwork)
    assert detection.build(camera, nnArchive=archive) is detection
    assert detection.getConfidenceThreshold() == pytest.approx(0.4)
    out = detection.out.createOutputQueue()
    passthrough = detection.passthrough.createOutputQueue()
    device_pipeline.start()
    result = take(out)
    assert take(passthrough).getType() == vt.ImgFrame.Type.GRAY8
    assert [(d.labelName, round(d.confidence, 3)) for d in result.detections] == [("dog", 0.9), ("cat", 0.7)]
    first = result.detections[0]
    assert (first.xmin, first.ymin, first.xmax, first.ymax) == pytest.approx((0.1, 0.2, 0.3, 0.4))
