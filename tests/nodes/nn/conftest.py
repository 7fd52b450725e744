"""Model archives and blobs made in the tests themselves."""

import io
import json
import struct
import tarfile

import pytest
from support import plant_zoo_model


def default_config(model_path="model.onnx", **overrides):
    config = {
        "config_version": "1.0",
        "model": {
            "metadata": {"name": "tiny", "path": model_path, "precision": "float32"},
            "inputs": [
                {
                    "name": "input",
                    "dtype": "float32",
                    "input_type": "image",
                    "shape": [1, 3, 4, 6],
                    "layout": "NCHW",
                    "preprocessing": {"mean": [0, 0, 0], "scale": [1, 1, 1], "reverse_channels": False},
                }
            ],
            "outputs": [{"name": "output", "dtype": "float32", "shape": [1, 3, 4, 6]}],
            "heads": [
                {"parser": "YOLO", "metadata": {"conf_threshold": 0.4, "classes": ["cat", "dog"], "n_classes": 2}}
            ],
        },
    }
    config["model"].update(overrides)
    return config


def tar_bytes(members, mode="w"):
    """A tar archive in memory; members maps names to bytes, or to a tarfile.TarInfo for special entries."""
    buffer = io.BytesIO()
    with tarfile.open(fileobj=buffer, mode=mode) as archive:
        for name, content in members.items():
            if isinstance(content, tarfile.TarInfo):
                archive.addfile(content)
                continue
            info = tarfile.TarInfo(name)
            info.size = len(content)
            archive.addfile(info, io.BytesIO(content))
    return buffer.getvalue()


@pytest.fixture
def make_archive():
    def make(model=b"\x08\x07model", model_path="model.onnx", config=None, mode="w", extra=None):
        config = default_config(model_path) if config is None else config
        members = {"config.json": json.dumps(config).encode(), model_path: model}
        members.update(extra or {})
        return tar_bytes(members, mode)

    return make


def blob_bytes(major=7, minor=1, device="VPU", inputs=None, outputs=None, shaves=6, payload=b"net"):
    """A blob in the core library's own layout."""
    tensor = {"dims": [1, 3, 4, 6], "order": 0x4321, "dataType": 0}
    header = {
        "revision": [major, minor],
        "device": device,
        "inputs": {"input": tensor} if inputs is None else inputs,
        "outputs": {"output": tensor} if outputs is None else outputs,
        "stageCount": 3,
        "numShaves": shaves,
        "numSlices": shaves,
    }
    text = json.dumps(header).encode()
    return b"VNTBLOB1" + struct.pack("<I", len(text)) + text + payload


def superblob_bytes(base):
    text = json.dumps({"base": len(base)}).encode()
    return b"VNTSUPER" + struct.pack("<I", len(text)) + text + base


@pytest.fixture
def make_blob():
    return blob_bytes


@pytest.fixture
def make_superblob():
    return superblob_bytes


@pytest.fixture
def archive_config():
    return default_config


# Tiny ONNX models, written out in protobuf's wire format: the onnx package
# has no free-threaded build, and a handful of messages is all a test needs.
def _varint(value):
    out = bytearray()
    value &= (1 << 64) - 1
    while True:
        byte = value & 0x7F
        value >>= 7
        out.append(byte | (0x80 if value else 0))
        if not value:
            return bytes(out)


def _field(number, payload):
    if isinstance(payload, int):
        return _varint(number << 3) + _varint(payload)
    if isinstance(payload, str):
        payload = payload.encode()
    return _varint(number << 3 | 2) + _varint(len(payload)) + payload


def _value_info(name, shape):
    dims = b"".join(_field(1, _field(1, d)) for d in shape)
    tensor_type = _field(1, 1) + _field(2, dims)  # elem_type FLOAT, shape
    return _field(1, name) + _field(2, _field(1, tensor_type))


def _tensor(name, values, dims):
    raw = struct.pack("<%df" % len(values), *values)
    return b"".join(_field(1, d) for d in dims) + _field(2, 1) + _field(8, name) + _field(9, raw)


def _node(op, inputs, outputs, attributes=b""):
    return b"".join(_field(1, i) for i in inputs) + b"".join(_field(2, o) for o in outputs) + _field(4, op) + attributes


def ints_attribute(name, values):
    """A node attribute of integers (kernel_shape, pads, strides): AttributeProto name, ints, type INTS."""
    return _field(5, _field(1, name) + b"".join(_field(8, v) for v in values) + _field(20, 7))


def onnx_bytes(nodes, inputs, outputs, initializers=()):
    """A model of (op, inputs, outputs) nodes; inputs/outputs as (name, shape); initializers as (name, values, dims)."""
    graph = b"".join(_field(1, _node(*n)) for n in nodes) + _field(2, "g")
    graph += b"".join(_field(5, _tensor(*t)) for t in initializers)
    graph += b"".join(_field(11, _value_info(*i)) for i in inputs) + b"".join(
        _field(12, _value_info(*o)) for o in outputs
    )
    opset = _field(1, "") + _field(2, 13)
    return _field(1, 7) + _field(2, "vantrel-tests") + _field(7, graph) + _field(8, opset)


