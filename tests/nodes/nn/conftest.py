"""Model archives and blobs made in the tests themselves."""

import io
import json
import struct
import tarfile

import pytest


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
            "heads": [{"parser": "YOLO", "metadata": {"conf_threshold": 0.4, "classes": ["cat", "dog"], "n_classes": 2}}],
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
