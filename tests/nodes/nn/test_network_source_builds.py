"""NeuralNetwork and DetectionNetwork built from an emulated Camera or a
ReplayVideo: which build form a call reaches, what the source is asked for, and
tiny ONNX models run on the source's frames with known results. Every wait has
a timeout."""

import re

import numpy as np
import pytest
import vantrel as vt
from support import take
from vantrel import node

pytestmark = pytest.mark.timeout(90)


# SSD rows (image, label, confidence, xmin, ymin, xmax, ymax); the last one ends the list.
SSD_ROWS = [
    [0, 1, 0.9, 0.1, 0.2, 0.3, 0.4],
    [0, 0, 0.3, 0.5, 0.5, 0.9, 0.9],  # below the archive's threshold 0.4
    [0, 0, 0.7, 0.6, 0.1, 0.8, 0.3],
    [-1, 0, 0, 0, 0, 0, 0],
]


@pytest.fixture
def camera(device_pipeline):
    return device_pipeline.create(node.Camera).build(vt.CameraBoardSocket.CAM_A)


@pytest.fixture
def replay(device_pipeline):
    return device_pipeline.create(node.ReplayVideo)


@pytest.fixture
def clip(tmp_path, record_clip):
    """Four frames of one colour each, written by a recorder on the host."""
    frames = [np.full((48, 64, 3), (30 * i, 90, 200), np.uint8) for i in range(4)]
    return record_clip(tmp_path / "colours.mkv", frames, interval_ms=40)


@pytest.fixture
def archive(make_image_archive, archive_from_bytes):
    return archive_from_bytes(make_image_archive(6, 4))


def capability():
    cap = vt.ImgFrameCapability()
    cap.size.fixed((64, 48))
    cap.fps.fixed(5.0)
    return cap


def asked_for(source):
    """What a build asked of its source: (width, height, fps), 0 where nothing was set."""
    if isinstance(source, node.Camera):
        return source.getMaxRequestedWidth(), source.getMaxRequestedHeight(), source.getMaxRequestedFps()
    width, height = source.getSize() or (0, 0)
    return width, height, source.getFps() or 0


# (node, source, what is called, arguments after the source, what the source is asked for as (width, height, fps)).
# The model id resolves to an 8x5 input, the archive to 6x4, a capability asks 64x48 at 5 fps.
BUILD_FORMS = [
    ("NeuralNetwork", "camera", "archive positional", lambda a, z: ((a,), {}), (6, 4, 0)),
    ("NeuralNetwork", "camera", "archive with fps", lambda a, z: ((a, 12.0), {}), (6, 4, 12)),
    (
        "NeuralNetwork",
        "camera",
        "keywords",
        lambda a, z: ((), {"model": a, "fps": None, "resizeMode": vt.ImgResizeMode.STRETCH}),
        (6, 4, 0),
    ),
    ("NeuralNetwork", "camera", "capability", lambda a, z: ((a, capability()), {}), (64, 48, 5)),
    (
        "NeuralNetwork",
        "camera",
        "capability keyword",
        lambda a, z: ((), {"model": a, "capability": capability()}),
        (64, 48, 5),
    ),
    ("NeuralNetwork", "camera", "model id", lambda a, z: ((z,), {}), (8, 5, 0)),
    (
        "NeuralNetwork",
        "camera",
        "description keyword from str",
        lambda a, z: ((), {"modelDesc": z, "fps": 7.0}),
        (8, 5, 7),
    ),
    ("NeuralNetwork", "camera", "description", lambda a, z: ((vt.NNModelDescription(z),), {}), (8, 5, 0)),
    ("NeuralNetwork", "camera", "nnArchive keyword", lambda a, z: ((), {"nnArchive": a}), TypeError),
    ("NeuralNetwork", "camera", "text as fps", lambda a, z: ((a, "fast"), {}), TypeError),
    ("NeuralNetwork", "replay", "archive positional", lambda a, z: ((a,), {}), (6, 4, 0)),
    ("NeuralNetwork", "replay", "model id with fps", lambda a, z: ((z, 12.0), {}), (8, 5, 12)),
    ("NeuralNetwork", "replay", "description keyword from str", lambda a, z: ((), {"modelDesc": z}), (8, 5, 0)),
    ("NeuralNetwork", "replay", "nnArchive keyword", lambda a, z: ((), {"nnArchive": a, "fps": 3.0}), (6, 4, 3)),
    ("NeuralNetwork", "replay", "capability", lambda a, z: ((a, capability()), {}), TypeError),
    ("DetectionNetwork", "camera", "archive positional", lambda a, z: ((a, 12.0), {}), (6, 4, 12)),
    (
        "DetectionNetwork",
        "camera",
        "nnArchive keyword",
        lambda a, z: ((), {"nnArchive": a, "resizeMode": vt.ImgResizeMode.CROP}),
        (6, 4, 0),
    ),
    ("DetectionNetwork", "camera", "capability", lambda a, z: ((a, capability()), {}), (64, 48, 5)),
    ("DetectionNetwork", "camera", "model id", lambda a, z: ((), {"model": z}), (8, 5, 0)),
    ("DetectionNetwork", "camera", "modelDesc keyword", lambda a, z: ((), {"modelDesc": z}), TypeError),
    ("DetectionNetwork", "replay", "description", lambda a, z: ((vt.NNModelDescription(z), 2.0), {}), (8, 5, 2)),
    ("DetectionNetwork", "replay", "nnArchive keyword", lambda a, z: ((), {"nnArchive": a}), (6, 4, 0)),
    ("DetectionNetwork", "replay", "resizeMode", lambda a, z: ((a,), {"resizeMode": vt.ImgResizeMode.CROP}), TypeError),
]


