"""Helpers of the parser node tests: hand-made tensors, one message through a parser, archives with given heads."""

import io
import json
import tarfile

import numpy as np
import pytest
import vantrel as v
from support import take


def nndata(seq=0, **tensors):
    """NNData with float32 tensors given by name."""
    data = v.NNData()
    for name, values in tensors.items():
        data.addTensor(name, np.asarray(values, np.float32), dataType=v.TensorInfo.DataType.FP32)
    data.setSequenceNum(seq)
    return data


def parse_one(pipeline, parser, data):
    """Starts the pipeline, sends one NNData to the parser and returns its result."""
    inputs, out = parser.input.createInputQueue(), parser.out.createOutputQueue()
    pipeline.start()
    inputs.send(data)
    return take(out)


def image_input(shape, layout="NCHW"):
    """The archive's description of the model's one image input, of the given shape and layout."""
    return {
        "name": "image",
        "dtype": "float32",
        "input_type": "image",
        "shape": list(shape),
        "layout": layout,
        "preprocessing": {},
    }


def archive_bytes(heads, inputs=None, outputs=("out",)):
    config = {
        "config_version": "1.0",
        "model": {
            "metadata": {"name": "tiny", "path": "model.onnx", "precision": "float32"},
            "inputs": inputs or [image_input([1, 3, 288, 800])],
            "outputs": [{"name": name, "dtype": "float32"} for name in outputs],
            "heads": heads,
        },
    }
    buffer = io.BytesIO()
    with tarfile.open(fileobj=buffer, mode="w") as tar:
        for name, content in {"config.json": json.dumps(config).encode(), "model.onnx": b"\x08\x07model"}.items():
            info = tarfile.TarInfo(name)
            info.size = len(content)
            tar.addfile(info, io.BytesIO(content))
    return buffer.getvalue()


def head(parser, outputs=("out",), **metadata):
    return {"parser": parser, "outputs": list(outputs), "metadata": metadata}


def assert_stops_with(pipeline, parser, data, error):
    """Starts the pipeline, sends `data` to the parser's input and expects the node
    to fail with `error` (a pattern) after its own name, which stops the pipeline."""
    inputs = parser.input.createInputQueue()
    pipeline.start()
    inputs.send(data)
    name = type(parser).__name__
    with pytest.raises(RuntimeError, match=rf"^Node '{name}' \(id {parser.id}\) failed: {name}: .*{error}"):
        pipeline.wait()