def affine_model(shape=(1, 3, 4, 6), scale=2.0, offset=1.0, output="output"):
    """output = input * scale + offset."""
    return onnx_bytes(
        [("Mul", ["input", "scale"], ["scaled"]), ("Add", ["scaled", "offset"], [output])],
        [("input", shape)],
        [(output, shape)],
        [("scale", [scale], [1]), ("offset", [offset], [1])],
    )


def conv_model():
    """A 3x3 convolution (3 -> 4 channels, padded), ReLU, a 2x2 max pooling and a 1x1 convolution, on 1x3x8x10."""
    import numpy as np

    rng = np.random.default_rng(3)
    first = rng.standard_normal((4, 3, 3, 3)).astype(np.float32)
    second = rng.standard_normal((2, 4, 1, 1)).astype(np.float32)
    bias = rng.standard_normal(4).astype(np.float32)
    conv = ints_attribute("kernel_shape", [3, 3]) + ints_attribute("pads", [1, 1, 1, 1])
    pool = ints_attribute("kernel_shape", [2, 2]) + ints_attribute("strides", [2, 2])
    return onnx_bytes(
        [
            ("Conv", ["input", "w1", "b1"], ["c1"], conv),
            ("Relu", ["c1"], ["r1"]),
            ("MaxPool", ["r1"], ["p1"], pool),
            ("Conv", ["p1", "w2"], ["output"], ints_attribute("kernel_shape", [1, 1])),
        ],
        [("input", (1, 3, 8, 10))],
        [("output", (1, 2, 4, 5))],
        [
            ("w1", first.ravel().tolist(), first.shape),
            ("b1", bias.tolist(), bias.shape),
            ("w2", second.ravel().tolist(), second.shape),
        ],
    )


@pytest.fixture
def make_onnx():
    return affine_model


@pytest.fixture
def make_conv_onnx():
    return conv_model


@pytest.fixture
def make_onnx_graph():
    return onnx_bytes


@pytest.fixture
def ssd_archive(make_archive, make_onnx, archive_config, archive_from_bytes):
    """An archive whose model passes its [1, 1, 4, 7] input through to an SSD head (classes cat, dog)."""

    config = archive_config("ssd.onnx")
    config["model"]["inputs"][0].update(shape=[1, 1, 4, 7], layout="NCHW")
    config["model"]["heads"] = [
        {"parser": "SSD", "metadata": {"conf_threshold": 0.4, "iou_threshold": 0.5, "classes": ["cat", "dog"]}}
    ]
    model = make_onnx(shape=(1, 1, 4, 7), scale=1.0, offset=0.0)
    return archive_from_bytes(make_archive(model=model, model_path="ssd.onnx", config=config))


@pytest.fixture
def make_constant_ssd(make_archive, make_onnx_graph, archive_config, archive_from_bytes):
    """An archive (input [1, 1, 4, 7], classes cat and dog, threshold 0.4) whose model answers with the given
    SSD rows (image, label, confidence, xmin, ymin, xmax, ymax) whatever it is shown."""

    def make(rows):
        config = archive_config("ssd.onnx")
        config["model"]["inputs"][0].update(shape=[1, 1, 4, 7], layout="NCHW")
        config["model"]["heads"] = [{"parser": "SSD", "metadata": {"conf_threshold": 0.4, "classes": ["cat", "dog"]}}]
        model = make_onnx_graph(
            [("Mul", ["input", "zero"], ["zeros"]), ("Add", ["zeros", "rows"], ["output"])],
            [("input", (1, 1, 4, 7))],
            [("output", (1, 1, 4, 7))],
            [("zero", [0.0], [1]), ("rows", [v for row in rows for v in row], [1, 1, 4, 7])],
        )
        return archive_from_bytes(make_archive(model=model, model_path="ssd.onnx", config=config))

    return make


@pytest.fixture
def make_image_archive(make_archive, make_onnx, archive_config):
    """Archive bytes of an affine model on a [1, 3, height, width] image."""

    def make(width, height):
        config = archive_config("affine.onnx")
        config["model"]["inputs"][0]["shape"] = [1, 3, height, width]
        return make_archive(model=make_onnx(shape=(1, 3, height, width)), model_path="affine.onnx", config=config)

    return make


@pytest.fixture
def zoo_model(device_pipeline, make_image_archive, tmp_path, monkeypatch):
    """A model id "tiny" whose archive (input 8x5) waits in the zoo's cache for the device's platform."""
    platform = device_pipeline.getDefaultDevice().getPlatformAsString()
    plant_zoo_model(tmp_path / "zoo", "tiny", platform, "tiny.tar", make_image_archive(8, 5))
    monkeypatch.setenv("VANTREL_ZOO_CACHE_PATH", str(tmp_path / "zoo"))
    return "tiny"