@pytest.mark.parametrize(
    "cls,source,form,arguments,expected", BUILD_FORMS, ids=[f"{c}-{s}-{f}" for c, s, f, _, _ in BUILD_FORMS]
)
def test_source_build_forms(request, device_pipeline, archive, zoo_model, cls, source, form, arguments, expected):
    source = request.getfixturevalue(source)
    network = device_pipeline.create(getattr(node, cls))
    args, kwargs = arguments(archive, zoo_model)
    if expected is TypeError:
        with pytest.raises(TypeError):
            network.build(source, *args, **kwargs)
        assert asked_for(source) == (0, 0, 0)
        return
    assert network.build(source, *args, **kwargs) is network
    width, height, fps = expected
    assert asked_for(source)[:2] == (width, height)
    assert asked_for(source)[2] == pytest.approx(fps)
    assert network.input.isConnected()


@pytest.mark.parametrize("source", ["camera", "replay"])
def test_build_refuses_a_model_input_larger_than_any_frame(
    request, device_pipeline, make_image_archive, archive_from_bytes, source
):
    source = request.getfixturevalue(source)
    network = device_pipeline.create(node.NeuralNetwork)
    with pytest.raises(RuntimeError, match=r"asks for 20000x4 images; neither side may exceed 16384"):
        network.build(source, archive_from_bytes(make_image_archive(20000, 4)))
    assert asked_for(source) == (0, 0, 0) and not network.input.isConnected()


# A colour input at the side bound takes a 3 GiB float blob: refused before the node changes, and before a camera or
# replay source is asked for frames of it.
@pytest.mark.parametrize("source", ["camera", "replay", None])
def test_a_model_input_needing_more_than_the_bound_frame_is_refused_up_front(
    request, device_pipeline, make_image_archive, archive_from_bytes, source
):
    archive = archive_from_bytes(make_image_archive(16384, 16384))
    network = device_pipeline.create(node.NeuralNetwork)
    message = (
        r"^NeuralNetwork: the model input 'input' of 16384x16384 with 3 channels needs 3221225472 bytes, "
        r"more than a 16384x16384 frame of 4 bytes a pixel \(1073741824\)$"
    )
    with pytest.raises(ValueError, match=message):
        if source is None:
            network.setNNArchive(archive)
        else:
            network.build(request.getfixturevalue(source), archive)
    if source is not None:
        assert asked_for(request.getfixturevalue(source)) == (0, 0, 0)
    assert network.getNNArchive() is None and not network.input.isConnected()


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


def test_detection_network_runs_on_camera_frames(device_pipeline, camera, make_constant_ssd):
    archive = make_constant_ssd(SSD_ROWS)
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


def test_neural_network_runs_on_replayed_frames(device_pipeline, replay, clip, archive):
    replay.setReplayVideoFile(clip)
    network = device_pipeline.create(node.NeuralNetwork).build(replay, archive)
    assert replay.getOutFrameType() == vt.ImgFrame.Type.BGR888p
    out = network.out.createOutputQueue()
    passthrough = network.passthrough.createOutputQueue()
    device_pipeline.start()
    result, frame = take(out), take(passthrough)
    assert (frame.getWidth(), frame.getHeight()) == (6, 4)
    expected = frame.getCvFrame().transpose(2, 0, 1)[None].astype(np.float32) * 2 + 1
    np.testing.assert_allclose(result.getTensor("output"), expected)


@pytest.fixture
def zoo_endpoint(tmp_path, monkeypatch):
    """Sets the zoo's download endpoint for the test (an empty cache of its own), and restores it."""
    previous = vt.modelzoo.getDownloadEndpoint()
    monkeypatch.setenv("VANTREL_ZOO_CACHE_PATH", str(tmp_path / "cache"))
    yield vt.modelzoo.setDownloadEndpoint
    vt.modelzoo.setDownloadEndpoint(previous)


NO_ZOO = "https://zoo.vantrel.invalid/models/download"
CLOSED_ZOO = "http://127.0.0.1:9/models"


# A string model is a zoo name; a user who gives a file's path, or has no zoo, is told how a file is given.
@pytest.mark.parametrize(
    "endpoint, names_a_file, note",
    [
        (
            CLOSED_ZOO,
            True,
            "'{path}' names a file, but a string model is a model-zoo name: open the file with "
            "vantrel.NNArchive(path) and pass that archive",
        ),
        (
            NO_ZOO,
            False,
            "No model zoo is configured (vantrel.modelzoo.setDownloadEndpoint sets one): a string model is a "
            "model-zoo name; a model file goes through vantrel.NNArchive(path)",
        ),
        (CLOSED_ZOO, False, None),
    ],
    ids=["a file", "no zoo", "a zoo name"],
)
def test_a_string_model_that_reaches_no_zoo_says_how_a_file_is_given(
    device_pipeline, camera, tmp_path, zoo_endpoint, endpoint, names_a_file, note
):
    zoo_endpoint(endpoint)
    path = tmp_path / "net.tar.xz"
    if names_a_file:
        path.write_bytes(b"an archive")
    detection = device_pipeline.create(node.DetectionNetwork)
    with pytest.raises(RuntimeError, match=f"^Cannot query the model zoo at '{re.escape(endpoint)}': ") as raised:
        detection.build(camera, str(path))
    assert getattr(raised.value, "__notes__", []) == ([note.format(path=path)] if note else [])
